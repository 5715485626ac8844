// The delivery board and the order view as the operator meets them, over the fixture's real
// database: the three lists, the commands with their questions answered through the seams, the
// notice received by the cloud's stand-in, a failed save, the charge into the sale, the rider of a
// charged order, the view's texts and the chat link.
#include "orders/ui/udelivery.h"
#include "kit/uventanas.h"
#include "orders/ui/uverdelivery.h"

#include "kit/ugrillaconpie.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "orders/uverdelivery_datos.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/ullamadas.h"
#include "tests/support/delivery_prueba.h"
#include "tests/sync/nube_prueba.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture for the delivery board. It connects the board to callbacks that note their calls in
// llamadas, in order, while the questions and notices shown collect in mensajes. Tests check both
// lists as well as the stored columns, so an unexpected extra call or message fails too.
class DeliveryVentana : public EntornoDelivery {
protected:
  void SetUp() override {
    EntornoDelivery::SetUp();
    // An ASSERT that fails inside the base SetUp leaves only that function, so without this check
    // the lines below would run on a half-built environment.
    if (HasFatalFailure()) return;
    // Notes the call and then does the real load, because the charging test reads the resulting
    // order id from venta. The comanda and display callbacks only take notes.
    enlaces.CargarRenglonesDesdeDelivery = [this](const QString& id) {
      llamadas << QStringLiteral("Cargar ") + id;
      pedidos->CargarRenglonesDesdeDelivery(id);
    };
    enlaces.ImprimirLineaPorPOSComanda = [this](int Mesa, const QString& id, bool EsCAEA) {
      llamadas << QStringLiteral("Comanda %1 %2 %3").arg(Mesa).arg(id).arg(EsCAEA);
    };
    enlaces.BroadcastCustomerDisplay = [this](const QString& Lugar) { llamadas << Lugar; };
    // By default the operator agrees: Yes to a Yes/No question, Ok to anything else. Tests that
    // need a refusal replace respuesta before the command.
    respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  }
  // The hooks and flags reset here are global to the process, and some hooks hold references to
  // locals of the test body. They are replaced before the next test, which would otherwise inherit
  // them.
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    RestablecerSeparadoresRegionales();
    InstalarNotificarCambioDeEstado({});
    InstalarEjecutorModal({});
    InstalarAbrirDireccion({});
    InstalarGanchoTexto({});
    HayOperadoresConCodigoSupervisor = false;
    if (nube) {
      DesapuntarCliente();
      nube.reset();
    }
    EntornoDelivery::TearDown();
  }
  // The cloud's stand-in, receiving the notices through the program's own call.
  void IniciarNube() {
    nube = std::make_unique<TNubeLocal>(Carpeta() + QStringLiteral("/nube"));
    // A fatal failure leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    InstalarNotificarCambioDeEstado(&NotificarCambioDeEstado);
  }
  // Shows the board and runs the pending events, so the lists are loaded when it returns. Orders
  // and extra callbacks in enlaces are prepared before this call; an order stored later is seen
  // after CargarListas.
  std::unique_ptr<TfrmDelivery> Abrir() {
    auto v = std::make_unique<TfrmDelivery>(nullptr, enlaces);
    v->show();
    QCoreApplication::processEvents();
    return v;
  }
  // Selects an order by id: Locate moves the cursor of the list's table, its RecNo selects the
  // row, and the board is then asked which id it holds. The result is false when the order is not
  // in that list, so tests also use it to check that an order moved.
  static bool Elegir(TfrmDelivery& v, TListaDelivery l, const QString& Id) {
    TMemTable& t = l == TListaDelivery::Preparacion ? v.sqlqyPedidosPreparacion
                   : l == TListaDelivery::Enviados  ? v.sqlqyPedidosEnviados
                                                    : v.sqlqyPedidosEntregados;
    if (!t.Locate(QStringLiteral("id"), Id)) return false;
    v.SeleccionarFila(l, t.RecNo());
    return v.IdSeleccionado(l) == Id;
  }
  QStringList Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t;
  }
  TEnlacesDelivery enlaces;
  QStringList llamadas;
  std::unique_ptr<TNubeLocal> nube;
};

