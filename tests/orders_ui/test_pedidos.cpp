// The orders board as the operator meets it: the list with its footer sum, the commands on web
// and counter orders with their questions answered through the seams, the notice to the cloud,
// the deletion through the order store, the charge into the sale, the product tree and the timer.
#include "orders/ui/upedidos.h"

#include "kit/MostrovaTheme.h"
#include "kit/ugrillaconpie.h"
#include "data/globales.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidosboard_prueba.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// One call of the notice hook, as the board made it. Estado is the state announced to the cloud,
// which can differ from the stored one: a rejected order is stored as 5 and announced as -1.
struct TNotificacion {
  QString Id;
  int Estado;
};

// The board runs against the real order store, while whatever would leave the program is recorded:
// notices go into notificaciones, and the calls through the recording links go into llamadas in
// the order they are made, so one list comparison checks both the calls and their sequence.
class Pedidos : public EntornoPedidosBoard {
protected:
  void SetUp() override {
    EntornoPedidosBoard::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // rest would go on with a half-built environment.
    if (HasFatalFailure()) return;
    // The text put in Mensaje ends up in the board's own message, after "Estado del envío: ".
    // Returning true means the notice was sent.
    InstalarNotificarCambioDeEstado([this](const QString& Id, int Estado, QString& Mensaje) {
      notificaciones.push_back({Id, Estado});
      Mensaje = QStringLiteral("enviado");
      return true;
    });
    // Deletion goes to the real store and is not recorded; the tests check it by the rows that are
    // left.
    enlaces.BorrarPedido = [this](const QString& id) { pedidos->BorrarPedido(id); };
    enlaces.CargarRenglonesDesdePedido = [this](const QString& id) {
      llamadas << QStringLiteral("Cargar ") + id;
      pedidos->CargarRenglonesDesdePedido(id);
    };
    // The flag is written as a number, so "Comanda 0 web-0 0" reads as table 0, order web-0,
    // EsCAEA false.
    enlaces.ImprimirLineaPorPOSComanda = [this](int Mesa, const QString& id, bool EsCAEA) {
      llamadas << QStringLiteral("Comanda %1 %2 %3").arg(Mesa).arg(id).arg(EsCAEA);
    };
    enlaces.BroadcastCustomerDisplay = [this](const QString& Lugar) { llamadas << Lugar; };
    enlaces.VerPedido = [this](const QString& id) { llamadas << QStringLiteral("Ver ") + id; };
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to go before the fixture does; an empty function
    // uninstalls it.
    InstalarNotificarCambioDeEstado({});
    EntornoPedidosBoard::TearDown();
  }
  // The default name matters: the notice messages quote it, as in "al cliente Lucia Web".
  QString Web(const QString& Id, int Estado, const QString& Nombre = QStringLiteral("Lucia Web")) {
    TPedidoPrueba p;
    p.Id = Id;
    p.Estado = Estado;
    p.Origen = kPedidoOrigenWeb;
    p.Nombre = Nombre;
    p.Total = 100;
    return AgregarPedido(p);
  }
  std::unique_ptr<TfrmPedidos> Abrir() {
    auto v = std::make_unique<TfrmPedidos>(nullptr, enlaces);
    // The combo index is the enum's numeric value, so the entries must stand in the same order as
    // TPeriodoPedidos.
    v->cbPedidoDesde->setCurrentIndex(int(TPeriodoPedidos::Hoy));
    v->show();
    // Lets the events queued by show() run before a test reads the window.
    QCoreApplication::processEvents();
    return v;
  }
  // Finds the row by id, selects it by its record number and then asks the board which order it
  // holds. It returns false both when the id is not listed and when the selection did not follow,
  // which is why callers wrap it in ASSERT_TRUE.
  static bool Elegir(TfrmPedidos& v, const QString& Id) {
    if (!v.sqlqyPedidos.Locate(QStringLiteral("id"), Id)) return false;
    v.SeleccionarFila(v.sqlqyPedidos.RecNo());
    return v.IdSeleccionado() == Id;
  }
  std::vector<TNotificacion> notificaciones;
  QStringList llamadas;
  TEnlacesPedidos enlaces;
};

