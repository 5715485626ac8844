// Web orders taken in from the cloud connector: the rows they become, read back from the
// encrypted file, the acknowledgement that only follows a stored order, and the state changes.
#include "data/globales_esquema.h"
#include "orders/uestadospedido.h"
#include "orders/uingreso_pedidos.h"
#include "orders/upedidos_estados.h"
#include "orders/uventanamesas.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "tests/support/pedidos_prueba.h"

#include <QRegularExpression>

namespace {

// Records what the intake asks of the window.
class TVentanaIngreso : public IVentanaMesas {
public:
  // Each call is kept as name and flag, "Pedidos=1" or "Delivery=0", in the order received. Tests
  // compare the whole list, so a second call or a highlight switched off fails as surely as a
  // missing one.
  QStringList Llamadas;
  QStringList Avisos;
  void ResaltarListaPedidos(bool r) override { Llamadas << QStringLiteral("Pedidos=%1").arg(r ? 1 : 0); }
  void ResaltarListaDelivery(bool r) override { Llamadas << QStringLiteral("Delivery=%1").arg(r ? 1 : 0); }
  void MostrarAviso(const QString& Texto) override { Avisos << Texto; }
};

// Fixture for the web orders. It builds one intake per test over the base fixture's tables and
// passes it the recording window, so a test can check both the rows written and what the window
// was asked to do.
class IngresoPedidos : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    // An ASSERT that fails in the base SetUp ends that function alone. Without this check the
    // intake would be built on an environment that is not ready.
    if (HasFatalFailure()) return;
    idClienteGenerico = 1;
    // The price list number is a global that one test changes to 3, so it is set here and put back
    // in TearDown to keep the tests independent of their order.
    iListaDePreciosOrder = 1;
    ingreso = std::make_unique<TIngresoPedidosOnline>(Productos, ProductosExtendido, Vendedores, ventana, venta.get());
  }
  void TearDown() override {
    // The installed callbacks capture locals of the test body by reference. They must be dropped
    // before another test can trigger them.
    InstalarEnviarPedidoRecibido({});
    // Covers a test that is left early, by an exception for instance, while a write failure is
    // still armed. The base teardown and later tests would otherwise meet it.
    PruebasSQL::DesarmarFalloEscritura();
    // The intake was built on the base fixture's tables and on venta, so it is released before the
    // base class tears those down.
    ingreso.reset();
    iListaDePreciosOrder = 1;
    EntornoPedidos::TearDown();
  }

  // A web order: the pizza with its two options and two colas, or the items given.
  static QString Orden(const QString& Id, int ModoEnvio, const QString& Items = {}) {
    // Item ids derive from the order id, so order "web-0" gets "web-0-i1" and "web-0-i2" and
    // sending it again repeats them. Product 100 serves both as an option of the pizza and as the
    // second item, which keeps option rows and item rows from being confused unnoticed.
    const QString items = Items.isEmpty()
                              ? QStringLiteral("{\"id\":\"%1-i1\",\"idproducto\":\"%2\",\"rcantidad\":1,\"sopcionales\":[\"%3\",\"%4\"]},"
                                               "{\"id\":\"%1-i2\",\"idproducto\":\"%5\",\"rcantidad\":2}")
                                    .arg(Id, IdProducto(QStringLiteral("600")), IdProducto(QStringLiteral("100")),
                                         IdProducto(QStringLiteral("700")), IdProducto(QStringLiteral("100")))
                              : Items;
    // The three values are replaced in a single pass, so a percent sign inside the items is not
    // taken for a placeholder. Mode goes in as a bare number, while imesa is a quoted one, and the
    // intake has to read both.
    return QStringLiteral("{\"id\":\"%1\",\"imesa\":\"0\",\"sobservacion\":\"sin sal\",\"imodoenvio\":%2,"
                          "\"snombre\":\"ANA DIAZ\",\"sdomicilio\":\"Mitre 100\",\"stelefono\":\"351555\","
                          "\"itipopago\":1.6,\"rmontopago\":50,\"items\":[%3]}")
        .arg(QString(Id).replace(QLatin1Char('"'), QStringLiteral("\\\"")), QString::number(ModoEnvio), items);
  }
  // Reads one column of the row with that id, as text. QuotedStr lets ids with an apostrophe
  // through.
  QString Campo(const QString& Tabla, const QString& Columna, const QString& Id) {
    return Valor(QStringLiteral("select ") + Columna + QStringLiteral(" from ") + Tabla + QStringLiteral(" where id = ") + QuotedStr(Id));
  }

  TVentanaIngreso ventana;
  std::unique_ptr<TIngresoPedidosOnline> ingreso;
};