TEST_F(DeliveryVentana, LasTresListasElFiltroYLaSeleccionQueSobreviveUnaRecarga) {
  // The third argument is the stored iEstado: 1 and 4 are listed in Preparacion, 2 in Enviados and
  // 3 in Entregados. With obrien, which keeps the default state, preparation holds 3 orders.
  Delivery(QStringLiteral("prep-a"), 2, 1);
  Delivery(QStringLiteral("prep-b"), 3, 4);
  Delivery(QStringLiteral("enviado"), 3, 2);
  Delivery(QStringLiteral("entregado"), 3, 3);
  TDeliveryPrueba o;
  o.Id = QStringLiteral("obrien");
  // The apostrophe is the point of this name: it would end an SQL literal early if the filter text
  // went into a query unquoted.
  o.Nombre = QStringLiteral("Sean O'Brien");
  Delivery(o, 30);
  auto v = Abrir();
  EXPECT_EQ(v->cbPedidoDesde->currentText(), QStringLiteral("12 hs."));
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecordCount(), 3);
  EXPECT_EQ(v->sqlqyPedidosEnviados.RecordCount(), 1);
  EXPECT_EQ(v->sqlqyPedidosEntregados.RecordCount(), 1);
  EXPECT_TRUE(v->Timer1->isActive());
  EXPECT_EQ(v->Timer1->interval(), 5000);

  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("prep-b")));
  Delivery(QStringLiteral("nuevo"), 2, 1, 0);  // newest: the first row from now on
  // The reload must follow the id and not the row number: nuevo enters at the top and pushes
  // prep-b one row down, so a selection kept by position would land on another order.
  v->CargarListas();
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecordCount(), 4);
  EXPECT_EQ(v->IdSeleccionado(TListaDelivery::Preparacion), QStringLiteral("prep-b"));
  // Down and Up from the filter move the preparation list and are swallowed.
  v->edtBuscar->setFocus();
  // The step down needs a row below prep-b, which the four listed orders provide.
  const int fila = v->sqlqyPedidosPreparacion.RecNo();
  QTest::keyClick(v->edtBuscar, Qt::Key_Down);
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecNo(), fila + 1);
  QTest::keyClick(v->edtBuscar, Qt::Key_Up);
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecNo(), fila);
  EXPECT_TRUE(v->edtBuscar->text().isEmpty());

  // Changing the text is enough to filter, with no reload call. Preparation falls from 4 orders to
  // 1, which becomes the selected one, and the sent list from 1 to 0, so the filter is not limited
  // to the selected list.
  v->edtBuscar->setText(QStringLiteral("O'Brien"));
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecordCount(), 1);
  EXPECT_EQ(v->IdSeleccionado(TListaDelivery::Preparacion), QStringLiteral("obrien"));
  EXPECT_EQ(v->sqlqyPedidosEnviados.RecordCount(), 0);

  v->actCancelar->trigger();
  EXPECT_FALSE(v->Timer1->isActive()) << "stopped when the board closes";
}