TEST_F(Pedidos, AceptarUnPedidoWebNotificaImprimeLaComandaYRecarga) {
  UsarImpresoraPOSComanda = true;
  Web(QStringLiteral("web-0"), 0);
  TPedidoPrueba mostrador;
  mostrador.Id = QStringLiteral("mostrador");
  mostrador.Total = 250.5;
  AgregarPedido(mostrador);
  auto v = Abrir();
  EXPECT_EQ(v->sqlqyPedidos.RecordCount(), 2);
  // The footer adds both orders whatever their origin: 100 + 250.5 = 350.5.
  EXPECT_DOUBLE_EQ(v->dbgPedidos->SumaPie(QStringLiteral("Total")), 350.5);

  // A counter order is refused by accept, which only web orders in state 0 enable.
  ASSERT_TRUE(Elegir(*v, QStringLiteral("mostrador")));
  EXPECT_FALSE(v->actAceptarPedido->isEnabled());
  EXPECT_TRUE(v->actFacturar->isEnabled());
  ASSERT_TRUE(Elegir(*v, QStringLiteral("web-0")));
  EXPECT_TRUE(v->actAceptarPedido->isEnabled());
  EXPECT_FALSE(v->actBorrar->isEnabled());
  v->actAceptarPedido->trigger();
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='web-0'")), QStringLiteral("1"));
  ASSERT_EQ(notificaciones.size(), 1u);
  EXPECT_EQ(notificaciones[0].Estado, 1);
  // The whole list is compared, so the comanda must come before the customer display and neither
  // may happen twice.
  EXPECT_EQ(llamadas, (QStringList{QStringLiteral("Comanda 0 web-0 0"), QStringLiteral("Al Aceptar Pedido")}));
  // The list was reloaded: the order is still the selected one and may now be announced.
  EXPECT_EQ(v->IdSeleccionado(), QStringLiteral("web-0"));
  EXPECT_TRUE(v->actRetirarPedido->isEnabled());
  EXPECT_TRUE(mensajes.empty());

  // Accepting it again: the message, no second notice.
  v->actAceptarPedidoExecute();
  // The handler is called directly because the order is now in state 1 and the action is disabled.
  // The handler has its own state check, which answers with a message and sends nothing.
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Solo puede aceptar un pedido que no haya aceptado previamente.\r\n"));
  EXPECT_EQ(notificaciones.size(), 1u);
}

TEST_F(Pedidos, RechazarPreguntaYUnaEscrituraFallidaNoNotifica) {
  Web(QStringLiteral("web-r"), 0);
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, QStringLiteral("web-r")));
  // "No": nothing changes.
  v->actRechazarPedido->trigger();
  // The fixture's default answer does not confirm, so the only message is the question itself.
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Seguro que quiere rechazar el pedido?"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='web-r'")), QStringLiteral("0"));
  // "Yes" with a failing write: the error, no notice.
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  // The SQLite trigger aborts every UPDATE on Pedidos, so the state change fails inside the
  // database while the reads keep working. From here on, Yes/No questions are answered Yes and
  // plain messages Ok.
  Ejecutar(QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE ON Pedidos BEGIN SELECT RAISE(ABORT, 'sin lugar'); END"));
  v->actRechazarPedido->trigger();
  // Message 0 is the question answered No, message 1 the same question answered Yes, and message 2
  // the write error.
  ASSERT_EQ(mensajes.size(), 3u);
  EXPECT_TRUE(mensajes[2].Texto.startsWith(QStringLiteral("Error guardando el delivery: \r\n"))) << mensajes[2].Texto.toStdString();
  EXPECT_TRUE(notificaciones.empty());
  Ejecutar(QStringLiteral("DROP TRIGGER sin_cambios"));
  // With the trigger gone the same command succeeds, so the failed attempt left the order still
  // open to rejection.
  v->actRechazarPedido->trigger();
  EXPECT_EQ(Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE id='web-r'")), QStringLiteral("5"));
  ASSERT_EQ(notificaciones.size(), 1u);
  EXPECT_EQ(notificaciones[0].Estado, -1);
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("Notificado por mail al cliente Lucia Web que el pedido ha sido RECHAZADO. Estado del envío: enviado"));
}