// Mode 0 gives a delivery order, modes 1 and 2 a counter order, and of the three only mode 2 is on
// credit (CRE). The same choice decides which list is highlighted.
TEST_F(IngresoPedidos, ElModoDeEnvioDaElTipoLaCondicionYElBotonResaltado) {
  const struct {
    int modo;
    int tipo;
    const char* condPago;
    const char* boton;
  } casos[] = {{0, kPedidoTipoDelivery, "EFE", "Delivery=1"}, {2, kPedidoTipoMostrador, "CRE", "Pedidos=1"}, {1, kPedidoTipoMostrador, "EFE", "Pedidos=1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    // The window outlives the loop's rounds, so the list is emptied for the exact comparison below
    // to see this order's calls alone.
    ventana.Llamadas.clear();
    const QString id = QStringLiteral("web-%1").arg(c.modo);
    ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(id, c.modo)));
    auto p = Filas(QStringLiteral("select * from Pedidos where id = ") + QuotedStr(id));
    ASSERT_EQ(p->RecordCount(), 1);
    EXPECT_EQ(p->FieldByName("iTipo").AsInteger(), c.tipo);
    EXPECT_EQ(p->FieldByName("sCondPago").AsString(), QLatin1String(c.condPago));
    EXPECT_EQ(p->FieldByName("iEstado").AsInteger(), kPedidoEstadoEsperandoAprobacion);
    EXPECT_EQ(p->FieldByName("iOrigen").AsInteger(), kPedidoOrigenWeb);
    // The payload sends 1.6 and 2 is stored: the payment type is rounded, since cutting off the
    // decimals would give 1.
    EXPECT_EQ(p->FieldByName("iTipoPago").AsInteger(), 2);
    EXPECT_EQ(p->FieldByName("rMontoPago").AsFloat(), 50.0);
    EXPECT_EQ(p->FieldByName("idCliente").AsString(), IdCliente(QStringLiteral("1")));
    EXPECT_EQ(p->FieldByName("sNombre").AsString(), QStringLiteral("ANA DIAZ"));
    EXPECT_EQ(p->FieldByName("sObservacion").AsString(), QStringLiteral("sin sal"));
    EXPECT_EQ(p->FieldByName("idVendedor").AsString(), QStringLiteral("66666666-0000-0000-0000-000000000001"));
    // The pizza at 15 and two colas at 10.
    EXPECT_EQ(p->FieldByName("rTotBruto").AsFloat(), 35.0);
    EXPECT_EQ(ventana.Llamadas, QStringList{QLatin1String(c.boton)});
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = ") + QuotedStr(id)), 2);
    // Both option rows come from the pizza; the colas have none.
    EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = ") + QuotedStr(id)), 2);
  }
}

TEST_F(IngresoPedidos, ElMismoPedidoRecibidoDosVecesConservaSusFilas) {
  const QString id = QStringLiteral("web-doble");
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(id, 0)));
  // The ordering makes the first row the same option in both readings; without it the ids compared
  // could belong to different rows.
  const QString opciones = QStringLiteral("select id from PedidosStock where idPedido = 'web-doble' order by idProducto");
  const QString antes = Filas(opciones)->FieldByName("id").AsString();
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(id, 0)));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id = 'web-doble'")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'web-doble'")), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = 'web-doble'")), 2);
  // Equal counts would also result from deleting the options and inserting them with fresh ids. An
  // unchanged id rules that out.
  EXPECT_EQ(Filas(opciones)->FieldByName("id").AsString(), antes);
  EXPECT_EQ(Campo(QStringLiteral("PedidosItems"), QStringLiteral("idNumLinea"), QStringLiteral("web-doble-i2")), QStringLiteral("2"));
  EXPECT_EQ(Campo(QStringLiteral("Pedidos"), QStringLiteral("rTotBruto"), id).toDouble(), 35.0);
}