// Takes one order through each command and compares what is stored with what the cloud receives.
// Accepting goes from 0 to 1, rejecting from 0 to 5 and sending from 1 to 2.
TEST_F(DeliveryVentana, AceptarRechazarYEnviarLleganALaNube) {
  ASSERT_NO_FATAL_FAILURE(IniciarNube());
  // Turns on the kitchen ticket, so that accepting has something to print and the recorded calls
  // can show that rejecting and sending do not print.
  UsarImpresoraPOSComanda = true;
  Delivery(QStringLiteral("web-a"), 2, 0, 2);
  Delivery(QStringLiteral("web-r"), 2, 0, 2);
  Delivery(QStringLiteral("web-e"), 3, 1, 2);
  Delivery(QStringLiteral("mostrador"), 2, 1, 0);
  auto v = Abrir();

  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("mostrador")));
  EXPECT_FALSE(v->actAceptarPedido->isEnabled());
  // QAction::trigger does nothing on a disabled action, so the method is called directly to reach
  // its own check.
  v->actAceptarPedidoExecute();  // refused, even when called
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Solo puede aceptar un pedido que no haya aceptado previamente.\r\n")});
  mensajes.clear();

  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("web-a")));
  EXPECT_TRUE(v->actAceptarPedido->isEnabled());
  EXPECT_FALSE(v->actBorrar->isEnabled());
  v->actAceptarPedido->trigger();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("web-r")));
  v->actRechazarPedido->trigger();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("web-e")));
  v->btnEnviarPedido->click();
  // Questions already answered may remain in mensajes. Only texts with "Error" matter here, and a
  // refused notice would leave one.
  EXPECT_TRUE(Textos().filter(QStringLiteral("Error")).isEmpty()) << Textos().join('|').toStdString();

  EXPECT_EQ(Columna(QStringLiteral("web-a"), QStringLiteral("iEstado")), QStringLiteral("1"));
  EXPECT_EQ(Columna(QStringLiteral("web-r"), QStringLiteral("iEstado")), QStringLiteral("5"));
  EXPECT_EQ(Columna(QStringLiteral("web-e"), QStringLiteral("iEstado")), QStringLiteral("2"));
  const QStringList recibidas = nube->NotificacionesPedidos();
  ASSERT_EQ(recibidas.size(), 3);
  const QString empresa = QStringLiteral("\"idempresa\":\"") + idEmpresa + QLatin1Char('"');
  // The number sent is not always the one stored: a rejected order is saved as 5 but notified as
  // -1. The rows follow the order of the commands, since the notices are compared by position.
  const char* esperadas[][2] = {{"web-a", "1"}, {"web-r", "-1"}, {"web-e", "2"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(recibidas[i].toStdString());
    EXPECT_TRUE(recibidas[i].contains(empresa));
    EXPECT_TRUE(recibidas[i].contains(QStringLiteral("\"idorder\":\"%1\"").arg(QLatin1String(esperadas[i][0]))));
    EXPECT_TRUE(recibidas[i].contains(QStringLiteral("\"iestado\":%1").arg(QLatin1String(esperadas[i][1]))));
  }
  // The ticket is printed before the display is told of the acceptance. The trailing 0 is EsCAEA,
  // as arg() writes false as 0.
  EXPECT_EQ(llamadas, (QStringList{QStringLiteral("Comanda 0 web-a 0"), QStringLiteral("Al Aceptar Pedido"),
                                   QStringLiteral("Al Rechazar Pedido"), QStringLiteral("Navegación, Delivery")}));
  // The sent order moved to its list.
  EXPECT_EQ(v->IdSeleccionado(TListaDelivery::Enviados), QStringLiteral("web-e"));
}

TEST_F(DeliveryVentana, UnFalloAlGuardarSeMuestraYNoAvisaNiImprime) {
  std::vector<QString> avisos;
  // Replaces the notice with one that records the id and reports success, so an empty avisos
  // proves it was not called.
  InstalarNotificarCambioDeEstado([&](const QString& Id, int, QString&) {
    avisos.push_back(Id);
    return true;
  });
  UsarImpresoraPOSComanda = true;
  Delivery(QStringLiteral("web"), 2, 0, 2);
  auto v = Abrir();
  // Armed once the board is open and disarmed right after the command, so the failure falls on the
  // accept's save and not on the opening or the queries that follow.
  PruebasSQL::ArmarFalloEscritura(1);
  v->actAceptarPedido->trigger();
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error guardando el delivery: \r\n"))) << mensajes[0].Texto.toStdString();
  EXPECT_TRUE(avisos.empty());
  // The save comes before the notice and the ticket, and its failure stops both. The display
  // broadcast does not depend on it and still happens.
  EXPECT_EQ(llamadas, QStringList{QStringLiteral("Al Aceptar Pedido")});
  EXPECT_EQ(Columna(QStringLiteral("web"), QStringLiteral("iEstado")), QStringLiteral("0"));

  // A refused notice is shown after the stored change, which stays.
  InstalarNotificarCambioDeEstado([](const QString&, int, QString& Mensaje) {
    Mensaje = QStringLiteral("sin conexión");
    return false;
  });
  mensajes.clear();
  // The failed save left the order in state 0, so the same order can be accepted again without
  // further setup.
  v->actAceptarPedido->trigger();
  EXPECT_EQ(Columna(QStringLiteral("web"), QStringLiteral("iEstado")), QStringLiteral("1"));
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error al notificar por mail al cliente.\r\nErrorsin conexión")});
}