TEST_F(Pedidos, BorrarUnPedidoWebQuitaSusFilasYAvisaRechazado) {
  const QString id = Web(QStringLiteral("web-b"), 1);
  AgregarItem(id, QStringLiteral("100"), QStringLiteral("Pizza"), 1, 100);
  // The answer depends on the buttons offered: a Yes/No question gets Yes, and a message with only
  // an Ok gets Ok.
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, id));
  // The items query follows the selected order, so its count is read after Elegir.
  EXPECT_EQ(v->sqlqyPedidosItems.RecordCount(), 1);
  v->actBorrar->trigger();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='web-b'")), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido='web-b'")), 0);
  ASSERT_EQ(notificaciones.size(), 1u);
  // Deleting a web order sends the same -1 as rejecting it, and the customer gets the same
  // message, although no row is left to hold a state.
  EXPECT_EQ(notificaciones[0].Estado, -1);
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("Notificado por mail al cliente Lucia Web que el pedido ha sido RECHAZADO. Estado del envío: enviado"));
  // The board reloaded after the deletion. With no order left there is nothing to delete, so the
  // action is off.
  EXPECT_TRUE(v->sqlqyPedidos.IsEmpty());
  EXPECT_FALSE(v->actBorrar->isEnabled());
}

TEST_F(Pedidos, BorrarConCodigoDeSupervisorEquivocadoNoBorra) {
  Web(QStringLiteral("web-s"), 1);
  // This pair makes the board ask for a supervisor code: some operator has one, and the current
  // operator is not a supervisor.
  HayOperadoresConCodigoSupervisor = true;
  OperadorEsSupervisor = false;
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("0000")); });
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, QStringLiteral("web-s")));
  v->actBorrar->trigger();
  // The hook is installed outside the fixture, so it is removed as soon as the command has used
  // it.
  InstalarGanchoTexto({});
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='web-s'")), 1);
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("El código de supervisor ingresado no es válido."));
  EXPECT_TRUE(notificaciones.empty());
}

TEST_F(Pedidos, FacturarUnPedidoWebEnPreparacionSoloTrasSI) {
  const QString id = Web(QStringLiteral("web-f"), 1);
  AgregarItem(id, QStringLiteral("100"), QStringLiteral("Pizza"), 2, 50);
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, id));
  v->actFacturar->trigger();
  // Without a Yes the command stops at its question: no notice, no loading into the sale, and the
  // window stays open.
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Confirmación del pedido"));
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_TRUE(notificaciones.empty());
  EXPECT_TRUE(v->isVisible());

  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  v->actFacturar->trigger();
  ASSERT_EQ(notificaciones.size(), 1u);
  // Charging an order in preparation announces it as ready, which is state 2.
  EXPECT_EQ(notificaciones[0].Estado, 2);
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("Notificado por mail al cliente Lucia Web que el pedido está LISTO. Estado del envío: enviado"));
  // Comparing the whole list also shows that charging prints no comanda and sends nothing to the
  // customer display.
  EXPECT_EQ(llamadas, QStringList{QStringLiteral("Cargar web-f")});
  EXPECT_EQ(venta->idPedidoACerrar, id);
  // 1 is the accepted result of the dialog, which tells the caller that an order was charged.
  EXPECT_EQ(v->result(), 1);
  EXPECT_FALSE(v->isVisible());
  EXPECT_FALSE(v->Timer1->isActive());
}