TEST_F(IngresoPedidos, LaListaDePreciosTresPreciaDesdeSuColumnaYElNetoSale) {
  // The column is not present in every product table, and without it there is no third price to
  // test.
  if (Productos.IndiceCampo(QStringLiteral("rPrecioU3")) < 0) GTEST_SKIP() << "Productos sin rPrecioU3";
  ASSERT_TRUE(Productos.Locate(QStringLiteral("id"), IdProducto(QStringLiteral("100"))));
  Productos.Edit();
  Productos.FieldByName("rPrecioU3").SetAsFloat(12.1);
  Productos.Post();
  // Set after SetUp has built the intake, so the test also requires the list number to be read
  // when an order is processed, not kept from construction.
  iListaDePreciosOrder = 3;
  const QString items = QStringLiteral("{\"id\":\"l3-i1\",\"idproducto\":\"%1\",\"rcantidad\":2}").arg(IdProducto(QStringLiteral("100")));
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("l3"), 0, items)));
  auto it = Filas(QStringLiteral("select * from PedidosItems where id = 'l3-i1'"));
  ASSERT_EQ(it->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(it->FieldByName("rPrecioU").AsFloat(), 12.1);
  // Two at 12.1 make 24.2. Dividing by 1.21 gives a net of 20 and leaves 4.2 of tax, compared with
  // a tolerance because the division is not exact in binary.
  EXPECT_DOUBLE_EQ(it->FieldByName("rTotal").AsFloat(), 24.2);
  // 21 % VAT inside the price: the net of two at 12.10 is 20.
  EXPECT_NEAR(it->FieldByName("rNeto").AsFloat(), 20.0, 1e-9);
  EXPECT_NEAR(it->FieldByName("rImpuestos").AsFloat(), 4.2, 1e-9);
}

// Options may arrive as text instead of a JSON list. With bare inner quotes the payload is not
// valid JSON, so it has to be mended before it can be parsed.
TEST_F(IngresoPedidos, OpcionesCitadasComoTextoEnDosItemsSeGuardanAmbas) {
  const QString p = IdProducto(QStringLiteral("600")), o1 = IdProducto(QStringLiteral("100")), o2 = IdProducto(QStringLiteral("700"));
  // As some senders write it: the list inside quotes, without escaping, and as an escaped text.
  const QString items = QStringLiteral("{\"id\":\"q-i1\",\"idproducto\":\"%1\",\"rcantidad\":1,\"sopcionales\":\"[\"%2\"]\"},"
                                       "{\"id\":\"q-i2\",\"idproducto\":\"%1\",\"rcantidad\":1,\"sopcionales\":\"[\"%3\",\"%2\"]\"}")
                            .arg(p, o1, o2);
  // Two items with such a list share one payload. A repair that ran from the first opening bracket
  // to the last closing one would swallow the second item, which the counts of 1 and 2 per line
  // would reveal.
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("q"), 0, items)));
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = 'q' and idNumLinea = 1")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = 'q' and idNumLinea = 2")), 2);

  // After the C++ escapes are resolved the inner quotes still carry a backslash, so this payload
  // is valid JSON and the value of sopcionales is a text that itself holds a list.
  const QString escapado = QStringLiteral("{\"id\":\"e-i1\",\"idproducto\":\"%1\",\"rcantidad\":1,\"sopcionales\":\"[\\\"%2\\\"]\"}").arg(p, o2);
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("e"), 0, escapado)));
  EXPECT_EQ(Valor(QStringLiteral("select idProducto from PedidosStock where idPedido = 'e'")), o2);
}