// Two orders that cannot simply be sent. One in state 4 is refused outright. The other, created
// with 2 as second argument, raises the question about charging it first, whereas web-e above,
// created with 3 and also in state 1, is sent without it.
TEST_F(DeliveryVentana, EnviarSinFacturarPreguntaYCierraConElPedidoEnLaVenta) {
  Delivery(QStringLiteral("sin-facturar"), 2, 1);
  Item(QStringLiteral("sin-facturar"), QStringLiteral("100"), QStringLiteral("PRODUCTO 100"), 2, 150);
  Delivery(QStringLiteral("en-cocina"), 3, 4);
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("en-cocina")));
  v->btnEnviarPedido->click();
  EXPECT_EQ(Textos(), QStringList{TextoEnviarNoPreparado()});
  mensajes.clear();

  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("sin-facturar")));
  // Cancelling the question must leave everything as it was: nothing loaded into the sale and the
  // board still open.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  v->btnEnviarPedido->click();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Pedido sin Facturar"));
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_TRUE(v->isVisible());

  // Agreeing loads the order into the sale and closes the board with mrOk. The order is not sent
  // by this: its iEstado stays at 1.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  v->btnEnviarPedido->click();
  EXPECT_EQ(llamadas, QStringList{QStringLiteral("Cargar sin-facturar")});
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(v->result(), mrOk);
  EXPECT_EQ(venta->idPedidoDelivery, QStringLiteral("sin-facturar"));
  EXPECT_EQ(Columna(QStringLiteral("sin-facturar"), QStringLiteral("iEstado")), QStringLiteral("1"));
}

TEST_F(DeliveryVentana, CancelarConCodigoDeSupervisorEquivocadoNoCambiaNada) {
  Delivery(QStringLiteral("p"), 2, 1);
  // A code is asked for when some operator has a supervisor code and the current one is not a
  // supervisor. Both flags are set to reach that branch, and the hook types a wrong code.
  HayOperadoresConCodigoSupervisor = true;
  OperadorEsSupervisor = false;
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("4321")); });
  auto v = Abrir();
  v->actBorrar->trigger();
  EXPECT_EQ(Textos().last(), QStringLiteral("El código de supervisor ingresado no es válido."));
  EXPECT_EQ(Columna(QStringLiteral("p"), QStringLiteral("iEstado")), QStringLiteral("1"));
  EXPECT_EQ(Columna(QStringLiteral("p"), QStringLiteral("bAnulado")), QStringLiteral("F"));

  // With no supervisor codes in use the cancellation goes through. It writes two columns, iEstado
  // 5 and bAnulado T, and the order leaves the list.
  HayOperadoresConCodigoSupervisor = false;
  mensajes.clear();
  v->actBorrar->trigger();
  EXPECT_EQ(Columna(QStringLiteral("p"), QStringLiteral("iEstado")), QStringLiteral("5"));
  EXPECT_EQ(Columna(QStringLiteral("p"), QStringLiteral("bAnulado")), QStringLiteral("T"));
  EXPECT_EQ(v->sqlqyPedidosPreparacion.RecordCount(), 0);
  // With the list empty the commands are disabled, and each names what to click.
  EXPECT_FALSE(v->actBorrar->isEnabled());
  v->actBorrarExecute();
  v->btnVerDetalle2->click();
  // mid(1) skips the first text, which belongs to the successful cancellation above.
  EXPECT_EQ(Textos().mid(1), (QStringList{TextoHagaClic(QStringLiteral("En Preparación"), QStringLiteral("cancelar")),
                                          TextoHagaClic(QStringLiteral("Enviado"), QStringLiteral("visualizar"))}));
}

