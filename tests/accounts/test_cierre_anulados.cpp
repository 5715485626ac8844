// A cancelled movement keeps its row but leaves the drawer: the box's cash balance, the closing's
// totals, its ticket and its A4 rows all read as if it had never been made, and a cancellation
// after the closing window refreshed makes its OK refresh instead of storing a stale balance.
#include "data/globales_caja.h"
#include "data/globales_memoria.h"
#include "printing/uimpresion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"

namespace {

class CierreAnulados : public EntornoCierre {
protected:
  void Anular(const QString& Observacion) {
    Ejecutar(QStringLiteral("UPDATE MovCaja SET bAnulado='T' WHERE sObservacion=") + QuotedStr(Observacion));
  }
  static QString Texto(const TListaTrabajo& l) { return QString::fromLatin1(l.join()); }
  QStringList NombresA4() {
    TMemTable filas;
    QString error;
    EXPECT_TRUE(CargarQueryDesdeFS(cierre->SentenciaCierreA4(), filas, &error)) << error.toStdString();
    QStringList nombres;
    for (int f = 0; f < filas.RecordCount(); ++f)
      nombres << filas.ValorEnFila(f, filas.IndiceCampo(QStringLiteral("Nombre"))).toString();
    return nombres;
  }
};

TEST_F(CierreAnulados, UnEgresoYUnaCobranzaAnuladosNoCuentanEnNingunTotal) {
  const double efectivoAntes = ObtenerSaldoEfectivoCaja(kIdCaja);
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  const double cobranzas = cierre->TotalCobranzasEfectivo, otras = cierre->TotalCobranzasOtras,
               mov = cierre->TotalMovCaja;
  PapelImpresoraPOS = 0;
  (void)cierre->ArmarCajaPorPOS();
  const double movTicket = cierre->TotalMovCaja;

  Movimiento(QStringLiteral("EFECTIVO"), -500, {}, {}, {}, QStringLiteral("PAGO ANULADO"));
  Movimiento(QStringLiteral("EFECTIVO"), 80, {}, IdCliente(QStringLiteral("1")), {}, QStringLiteral("COBRO ANULADO"));
  Movimiento(QStringLiteral("TRANSFERENCIA"), 60, {}, IdCliente(QStringLiteral("1")), {},
             QStringLiteral("COBRO ANULADO"));
  Anular(QStringLiteral("PAGO ANULADO"));
  Anular(QStringLiteral("COBRO ANULADO"));

  EXPECT_DOUBLE_EQ(ObtenerSaldoEfectivoCaja(kIdCaja), efectivoAntes);
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_DOUBLE_EQ(cierre->SaldoCaja, kSaldoCaja);
  EXPECT_DOUBLE_EQ(cierre->TotalMovCaja, mov);
  EXPECT_DOUBLE_EQ(cierre->TotalCobranzasEfectivo, cobranzas);
  EXPECT_DOUBLE_EQ(cierre->TotalCobranzasOtras, otras);
  for (const auto& fila : cierre->FilasMovCaja) EXPECT_NE(fila.Tipo, QStringLiteral("PAGO ANULADO"));

  // The ticket recomputes the movements itself: the same total, no line of the cancelled one.
  const QString ticket = Texto(cierre->ArmarCajaPorPOS());
  EXPECT_FALSE(ticket.contains(QStringLiteral("PAGO ANULADO"))) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains(QStringLiteral("Retiro")));
  EXPECT_DOUBLE_EQ(cierre->TotalMovCaja, movTicket);

  const QStringList a4 = NombresA4();
  EXPECT_TRUE(a4.filter(QStringLiteral("Retiro")).size() == 1) << a4.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(a4.filter(QStringLiteral("ANULADO")).isEmpty()) << a4.join(QLatin1Char('|')).toStdString();
}

TEST_F(CierreAnulados, UnaAnulacionTrasActualizarHaceQueElCierreActualiceYNoGuarde) {
  Movimiento(QStringLiteral("EFECTIVO"), -500, {}, {}, {}, QStringLiteral("PAGO"));
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_DOUBLE_EQ(cierre->SaldoCaja, kSaldoCaja - 500);
  Anular(QStringLiteral("PAGO"));
  cierre->TotalTipeado(QStringLiteral("645"));
  Responder({TBoton::Si});
  EXPECT_EQ(cierre->Cerrar({}), TResultadoCierre::Desactualizado);
  EXPECT_EQ(Contar(QStringLiteral("Cajas"), QStringLiteral("fcierre IS NULL")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Cajas")), 1);
  EXPECT_DOUBLE_EQ(cierre->SaldoCaja, kSaldoCaja);
}

}  // namespace