TEST_F(IngresoPedidos, UnProductoDesconocidoSeDejaAfueraConAvisoYSinCorrerLasLineas) {
  const QString items = QStringLiteral("{\"id\":\"u-i1\",\"idproducto\":\"no-existe\",\"rcantidad\":1},"
                                       "{\"id\":\"u-i2\",\"idproducto\":\"%1\",\"rcantidad\":1}")
                            .arg(IdProducto(QStringLiteral("200")));
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("u"), 0, items)));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'u'")), 1);
  EXPECT_EQ(Campo(QStringLiteral("PedidosItems"), QStringLiteral("idNumLinea"), QStringLiteral("u-i2")), QStringLiteral("2"));
  EXPECT_EQ(Campo(QStringLiteral("Pedidos"), QStringLiteral("rTotBruto"), QStringLiteral("u")).toDouble(), 100.0);
  const QString aviso = QString::fromUtf8("Pedido web u: el producto no-existe no está en la lista de productos; el ítem no se cargó.");
  // The same text must reach the window exactly once and also be written to the log.
  EXPECT_EQ(ventana.Avisos, QStringList{aviso});
  EXPECT_TRUE(Log().Contiene(aviso));
}

TEST_F(IngresoPedidos, SinLasColumnasOpcionalesElPedidoSeGuardaSinEllas) {
  // The columns go before the order arrives, so the intake has to build its writes from those the
  // tables really have.
  QuitarColumnasOpcionales();
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("viejo"), 0)));
  EXPECT_EQ(Campo(QStringLiteral("Pedidos"), QStringLiteral("iTipo"), QStringLiteral("viejo")), QStringLiteral("2"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'viejo'")), 2);
}

// Put unquoted into SQL, the apostrophe would end the literal early. Sending the order twice tests
// the lookup as well as the insert: if the stored id were not found again, the rows would be
// duplicated or the second call would fail.
TEST_F(IngresoPedidos, UnIdConApostrofoSeGuardaYSeVuelveAEncontrar) {
  const QString id = QStringLiteral("o'brien");
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(id, 0)));
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(id, 0)));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id = ") + QuotedStr(id)), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = ") + QuotedStr(id)), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = ") + QuotedStr(id)), 2);
}

TEST_F(IngresoPedidos, ElFiltroDeProductosVuelveTrasElExitoYTrasUnFallo) {
  // The filter leaves product 300 alone visible, while the orders below need 600, 100 and 700. The
  // intake therefore has to look past the filter and then restore both its text and its active
  // state.
  Productos.SetFilter(QStringLiteral("sCodProducto = '300'"));
  Productos.SetFiltered(true);
  ASSERT_EQ(Productos.RecordCount(), 1);
  const QString bien = Orden(QStringLiteral("f1"), 0);
  // A quantity that is not a number makes the order fail after its product is known, which
  // exercises the restoring of the filter on the error path.
  const QString mal = Orden(QStringLiteral("f2"), 0, QStringLiteral("{\"id\":\"x\",\"idproducto\":\"%1\",\"rcantidad\":\"mucho\"}")
                                                          .arg(IdProducto(QStringLiteral("100"))));
  for (const QString& orden : {bien, mal}) {
    ingreso->ProcesarPedidoWeb(orden);
    EXPECT_TRUE(Productos.Filtered());
    EXPECT_EQ(Productos.Filter(), QStringLiteral("sCodProducto = '300'"));
    EXPECT_EQ(Productos.RecordCount(), 1);
  }
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'f1'")), 2);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id = 'f2'")), 0);
}

TEST_F(IngresoPedidos, UnPagoQueNoSeLeeMuestraElErrorYNoGuardaNada) {
  // Three ways to be unreadable: text that is not JSON, JSON that is not an object, and an object
  // that lacks the order's id.
  for (const QString& texto : {QStringLiteral("{no es json"), QStringLiteral("[1,2]"), QStringLiteral("{\"items\":[]}")}) {
    SCOPED_TRACE(texto.toStdString());
    mensajes.clear();
    EXPECT_FALSE(ingreso->ProcesarPedidoWeb(texto));
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error procesando orden: \r\n"))) << mensajes[0].Texto.toStdString();
  }
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
}

// --- The acknowledgement ---

TEST_F(IngresoPedidos, ElAcuseSeEnviaConElPagoCuandoLasFilasYaExisten) {
  QStringList acuses;
  // Starting at -1 tells "never called" apart from "called when no item was stored yet", which
  // would give 0.
  int itemsAlAcusar = -1;
  // The callback counts the items at the moment of the acknowledgement. Checking after the call
  // returns would not show which of the two came first.
  InstalarEnviarPedidoRecibido([&](const QString& Texto) {
    acuses << Texto;
    itemsAlAcusar = Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'ack'"));
    return true;
  });
  const QString orden = Orden(QStringLiteral("ack"), 0);
  ingreso->RecibirPedidoWeb(orden);
  // The acknowledgement carries the received text unchanged and is sent once.
  EXPECT_EQ(acuses, QStringList{orden});
  EXPECT_EQ(itemsAlAcusar, 2);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("chime.wav")));
}

