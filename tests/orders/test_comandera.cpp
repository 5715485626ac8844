// The kitchen-order check and the pending-order reminder over the encrypted file: which orders
// print (origins, states, kinds, counter printing, printed quantities), the 12-hour cut-off as a
// time near midnight UTC, the table on screen, and the reminder's 15 minutes.
#include "orders/ucomandera.h"
#include "tests/support/mesa_actual_prueba.h"

#include "data/fechahora.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "settings/variables_configuracion.h"

#include <QFileInfo>
#include <QTimeZone>
#include <optional>

namespace {

class Comandera : public EntornoMesaActual {
protected:
  void SetUp() override {
    EntornoMesaActual::SetUp();
    // Starting values only: kitchen printer on, counter printing off. The tests change whichever
    // one they are about.
    UsarImpresoraPOSComanda = true;
    ImprimirComandasEnMostrador = false;
    // Half past midnight puts the point twelve hours back on the previous UTC date, so a
    // comparison that mishandles the date or the time of day shows up.
    ahora = QDateTime(QDate(2026, 3, 11), QTime(0, 30), QTimeZone::utc());
    reloj->Fijar(ahora);
  }
  void TearDown() override {
    // The reminder test installs a lambda that holds a local list by reference; it must not stay
    // installed once that test has returned.
    InstalarReproductorSonido({});
    EntornoMesaActual::TearDown();
  }
  static QString Iso(const QDateTime& t) { return FechaAISOUTC(TFechaHora::DesdeQDateTime(t)); }
  // One order with one item; its id.
  QString Pedido(int Origen, int Estado, int Tipo, int Mesa, double Cantidad, std::optional<double> Impreso,
                 const QDateTime& Creado, const QDateTime& Cargado = {}) {
    // The caller gets this id back to match it against the printed text. When no loading time is
    // given, fCarga takes the creation time.
    const QString id = CrearGUID();
    Ejecutar(QStringLiteral("insert into Pedidos (id, iOrigen, iEstado, iTipo, iMesa, fCreacion, fCarga) values "
                            "(%1, %2, %3, %4, %5, %6, %7)")
                 .arg(QuotedStr(id))
                 .arg(Origen)
                 .arg(Estado)
                 .arg(Tipo)
                 .arg(Mesa)
                 .arg(QuotedStr(Iso(Creado)), QuotedStr(Iso(Cargado.isValid() ? Cargado : Creado))));
    // An empty Impreso is written as NULL, not 0, so both forms of "nothing printed" can be
    // tested. QString::number keeps six significant digits: 1.00001 just fits, while 1.000001
    // would be stored as 1.
    Ejecutar(QStringLiteral("insert into PedidosItems (id, idPedido, rCantidad, iCantidadImpreso) values (%1, %2, %3, %4)")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(id), QString::number(Cantidad),
                      Impreso ? QString::number(*Impreso) : QStringLiteral("NULL")));
    return id;
  }
  // Reading also empties the list, so each call returns only what was printed since the one
  // before.
  QStringList Impresos() {
    QStringList r = ventana->Impresiones;
    ventana->Impresiones.clear();
    return r;
  }
  QDateTime ahora;
};