TEST_F(DeliveryVentana, LaMotoDeUnPedidoCobradoCambiaSuVenta) {
  const QString moto = Repartidor(QStringLiteral("1"), QStringLiteral("Pérez"), QStringLiteral("Ana"));
  // UpdatedOn starts with a value so that the check below can see the rider change set it to NULL.
  Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idempresa, UpdatedOn) VALUES ('v-1', %1, '2026-01-01T00:00:00.000Z')")
               .arg(QuotedStr(idEmpresa)));
  TDeliveryPrueba p;
  p.Id = QStringLiteral("cobrado");
  p.Tipo = 3;
  p.IdVenta = QStringLiteral("v-1");
  p.Observacion = QStringLiteral("antes");
  Delivery(p);
  QStringList pedidoA;
  // Both parameters work in two directions: they arrive with the order's current rider and
  // observation, and return the new ones. The order has no rider yet, hence "|antes" with nothing
  // before the bar.
  enlaces.SeleccionarDelivery = [&](QString& IdDelivery, QString& Observacion) {
    pedidoA << IdDelivery + QLatin1Char('|') + Observacion;
    IdDelivery = moto;
    Observacion = QStringLiteral("portón verde");
    return true;
  };
  auto v = Abrir();
  v->btnObservacion->click();
  EXPECT_EQ(pedidoA, QStringList{QStringLiteral("|antes")});
  EXPECT_EQ(Columna(QStringLiteral("cobrado"), QStringLiteral("idDelivery")), moto);
  EXPECT_EQ(Columna(QStringLiteral("cobrado"), QStringLiteral("sObservacion")), QStringLiteral("portón verde"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT idDelivery FROM Ventas WHERE id = 'v-1'")), moto);
  EXPECT_EQ(Valor(QStringLiteral("SELECT UpdatedOn IS NULL FROM Ventas WHERE id = 'v-1'")), QStringLiteral("1"));
  EXPECT_EQ(llamadas, QStringList{QStringLiteral("Al Cambiar Delivery (moto)")});
}

// Adds the order view to the board's fixture, so a test can compare both windows over the same
// order.
class VerDelivery : public DeliveryVentana {
protected:
  // The view of an order, loaded as the boards show it.
  std::unique_ptr<TfrmVerDelivery> Ver(const QString& Id) {
    auto v = std::make_unique<TfrmVerDelivery>();
    // The id is set before show so that the view knows its order when it loads.
    v->idPedido = Id;
    v->show();
    QCoreApplication::processEvents();
    return v;
  }
};

TEST_F(VerDelivery, LasDistanciasContraElAlcance) {
  // A reach of 30 reads as 3,00 KM in the texts, ten units to the kilometre. So 2.5 falls inside
  // and 3.1 outside.
  Alcance(30);
  // The separators of es_AR.
  TSeparadoresRegionales ar;
  ar.Decimal = QLatin1Char(',');
  ar.Miles = QLatin1Char('.');
  EstablecerSeparadoresRegionales(ar);
  // The decimal comma for the expected texts. The loop variable c further down hides this one.
  const QString c = QStringLiteral(",");
  const struct {
    // A QVariant, because a null distance and a negative one give different texts: not registered,
    // and location not obtained.
    QVariant distancia;
    QString texto;
  } casos[] = {
      {2.5, QStringLiteral("2") + c + QStringLiteral("50 KM. Dentro del límite (3") + c + QStringLiteral("00 KM). Se calcula por GPS.")},
      {3.1, QStringLiteral("3") + c + QStringLiteral("10 KM. Fuera del límite (3") + c +
                QStringLiteral("00 KM). Se calcula por GPS, seria bueno confirmar telefónicamente con el cliente.")},
      {QVariant(), QStringLiteral("No registrada.")},
      {-1.0, QStringLiteral("No pudimos obtener la ubicación del comprador y saber si se encuentra dentro del area de "
                            "cobertura.")}};
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.distancia.toString().toStdString());
    TDeliveryPrueba p;
    p.Id = QStringLiteral("d%1").arg(n++);
    p.DistanciaGPS = c.distancia;
    Delivery(p);
    EXPECT_EQ(Ver(p.Id)->lbDistancia->text(), QStringLiteral("Distancia: ") + c.texto);
  }
}