TEST_F(IngresoPedidos, UnaEscrituraFallidaNoGuardaNadaNiAcusaYMuestraElError) {
  int acuses = 0;
  InstalarEnviarPedidoRecibido([&](const QString&) { return ++acuses, true; });
  // The order, two items and two options: every one of its writes failing in turn.
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    mensajes.clear();
    // Makes the nth write from here fail. The order takes 1 + 2 + 2 = 5 writes, so each round
    // breaks it at a different point, and the rows written before that point must vanish too.
    PruebasSQL::ArmarFalloEscritura(n);
    ingreso->RecibirPedidoWeb(Orden(QStringLiteral("falla"), 0));
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id = 'falla'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido = 'falla'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = 'falla'")), 0);
    // The counter is not reset between rounds, so this also holds for the rounds before.
    EXPECT_EQ(acuses, 0);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error procesando orden: \r\n")));
    // Finding the provoked text proves the message comes from the armed failure and not from some
    // other error.
    EXPECT_TRUE(mensajes[0].Texto.contains(QLatin1String(PruebasSQL::kFalloEscrituraProvocado))) << mensajes[0].Texto.toStdString();
  }
  // With the failure gone the same id goes through whole, so the five failed attempts left nothing
  // that blocks a resend.
  ingreso->RecibirPedidoWeb(Orden(QStringLiteral("falla"), 0));
  EXPECT_EQ(acuses, 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock"), QStringLiteral("idPedido = 'falla'")), 2);
}

// --- State changes ---

TEST_F(IngresoPedidos, SoloUnoYMenosUnoCambianElEstado) {
  // The rows act on one order in sequence. The last two expect -1 because that is what the second
  // row left: a state of 2, or none at all, changes nothing.
  const struct {
    const char* payload;
    const char* estado;
  } casos[] = {{"{\"id\":\"c'1\",\"iestado\":\"1\"}", "1"},
               {"{\"id\":\"c'1\",\"iestado\":\"-1\"}", "-1"},
               {"{\"id\":\"c'1\",\"iestado\":\"2\"}", "-1"},
               {"{\"id\":\"c'1\"}", "-1"}};
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("c'1"), 0)));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.payload);
    ingreso->CambiarPedidoWeb(QString::fromUtf8(c.payload));
    EXPECT_EQ(Campo(QStringLiteral("Pedidos"), QStringLiteral("iEstado"), QStringLiteral("c'1")), QLatin1String(c.estado));
  }
  EXPECT_TRUE(Log().Contiene(QStringLiteral("chimeu.wav")));
  // Ignored states raise no message box either.
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(IngresoPedidos, UnCambioDeEstadoFallidoMuestraLaCajaDeError) {
  ASSERT_TRUE(ingreso->ProcesarPedidoWeb(Orden(QStringLiteral("c2"), 0)));
  // The order is already stored, so the first write from here is the state update itself.
  PruebasSQL::ArmarFalloEscritura(1);
  EXPECT_FALSE(ingreso->ActualizarEstadoPedidoWeb(QStringLiteral("{\"id\":\"c2\",\"iestado\":\"1\"}")));
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("No se Puede actualizar el pedido. Error\r\n"))) << mensajes[0].Texto.toStdString();
  // The order keeps the state it was stored with.
  EXPECT_EQ(Campo(QStringLiteral("Pedidos"), QStringLiteral("iEstado"), QStringLiteral("c2")), QStringLiteral("0"));

  mensajes.clear();
  // A payload that cannot be parsed gets a different message from a failed write, so the two
  // causes can be told apart on screen.
  EXPECT_FALSE(ingreso->ActualizarEstadoPedidoWeb(QStringLiteral("{roto")));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error modificando orden: \r\n")));
}

}  // namespace
