// The marketplace's orders through the online intake, over the order store's real encrypted
// database: the new order's rows, the item names with their options, the booking product, the
// states that only move forward, and an order stored whole or not at all.
#include "data/globales.h"
#include "orders/uingreso_pedidos.h"
#include "orders/upedidos_estados.h"
#include "orders/uventanamesas.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pedidos_prueba.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// One order as the platform lists it; without Detalles, one item whose id is the order's + "01".
QByteArray Orden(const QString& Id, const QString& Estado, const QString& Usuario = QStringLiteral(
                                                                  R"({"name":"Ana Paz","email":"ana@example.com"})"),
                 QString Detalles = {}) {
  // The id is joined as digits inside the JSON, so order 5001 gets the numeric item id 500101.
  if (Detalles.isEmpty())
    Detalles = QStringLiteral(R"([{"id":)") + Id +
               QStringLiteral(R"(01,"quantity":2,"unitPrice":500,"discount":0,"total":1000,
                              "product":{"name":"Empanada"},"optionGroups":[]}])");
  // Id goes in without quotes and reaches the intake as a number. The date carries no zone, and
  // the amounts agree with each other: 1000 less a discount of 100 is 900.
  return QStringLiteral(R"({"id":%1,"state":"%2","registeredDate":"2026-03-10T09:30:00","notes":"Sin cebolla",
     "user":%3,"address":{"description":"Calle 1 234","phone":"1155550000"},
     "payment":{"total":900,"subtotal":1000,"discount":100},"details":%4})")
      .arg(Id, Estado, Usuario, Detalles)
      .toUtf8();
}

// Fixture for the marketplace orders. It keeps no intake between calls: Procesar builds a fresh
// one each time, so whatever a second call knows about an order was read from the tables.
class IngresoPedidosYa : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    idClienteGenerico = 1;
    // This global names the product that books the items. Empty means the intake has to choose one
    // itself, which is what the tests expect unless they set it.
    RubroGenerico.clear();
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    RubroGenerico.clear();
    EntornoPedidos::TearDown();
  }
  // Hands the order to the intake; false when it raised.
  bool Procesar(const QByteArray& Json) {
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(Json, doc)) << Json.toStdString();
    // Failure is signalled by an exception here, unlike ProcesarPedidoWeb, which returns false.
    // Turning it into a bool lets the tests state both outcomes in the same way.
    try {
      IVentanaMesas ventana;
      // The intake is built without the optional last argument that the web order fixture passes,
      // and lives for this one call.
      TIngresoPedidosOnline(Productos, ProductosExtendido, Vendedores, ventana).ProcesarPedidoPedidosYa(doc);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // The id is placed between the quotes as it is, which suits the digit-only ids used in these
  // tests.
  QString Pedido(const QString& Id, const QString& Columna) {
    return Valor(QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM Pedidos WHERE id='") + Id +
                 QStringLiteral("'"));
  }
  // Stores the order through the intake and then forces its state with SQL, so a test can start
  // from states that no incoming order would produce. A failed ASSERT leaves this helper alone, so
  // the caller has to check for it.
  void Guardar(const QString& Id, int Estado) {
    ASSERT_TRUE(Procesar(Orden(Id, QStringLiteral("PENDING"))));
    Ejecutar(QStringLiteral("UPDATE Pedidos SET iEstado=%1 WHERE id='%2'").arg(Estado).arg(Id));
  }
};