TEST_F(Comandera, ImprimeLosPedidosQueLeDebenALaCocina) {
  // One hour is well inside the twelve-hour limit, so age never decides a case in this table.
  const QDateTime hace1h = ahora.addSecs(-3600);
  // Each row is one order with a single item, and imprime is the expected outcome. A difference in
  // either direction counts: 2 ordered with 1 printed prints, and so does 1 ordered with 2
  // printed. A null printed quantity behaves like 0, and 1.00001 against 1 is no difference at
  // four decimals.
  const struct {
    const char* caso;
    int origen, estado, tipo, mesa;
    bool enMostrador;
    double cantidad;
    std::optional<double> impreso;
    bool imprime;
  } casos[] = {
      {"mesa del teléfono impresa", 1, 4, 1, 3, false, 2, 2.0, false},
      {"una unidad más", 1, 4, 1, 3, false, 2, 1.0, true},
      {"una unidad menos", 1, 4, 1, 3, false, 1, 2.0, true},
      {"nada impreso", 0, 4, 1, 3, false, 1, 0.0, true},
      {"impreso nulo", 0, 7, 1, 3, false, 1, std::nullopt, true},
      {"a cuatro decimales iguales", 0, 4, 1, 3, false, 1.00001, 1.0, false},
      {"mesa en estado 0", 0, 0, 1, 3, false, 1, 0.0, false},
      {"mesa facturada", 0, 4, 5, 3, false, 1, 0.0, false},
      {"mostrador sin imprimir en mostrador", 0, 0, 0, 0, false, 1, 0.0, false},
      {"mostrador imprimiendo en mostrador", 0, 0, 0, 0, true, 1, 0.0, true},
      {"delivery propio aceptado", 0, 1, 2, 0, false, 1, 0.0, true},
      {"takeaway propio aceptado", 0, 1, 3, 0, true, 1, 0.0, true},
      {"web sin aceptar", 2, 0, 2, 0, true, 1, 0.0, false},
      {"web aceptado", 2, 1, 2, 0, true, 1, 0.0, true},
      {"marketplace", 3, 1, 2, 0, true, 1, 0.0, false},
      {"entregado", 0, 3, 2, 0, true, 1, 0.0, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Both tables are emptied for each case, so the "1 Pedidos" looked for in the log can only
    // mean this case's order.
    Ejecutar(QStringLiteral("delete from PedidosItems"));
    Ejecutar(QStringLiteral("delete from Pedidos"));
    ImprimirComandasEnMostrador = c.enMostrador;
    const QString id = Pedido(c.origen, c.estado, c.tipo, c.mesa, c.cantidad, c.impreso, hace1h);
    // The log is cleared right before the tick, so a line left by an earlier case cannot satisfy
    // the check.
    Log().Limpiar();
    mesas->tmrComanderaTimer();
    EXPECT_EQ(Impresos(), c.imprime ? QStringList{QStringLiteral("Comanda ") + id} : QStringList{});
    EXPECT_EQ(Log().Contiene(QStringLiteral("Timer Comandas con 1 Pedidos")), c.imprime);
    // Expected in the cases that print nothing as well.
    EXPECT_TRUE(ventana->Comandera);
  }
}

TEST_F(Comandera, LasDoceHorasSeCuentanEnTiempoCercaDeLaMedianocheUTC) {
  // Thirteen hours back is 11:30 on 10 March, an hour before the cut-off; eleven hours back is
  // 13:30, an hour after it. Both share the cut-off's date, so only the time of day separates
  // them.
  const QString trece = Pedido(0, 4, 1, 1, 1, 0.0, ahora.addSecs(-13 * 3600));
  const QString once = Pedido(0, 4, 1, 2, 1, 0.0, ahora.addSecs(-11 * 3600));
  // Created on the cut-off's own UTC date, a whole day ago.
  (void)Pedido(0, 4, 1, 4, 1, 0.0, QDateTime(QDate(2026, 3, 10), QTime(0, 5), QTimeZone::utc()));
  // Twelve hours before 00:30 on 11 March.
  ASSERT_EQ(CorteComandas(ahora), QStringLiteral("2026-03-10T12:30:00.000Z"));
  mesas->tmrComanderaTimer();
  EXPECT_EQ(Impresos(), QStringList{QStringLiteral("Comanda ") + once});
  (void)trece;
}

TEST_F(Comandera, LaMesaEnPantallaSeSaltaYSeImprimeAlDejarla) {
  PedidoEnMesa(3, {QStringLiteral("100")});
  // Its item owes the kitchen one unit.
  ASSERT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("coalesce(iCantidadImpreso, 0) = 0")), 1);
  // Puts table 3 on screen, which is what makes the next tick pass over an order that still owes
  // the kitchen.
  mesas->CambiarAMesa(3);
  const QString id = IdPedidoMesa(3);
  EXPECT_TRUE(Impresos().isEmpty());
  mesas->tmrComanderaTimer();
  EXPECT_TRUE(Impresos().isEmpty());
  // Leaving the table prints its order at once; no timer tick runs between this call and the
  // check.
  mesas->CambiarAMesa(0);
  EXPECT_EQ(Impresos(), QStringList{QStringLiteral("Comanda ") + id});
  // Nothing at all before the initialisation ends or without a kitchen printer; the timer is on
  // again in every case.
  mesas->InicializacionTerminada = false;
  mesas->tmrComanderaTimer();
  mesas->InicializacionTerminada = true;
  UsarImpresoraPOSComanda = false;
  // Lowered by hand, so the final check can pass only if this last tick raises it again.
  ventana->Comandera = false;
  mesas->tmrComanderaTimer();
  EXPECT_TRUE(Impresos().isEmpty());
  EXPECT_TRUE(ventana->Comandera);
}

TEST_F(Comandera, UnPedidoNuevoSinAceptarSuenaHastaLosQuinceMinutos) {
  QStringList sonidos;
  // Only the file name is kept, so the check does not depend on the folder the sound is in. Unlike
  // Impresos, this list is never emptied, so later checks compare its total size.
  InstalarReproductorSonido([&](const QString& a) { sonidos << QFileInfo(a).fileName(); });
  (void)Pedido(2, 0, 2, 0, 1, 0.0, ahora.addSecs(-16 * 60));
  // At 16 minutes the order is past the limit although nobody has accepted it. The next one, at 14
  // minutes, is still inside, and the clock stays fixed throughout.
  mesas->tmrAvisoPedidosPendientesTimer();
  EXPECT_TRUE(sonidos.isEmpty());
  (void)Pedido(2, 0, 3, 0, 1, 0.0, ahora.addSecs(-14 * 60));
  mesas->InicializacionTerminada = false;
  mesas->tmrAvisoPedidosPendientesTimer();
  EXPECT_TRUE(sonidos.isEmpty());
  mesas->InicializacionTerminada = true;
  // The same 14-minute order was silent one tick earlier, when only the initialisation flag
  // differed.
  mesas->tmrAvisoPedidosPendientesTimer();
  EXPECT_EQ(sonidos, QStringList{QStringLiteral("chime.wav")});
  // Accepted: no more.
  Ejecutar(QStringLiteral("update Pedidos set iEstado=1"));
  mesas->tmrAvisoPedidosPendientesTimer();
  EXPECT_EQ(sonidos.size(), 1);
  // A table order is never reminded of.
  Ejecutar(QStringLiteral("update Pedidos set iEstado=0, iTipo=1"));
  // The state is back to 0, as when the chime sounded, so the kind alone keeps this tick silent.
  mesas->tmrAvisoPedidosPendientesTimer();
  EXPECT_EQ(sonidos.size(), 1);
}

}  // namespace