TEST_F(VerDelivery, ElEncabezadoLosTotalesYLosItems) {
  TDeliveryPrueba p;
  p.Id = QStringLiteral("sin-vendedor");
  p.Nombre = QStringLiteral("Marta");
  // The phone holds characters with a meaning in a URL: unescaped, & would start another parameter
  // and # would cut the query short.
  p.Telefono = QStringLiteral("+54 9 11-1234 & #2");
  p.Observacion = QStringLiteral("dejar en portería");
  p.Total = 1234.5;
  p.IdCliente = QStringLiteral("-");
  Delivery(p);
  Item(p.Id, QStringLiteral("100"), QStringLiteral("PRODUCTO 100"), 2, 150);
  auto v = Ver(p.Id);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Ver Pedido"));
  EXPECT_EQ(v->lbVendedor->text(), QStringLiteral("Vendedor: Mostrador, Principal"));
  EXPECT_EQ(v->lbCliente->text(), QStringLiteral("Cliente: Marta"));
  EXPECT_EQ(v->memoObservacion->toPlainText(), QStringLiteral("dejar en portería"));
  EXPECT_EQ(v->lbTotBruto->text(), QStringLiteral("Total: ") + AgregarSimboloMoneda(FormatearImporte(1234.5)));
  EXPECT_EQ(v->sqlqyPedidosItems.RecordCount(), 1);
  EXPECT_TRUE(mensajes.empty());

  // The board's Total shows the same amount.
  auto board = Abrir();
  ASSERT_TRUE(Elegir(*board, TListaDelivery::Preparacion, p.Id));
  // Column 4 is the total. The board shows it without the currency symbol that the view adds.
  EXPECT_EQ(board->dbgPedidosPreparacion->model()->index(0, 4).data().toString(), FormatearConMascara(1234.5, FormatoImporte()));

  QList<QUrl> abiertas;
  InstalarAbrirDireccion([&](const QUrl& u) {
    abiertas << u;
    return true;
  });
  v->sbEnviarWA->click();
  ASSERT_EQ(abiertas.size(), 1);
  EXPECT_EQ(abiertas[0].toEncoded(),
            QByteArrayLiteral("https://api.whatsapp.com/send/?phone=%2B54%209%2011-1234%20%26%20%232&text&app_absent=0"));
  // Decoding the parameter must give back the phone exactly as stored, which checks the escaping
  // independently of the literal above.
  EXPECT_EQ(QUrlQuery(abiertas[0]).queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), p.Telefono);
}

TEST_F(VerDelivery, SinAlcanceNiPedido) {
  TDeliveryPrueba p;
  p.Id = QStringLiteral("con-items");
  p.DistanciaGPS = 0.5;
  Delivery(p);
  Item(p.Id, QStringLiteral("200"), QStringLiteral("AGUA"), 1, 80);
  // Without the column there is no reach to read. The view still opens and lists the items, and
  // even 0.5 km counts as outside.
  Ejecutar(QStringLiteral("ALTER TABLE Sucursales DROP COLUMN iCuadrasAlcanceDelivery"));
  auto v = Ver(p.Id);
  EXPECT_TRUE(v->lbDistancia->text().contains(QStringLiteral("Fuera del límite")));
  EXPECT_EQ(v->sqlqyPedidosItems.RecordCount(), 1);

  // An id with no order still gives a window, with an empty client and one message. The count of 1
  // also shows that the first view raised none.
  auto falta = Ver(QStringLiteral("no-existe"));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, TextoPedidoNoEncontrado());
  EXPECT_EQ(falta->lbCliente->text(), QStringLiteral("Cliente:"));
}

}  // namespace

namespace {

// "Fecha Inicio" is the order's start in every list: sending and delivering it stamp their own
// times, and the column shows the same moment.
TEST_F(DeliveryVentana, LaFechaInicioNoCambiaAlEnviarNiAlEntregar) {
  Delivery(QStringLiteral("viaje"), 3, 1);
  auto v = Abrir();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Preparacion, QStringLiteral("viaje")));
  const QString inicio = v->sqlqyPedidosPreparacion.FieldByName(QStringLiteral("Fecha")).AsString();
  ASSERT_FALSE(inicio.isEmpty());
  // Moves the fixture's clock 20 minutes, or 1,200,000 ms, so that a column showing the time of
  // sending would differ from inicio. The second advance does the same for the delivery, and the
  // 40 minutes in total stay within the board's 12 hours.
  reloj->Avanzar(20 * 60 * 1000);
  v->btnEnviarPedido->click();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Enviados, QStringLiteral("viaje"))) << Textos().join('|').toStdString();
  EXPECT_EQ(v->sqlqyPedidosEnviados.FieldByName(QStringLiteral("Fecha")).AsString(), inicio);
  reloj->Avanzar(20 * 60 * 1000);
  v->ToolButton12->click();
  ASSERT_TRUE(Elegir(*v, TListaDelivery::Entregados, QStringLiteral("viaje")));
  EXPECT_EQ(v->sqlqyPedidosEntregados.FieldByName(QStringLiteral("Fecha")).AsString(), inicio);
}

}  // namespace