TEST_F(IngresoPedidosYa, UnaOrdenNuevaEsUnDeliveryDelMarketplaceConSusRenglones) {
  ASSERT_TRUE(Procesar(Orden(QStringLiteral("5001"), QStringLiteral("PENDING"))));
  // The expected time goes through the same local-to-UTC conversion, so the test holds in any time
  // zone. On a machine three hours behind UTC, 09:30 becomes 12:30.
  const QString fechaUTC =
      QDateTime::fromString(QStringLiteral("2026-03-10T09:30:00"), Qt::ISODate).toUTC().toString(
          QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  std::unique_ptr<TMemTable> p = Filas(QStringLiteral("SELECT * FROM Pedidos WHERE id='5001'"));
  ASSERT_EQ(p->RecordCount(), 1);
  const struct {
    const char* columna;
    QString esperado;
  } textos[] = {{"idCliente", IdCliente(QStringLiteral("1"))},
                {"sNombre", QStringLiteral("Ana Paz")},
                {"smail", QStringLiteral("ana@example.com")},
                {"sDomicilio", QStringLiteral("Calle 1 234")},
                {"sTelefono", QStringLiteral("1155550000")},
                {"sObservacion", QStringLiteral("Sin cebolla")},
                {"sCondVenta", QStringLiteral("CDO")},
                {"sCondPago", QStringLiteral("EFE")},
                {"bAnulado", QStringLiteral("F")}};
  for (const auto& c : textos)
    EXPECT_EQ(p->FieldByName(QString::fromLatin1(c.columna)).AsString(), c.esperado) << c.columna;
  // The values are held as double so that states, types and amounts can share one loop. The
  // payment's total becomes both the net total and the amount paid, and its subtotal becomes the
  // gross total.
  const struct {
    const char* columna;
    double esperado;
  } numeros[] = {{"iEstado", kPedidoEstadoEsperandoAprobacion},
                 {"iOrigen", kPedidoOrigenMarketplace},
                 {"iTipo", kPedidoTipoDelivery},
                 {"iMesa", 0},
                 {"rMontoPago", 900},
                 {"rTotNeto", 900},
                 {"rTotBruto", 1000},
                 {"rTotDescuento", 100}};
  for (const auto& c : numeros)
    EXPECT_EQ(p->FieldByName(QString::fromLatin1(c.columna)).AsFloat(), c.esperado) << c.columna;
  // The three dates all come from the one registered date. Comparing the start of the text leaves
  // room for a stored value that continues after the seconds.
  for (const char* f : {"fPedido", "fPreparacion", "fCarga"})
    EXPECT_TRUE(p->FieldByName(QString::fromLatin1(f)).AsString().startsWith(fechaUTC))
        << f << " " << p->FieldByName(QString::fromLatin1(f)).AsString().toStdString() << " vs " << fechaUTC.toStdString();
  // The default user has no identityCard, and its absence must neither fail the order nor put
  // other text in the column.
  EXPECT_TRUE(p->FieldByName(QStringLiteral("sDocumento")).AsString().isEmpty());

  std::unique_ptr<TMemTable> i = Filas(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido='5001'"));
  ASSERT_EQ(i->RecordCount(), 1);
  EXPECT_EQ(i->FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("500101"));
  EXPECT_EQ(i->FieldByName(QStringLiteral("idNumLinea")).AsInteger(), 1);
  EXPECT_EQ(i->FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Empanada"));
  EXPECT_EQ(i->FieldByName(QStringLiteral("rCantidad")).AsFloat(), 2);
  EXPECT_EQ(i->FieldByName(QStringLiteral("rPrecioU")).AsFloat(), 500);
  EXPECT_EQ(i->FieldByName(QStringLiteral("rTotal")).AsFloat(), 1000);
  // The item has a state of its own: it starts as pending while its order awaits approval.
  EXPECT_EQ(i->FieldByName(QStringLiteral("iEstado")).AsInteger(), kPedidoEstadoPendiente);
  EXPECT_EQ(Contar(QStringLiteral("PedidosStock")), 0);

  // The document only when the platform sends one.
  ASSERT_TRUE(Procesar(Orden(QStringLiteral("5002"), QStringLiteral("CONFIRMED"),
                             QStringLiteral(R"({"name":"Luis","email":"l@example.com","identityCard":"30111222"})"))));
  EXPECT_EQ(Pedido(QStringLiteral("5002"), QStringLiteral("sDocumento")), QStringLiteral("30111222"));
  // An order first seen when already confirmed skips the wait for approval and is stored as in
  // preparation.
  EXPECT_EQ(Pedido(QStringLiteral("5002"), QStringLiteral("iEstado")), QString::number(kPedidoEstadoEnPreparacion));
}

TEST_F(IngresoPedidosYa, ElNombreDelItemLlevaSusOpcionesYSeReservaEnElRubro) {
  // The same product appears without and with options, so the plain name and the extended one are
  // checked within a single order.
  const QString detalles = QStringLiteral(
      R"([{"id":1,"quantity":1,"unitPrice":10,"total":10,"product":{"name":"Pizza"},"optionGroups":[]},
          {"id":2,"quantity":1,"unitPrice":10,"total":10,"product":{"name":"Pizza"},
           "optionGroups":[{"name":"Salsa","options":[{"name":"Picante"}]},
                           {"name":"Tamaño","options":[{"name":"Grande"}]}]}])");
  const QString usuario = QStringLiteral(R"({"name":"A","email":"a@example.com"})");
  // No /RubroGenerico: the first active department ("400") books the items.
  ASSERT_TRUE(Procesar(Orden(QStringLiteral("6001"), QStringLiteral("PENDING"), usuario, detalles)));
  std::unique_ptr<TMemTable> i =
      Filas(QStringLiteral("SELECT * FROM PedidosItems WHERE idPedido='6001' ORDER BY idNumLinea"));
  ASSERT_EQ(i->RecordCount(), 2);
  // With no options the name stays bare, without empty parentheses.
  EXPECT_EQ(i->FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Pizza"));
  EXPECT_EQ(i->FieldByName(QStringLiteral("idProducto")).AsString(), IdProducto(QStringLiteral("400")));
  EXPECT_EQ(i->FieldByName(QStringLiteral("sTipoProducto")).AsString(), QStringLiteral("U"));
  i->Next();
  // Each group is written as "group: options;" and the groups are separated by a space. The name
  // takes that text in parentheses, while sConcepto keeps it without them.
  EXPECT_EQ(i->FieldByName(QStringLiteral("sNombre")).AsString(),
            QString::fromUtf8("Pizza (Salsa: Picante; Tamaño: Grande;)"));
  EXPECT_EQ(i->FieldByName(QStringLiteral("sConcepto")).AsString(), QString::fromUtf8("Salsa: Picante; Tamaño: Grande;"));

  // /RubroGenerico names the booking product, even one that is not a department; the current
  // product of the sale screen stays where it was.
  RubroGenerico = IdProducto(QStringLiteral("200"));
  // Leaves the cursor on product 700, which is neither the booking product nor the first
  // department. The intake has to search this same table, so the last check of the test shows
  // whether it put the cursor back.
  ASSERT_TRUE(Productos.Locate(QStringLiteral("id"), IdProducto(QStringLiteral("700"))));
  ASSERT_TRUE(Procesar(Orden(QStringLiteral("6002"), QStringLiteral("PENDING"), usuario, detalles)));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DISTINCT idProducto FROM PedidosItems WHERE idPedido='6002'")),
            IdProducto(QStringLiteral("200")));
  EXPECT_EQ(Productos.FieldByName(QStringLiteral("id")).AsString(), IdProducto(QStringLiteral("700")));
}

TEST_F(IngresoPedidosYa, UnEstadoDeLaPlataformaSoloHaceAvanzarAlPedido) {
  // Each row gives the stored state, the state that arrives and the state that must remain. A
  // rejection still counts for a prepared order but not for one already sent, a late PENDING does
  // not pull an order back, a rejected order is not revived, and DELIVERED is ignored.
  const struct {
    int guardado;
    const char* llega;
    int queda;
  } casos[] = {
      {kPedidoEstadoEsperandoAprobacion, "CONFIRMED", kPedidoEstadoEnPreparacion},
      {kPedidoEstadoEsperandoAprobacion, "REJECTED", kPedidoEstadoRechazadoMarketplace},
      {kPedidoEstadoEnPreparacion, "REJECTED", kPedidoEstadoRechazadoMarketplace},
      {kPedidoEstadoPreparado, "REJECTED", kPedidoEstadoRechazadoMarketplace},
      {kPedidoEstadoEnviado, "REJECTED", kPedidoEstadoEnviado},
      {kPedidoEstadoEnviado, "CONFIRMED", kPedidoEstadoEnviado},
      {kPedidoEstadoFinalizado, "CONFIRMED", kPedidoEstadoFinalizado},
      {kPedidoEstadoEnPreparacion, "PENDING", kPedidoEstadoEnPreparacion},
      {kPedidoEstadoRechazadoMarketplace, "CONFIRMED", kPedidoEstadoRechazadoMarketplace},
      {kPedidoEstadoEnPreparacion, "DELIVERED", kPedidoEstadoEnPreparacion},
  };
  int n = 7000;
  for (const auto& c : casos) {
    // Each case gets an order of its own, from 7001 to 7010, so no state carries over from one row
    // to the next and 7999 stays free for the end.
    const QString id = QString::number(++n);
    SCOPED_TRACE((QStringLiteral("%1 sobre %2").arg(QString::fromLatin1(c.llega)).arg(c.guardado)).toStdString());
    // The wrapper stops the test if Guardar fails. Otherwise the checks would run against an order
    // that was never stored or is in the wrong state.
    ASSERT_NO_FATAL_FAILURE(Guardar(id, c.guardado));
    // The platform's copy says something else: only the state may change.
    ASSERT_TRUE(Procesar(Orden(id, QString::fromLatin1(c.llega), QStringLiteral(R"({"name":"Otro","email":"o@x"})"))));
    EXPECT_EQ(Pedido(id, QStringLiteral("iEstado")).toInt(), c.queda);
    EXPECT_EQ(Pedido(id, QStringLiteral("sNombre")), QStringLiteral("Ana Paz"));
    // Handling the order again must not add its item a second time.
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido='") + id + QStringLiteral("'")), 1);
  }
  // A new order in a state the platform does not name is not stored, and says so.
  ASSERT_TRUE(Procesar(Orden(QStringLiteral("7999"), QStringLiteral("DELIVERED"))));
  // Procesar returned true, so an unknown state is not an error: the order is passed over, leaving
  // its id in the log and no message box.
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='7999'")), 0);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("7999")));
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(IngresoPedidosYa, UnaOrdenQueFallaNoDejaNadaGuardadoYLoMuestra) {
  const QString usuario = QStringLiteral(R"({"name":"A","email":"a@example.com"})");
  // These items carry neither discount nor optionGroups. They are stored at the end of the test,
  // so both keys may be absent, unlike total.
  const QString dosItems = QStringLiteral(
      R"([{"id":1,"quantity":1,"unitPrice":10,"total":10,"product":{"name":"Uno"}},
          {"id":2,"quantity":1,"unitPrice":10,"total":10,"product":{"name":"Dos"}}])");
  // A write failing at the header, then at the second item: nothing of the order is stored.
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    mensajes.clear();
    // Write 1 is the header, 2 the first item and 3 the second. Failing at 3 is the harder case,
    // as two rows have already been written and must be undone.
    PruebasSQL::ArmarFalloEscritura(n);
    // The failure reaches the caller as an exception and is also shown, once, in a message box.
    // Both are part of what is checked here.
    EXPECT_FALSE(Procesar(Orden(QStringLiteral("8001"), QStringLiteral("PENDING"), usuario, dosItems)));
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='8001'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido='8001'")), 0);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
    // The prefix ends in a bare line feed here, whereas the web order message has a carriage
    // return before it.
    EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error procesando orden: \n"))) << mensajes[0].Texto.toStdString();
  }
  // An item without its total is a malformed order: refused whole, with the missing key named.
  mensajes.clear();
  // The first item is complete and the second is the one at fault, so the order must be refused
  // even though part of it could have been stored.
  const QString sinTotal = QStringLiteral(
      R"([{"id":1,"quantity":1,"unitPrice":10,"total":10,"product":{"name":"Uno"}},
          {"id":2,"quantity":1,"unitPrice":10,"product":{"name":"Dos"}}])");
  EXPECT_FALSE(Procesar(Orden(QStringLiteral("8002"), QStringLiteral("PENDING"), usuario, sinTotal)));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='8002'")), 0);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.contains(QStringLiteral("total"))) << mensajes[0].Texto.toStdString();
  // Stored once the write goes through.
  EXPECT_TRUE(Procesar(Orden(QStringLiteral("8001"), QStringLiteral("PENDING"), usuario, dosItems)));
  // The id that failed twice is now accepted with exactly two items, so nothing remained from the
  // attempts undone before.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido='8001'")), 2);
}

}  // namespace