TEST_F(Pedidos, ArbolFiltroConTeclasYTemporizador) {
  TPedidoPrueba a;
  a.Id = QStringLiteral("a");
  a.Nombre = QStringLiteral("Ana");
  // One minute older than the other order, so the newest-first list puts "b" on top and "a" below
  // it.
  a.Carga = Ahora().addSecs(-60);
  AgregarPedido(a);
  TPedidoPrueba b;
  b.Id = QStringLiteral("b");
  b.Nombre = QStringLiteral("Beto");
  AgregarPedido(b);
  AgregarItem(QStringLiteral("a"), QStringLiteral("100"), QStringLiteral("Pizza"), 1.5, 10);
  AgregarItem(QStringLiteral("b"), QStringLiteral("100"), QStringLiteral("Pizza"), 2, 10);
  auto v = Abrir();
  EXPECT_TRUE(v->Timer1->isActive());
  EXPECT_EQ(v->Timer1->interval(), 5000);
  EXPECT_EQ(v->IdSeleccionado(), QStringLiteral("b"));  // newest first
  v->chkArbol->setChecked(true);
  ASSERT_EQ(v->tvProductos->topLevelItemCount(), 1);
  // Both orders hold product 100, so the tree joins them in one node with the summed quantity: 1.5
  // + 2 = 3.50. The separator is taken from the settings, so the check holds under any locale.
  EXPECT_EQ(v->tvProductos->topLevelItem(0)->text(0), QStringLiteral("Pizza | 3") + SeparadorDecimal() + QStringLiteral("50"));
  EXPECT_TRUE(v->tvProductos->isVisible());

  // Down in the filter moves the list and is swallowed.
  QTest::keyClick(v->edtBuscar, Qt::Key_Down);
  EXPECT_EQ(v->IdSeleccionado(), QStringLiteral("a"));
  EXPECT_TRUE(v->edtBuscar->text().isEmpty());
  // A reload keeps the selected order.
  v->CargarPedidos();
  EXPECT_EQ(v->IdSeleccionado(), QStringLiteral("a"));
  // "a" was selected and the filter leaves it out, so the selection has to move to the one order
  // still listed.
  QTest::keyClicks(v->edtBuscar, QStringLiteral("Beto"));
  EXPECT_EQ(v->sqlqyPedidos.RecordCount(), 1);
  EXPECT_EQ(v->IdSeleccionado(), QStringLiteral("b"));
  v->ToolButton2->click();
  EXPECT_EQ(llamadas.last(), QStringLiteral("Ver b"));
  v->actCancelar->trigger();
  // Cancelling must stop the timer too, or it would go on firing for a closed window.
  EXPECT_FALSE(v->Timer1->isActive());
}

}  // namespace

namespace {

// How a row of the orders list is drawn when it is not selected.
QFont FuenteDeFila(TfrmPedidos& v, int Fila) {
  // Asks the delegate for its style option rather than reading painted pixels. With any other
  // delegate the result is a default font, not a null dereference.
  auto* d = dynamic_cast<TDelegadoPedidoEsperando*>(v.dbgPedidos->itemDelegate());
  if (!d) return {};
  QStyleOptionViewItem o;
  o.initFrom(v.dbgPedidos);
  o.state &= ~QStyle::State_Selected;
  // Column 0 stands for the whole row here.
  d->initStyleOption(&o, v.dbgPedidos->model()->index(Fila, 0));
  return o.font;
}

TEST_F(Pedidos, UnPedidoEsperandoSeSubrayaYLaBarraLlevaElAcento) {
  Web(QStringLiteral("web-0"), 0);
  Web(QStringLiteral("web-1"), 1, QStringLiteral("Otro"));
  auto v = Abrir();
  ASSERT_EQ(v->sqlqyPedidos.RecordCount(), 2);
  for (int fila = 0; fila < 2; ++fila) {
    // The waiting order is recognised by its id, so the test does not depend on how two orders
    // created together are sorted.
    const bool esperando = v->dbgPedidos->ValorEnFila(fila, QStringLiteral("id")).toString() == QLatin1String("web-0");
    const QFont f = FuenteDeFila(*v, fila);
    EXPECT_EQ(f.underline(), esperando) << fila;
    EXPECT_EQ(f.bold(), esperando) << fila;
  }
  for (QToolButton* b : {v->ToolButton6, v->ToolButton1, v->ToolButton3}) {
    EXPECT_EQ(b->palette().color(QPalette::Button), ObtenerTema().ColorAcento) << b->objectName().toStdString();
    // The palette only names the colour; this flag is what makes Qt fill the widget's background
    // from it.
    EXPECT_TRUE(b->autoFillBackground());
  }
}

}  // namespace
