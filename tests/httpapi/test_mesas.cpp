// The table snapshots over a real database, fetched from the real server.
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpmesas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttptokens.h"
#include "platform/json.h"
#include "tests/support/servidor_api_prueba.h"

#include <gtest/gtest.h>

namespace {

// The fixture creates the three order tables with a small set of rows that the tests rely on by
// id. Most tests fetch a snapshot from the server with the LAN pair and compare the parsed JSON
// with those rows; the last one calls the handler directly.
class Mesas : public EntornoApi {
protected:
  void SetUp() override {
    // The base must run first, because the statements below need its database open.
    EntornoApi::SetUp();
    // DeletedOn is NULL for a live row and holds a date for a soft-deleted one; PedidosItems
    // follows the same rule.
    Ejecutar(QStringLiteral("CREATE TABLE Pedidos (id TEXT, imesa INTEGER, iEstado INTEGER, idcliente TEXT, fcarga TEXT, "
                            "rtotbruto REAL, idvendedor TEXT, iTipo INTEGER, icomensales INTEGER, sobservacion TEXT, "
                            "snombre TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral("CREATE TABLE PedidosItems (id TEXT, idpedido TEXT, idnumlinea INTEGER, idproducto TEXT, "
                            "scodproducto TEXT, stipoproducto TEXT, snombre TEXT, rcantidad REAL, rpreciou REAL, rtotal REAL, "
                            "iestado INTEGER, icuenta INTEGER, idempresa TEXT, rneto REAL, rdescuentos REAL, rimpuestos REAL, "
                            "rporciva REAL, rporcdgr REAL, sconcepto TEXT, rcostou REAL, idfamilia TEXT, bimpreso TEXT, "
                            "icantidadimpreso REAL, fcarga TEXT, itag INTEGER, bEsAdicional TEXT, sIDRenglonPadre TEXT, "
                            "DeletedOn TEXT)"));
    // An option has no item id: it belongs to the item with the same idpedido and idnumlinea.
    Ejecutar(QStringLiteral("CREATE TABLE Pedidosstock (id TEXT, idpedido TEXT, idempresa TEXT, idnumlinea INTEGER, "
                            "idproducto TEXT, rcantidad REAL)"));
    // Table 2: two orders (the second soft-deleted), an item with an option, a deleted item;
    // table 5: an order without items.
    Ejecutar(QStringLiteral("INSERT INTO Pedidos VALUES ('p1', 2, 1, 'c1', '2025-06-01 10:00', 1500.5, 'v-1', 3, 4, NULL, 'Ana', NULL), "
                            "('p2', 2, 7, 'c1', '2025-06-01 11:00', 10, 'v-1', NULL, NULL, 'obs', NULL, '2025-06-02'), "
                            "('p3', 5, 1, 'c2', '2025-06-01 12:00', 0, 'v-2', NULL, NULL, NULL, NULL, NULL)"));
    // Columns not named here stay NULL. The quotes in the pizza's name check that the JSON is
    // escaped.
    Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, idproducto, snombre, rcantidad, rpreciou, rtotal, "
                            "iestado, icuenta, sconcepto, bEsAdicional, sIDRenglonPadre, DeletedOn) VALUES "
                            "('i1', 'p1', 1, 'pr1', 'Pizza \"grande\"', 2, 750.25, 1500.5, 1, 0, 'sin sal', 'F', NULL, NULL), "
                            "('i2', 'p1', 2, 'pr2', 'Agua', 1, 0, 0, 1, 0, NULL, 'T', 'i1', '2025-06-01')"));
    Ejecutar(QStringLiteral("INSERT INTO Pedidosstock VALUES ('o1', 'p1', 'e1', 1, 'op1', 1), ('o2', 'p1', 'e1', 2, 'op2', 3)"));
  }
  // GET with the shop's LAN pair, as another point of sale asks.
  TRespuestaHttp ConPar(const QString& ruta) {
    return Get(ruta + QStringLiteral("?param_idvendedor=kiosqueraml&param_codigo=9135"));
  }
  // Checks use EXPECT because gtest's ASSERT macros only work in functions that return void. A
  // failure here is reported, but the test goes on with the document returned.
  TJsonDocumento Leer(const QString& ruta) {
    const TRespuestaHttp r = ConPar(ruta);
    EXPECT_EQ(r.Codigo, 200);
    TJsonDocumento doc;
    EXPECT_TRUE(JsonParsear(r.Cuerpo, doc)) << r.Cuerpo.constData();
    return doc;
  }
};

TEST_F(Mesas, TodasLasMesasConItemsYOpcionales) {
  // A global that this route depends on: 5 takes in tables 2 and 5, and the 0 set further down
  // empties the list.
  iCantidadDeMesas = 5;
  const TJsonDocumento doc = Leer(QStringLiteral("/api/mesas-websocket"));
  const auto& pedidos = (*JsonMiembro(doc, "pedidos")).GetArray();
  ASSERT_EQ(pedidos.Size(), 3u);  // the soft-deleted order is listed too
  const TJsonValor& p1 = pedidos[0];
  EXPECT_EQ(JsonTexto(p1, QStringLiteral("id")), QStringLiteral("p1"));
  EXPECT_EQ(JsonEntero(p1, QStringLiteral("itipo")), 3);
  // The NULL observation leaves the member out instead of sending a null, so a client must test
  // for its presence.
  EXPECT_EQ(JsonMiembro(p1, "observacion"), nullptr);
  EXPECT_DOUBLE_EQ(JsonNumero(p1, QStringLiteral("rtotbruto")), 1500.5);
  QStringList nombres;
  // Collects the names in document order, so the comparison fixes both the set of members and
  // their sequence. The fcarga column goes out as "fecha".
  for (auto m = p1.MemberBegin(); m != p1.MemberEnd(); ++m) nombres << QString::fromUtf8(m->name.GetString());
  EXPECT_EQ(nombres, QStringList({"id", "imesa", "iestado", "idcliente", "fecha", "rtotbruto", "idvendedor", "itipo",
                                  "icomensales", "snombre", "items"}));
  const auto& items = (*JsonMiembro(p1, "items")).GetArray();
  ASSERT_EQ(items.Size(), 1u);  // the deleted item is left out here
  EXPECT_EQ(JsonTexto(items[0], QStringLiteral("snombre")), QStringLiteral("Pizza \"grande\""));
  EXPECT_EQ(JsonTexto(items[0], QStringLiteral("comentario")), QStringLiteral("sin sal"));
  const auto& opcionales = (*JsonMiembro(items[0], "opcionales")).GetArray();
  // Only o1 appears, since o2 hangs from the line of the deleted item.
  ASSERT_EQ(opcionales.Size(), 1u);
  EXPECT_EQ(JsonTexto(opcionales[0], QStringLiteral("idproducto")), QStringLiteral("op1"));
  EXPECT_EQ(JsonTexto(pedidos[1], QStringLiteral("observacion")), QStringLiteral("obs"));
  // An order without items still carries an empty array, not a missing member.
  EXPECT_EQ((*JsonMiembro(pedidos[2], "items")).GetArray().Size(), 0u);
  iCantidadDeMesas = 0;
  // The three orders are still in the database, so the empty list comes from the table count
  // alone.
  EXPECT_EQ(ConPar(QStringLiteral("/api/mesas-websocket")).Cuerpo, "{\"pedidos\":[]}\r\n");
}

// Table 2 has p1 and p2, and this route returns just the first. Its items differ from the full
// list: deleted ones are included and options are not.
TEST_F(Mesas, UnaMesaSuPrimerPedidoYTodosSusItems) {
  const TJsonDocumento doc = Leer(QStringLiteral("/api/mesa-websocket/2"));
  const auto& pedidos = (*JsonMiembro(doc, "pedidos")).GetArray();
  ASSERT_EQ(pedidos.Size(), 1u);
  EXPECT_EQ(JsonTexto(pedidos[0], QStringLiteral("id")), QStringLiteral("p1"));
  const auto& items = (*JsonMiembro(pedidos[0], "items")).GetArray();
  ASSERT_EQ(items.Size(), 2u);  // deleted items too
  EXPECT_EQ(JsonTexto(items[1], QStringLiteral("bEsAdicional")), QStringLiteral("T"));
  EXPECT_EQ(JsonTexto(items[1], QStringLiteral("sIDRenglonPadre")), QStringLiteral("i1"));
  EXPECT_EQ(JsonMiembro(items[0], "sIDRenglonPadre"), nullptr);
  // The option o1 exists for this item, yet this route does not send it.
  EXPECT_EQ(JsonMiembro(items[0], "opcionales"), nullptr);
  // A valid number without orders is not an error: it gives the same empty list as having no
  // tables.
  EXPECT_EQ(ConPar(QStringLiteral("/api/mesa-websocket/9")).Cuerpo, "{\"pedidos\":[]}\r\n");
  // Text, zero and negative numbers all get the same error, so a table number has to be 1 or more.
  for (const char* mala : {"/api/mesa-websocket/abc", "/api/mesa-websocket/0", "/api/mesa-websocket/-3"})
    EXPECT_EQ(QString::fromUtf8(ConPar(QString::fromLatin1(mala)).Cuerpo),
              QStringLiteral("{\"error\":\"ID de mesa inválido\"}\r\n"))
        << mala;
  EXPECT_EQ(LineasDeLog(QStringLiteral("Routing to EndpointMesaIndividualWebSocket - Mesa ID: 0")).size(), 2);  // "abc" and "0"
}

// The open orders and the customers' names go only to a caller the data routes admit; every other
// caller gets 401 and nothing of the orders, on both routes.
TEST_F(Mesas, SoloUnLlamadorAdmitidoLeeLasMesas) {
  iCantidadDeMesas = 5;
  // Two devices that differ in status, to show that being in the table is not enough: the pending
  // one gets 401.
  Ejecutar(QStringLiteral(
      "INSERT INTO whitelist (macAddress, status) VALUES ('AA:01', 'authorized'), ('AA:02', 'pending')"));
  RegistrarAuthToken(QStringLiteral("tok-mozo"), 1, 60000);
  struct Caso {
    const char* Nombre;
    const char* Consulta;
    TCabecerasHttp Cabeceras;
    int Codigo;
  };
  // Four callers to refuse and four to admit, one of each kind: LAN pair, waiter's pair, token and
  // device. Each goes through both routes, 16 requests in all.
  const Caso casos[] = {
      {"sin credencial", "", {}, 401},
      {"par LAN equivocado", "?param_idvendedor=kiosqueraml&param_codigo=0000", {}, 401},
      {"token desconocido", "", {{"Authorization", "Bearer otro"}}, 401},
      {"dispositivo pendiente", "", {{"x-device-mac", "AA:02"}}, 401},
      {"par LAN", "?param_idvendedor=kiosqueraml&param_codigo=9135", {}, 200},
      {"par de un mozo", "?param_idvendedor=v-1&param_codigo=4821", {}, 200},
      {"token de un ingreso", "", {{"Authorization", "Bearer tok-mozo"}}, 200},
      {"dispositivo autorizado", "", {{"x-device-mac", "AA:01"}}, 200},
  };
  for (const Caso& c : casos) {
    for (const char* ruta : {"/api/mesas-websocket", "/api/mesa-websocket/2"}) {
      SCOPED_TRACE(std::string(c.Nombre) + " " + ruta);
      const TRespuestaHttp r = Get(QString::fromLatin1(ruta) + QString::fromLatin1(c.Consulta), c.Cabeceras);
      EXPECT_EQ(r.Codigo, c.Codigo);
      if (c.Codigo == 401) {
        // The whole body is compared, so a refusal that also carried order data would fail.
        EXPECT_EQ(r.Cuerpo, "{\"error\": \"unauthorized\", \"message\": \"Authentication required\"}\r\n");
      } else {
        // The table number before the query string is table 2.
        EXPECT_TRUE(r.Cuerpo.startsWith("{\"pedidos\":[{\"id\":\"p1\"")) << r.Cuerpo.constData();
      }
      // Clears the count of wrong credentials after each request, so that the refused cases cannot
      // add up and block the ones that should be admitted.
      ReiniciarFallosCredencial();
    }
  }
  // Guessing the LAN code: after ten wrong codes from this address even the right one is refused
  // for a minute, as on every other checked route.
  TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
  // The codes run from 1000 to 1009, so none is the right 9135 and all ten count as failures.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(
        Get(QStringLiteral("/api/mesas-websocket?param_idvendedor=kiosqueraml&param_codigo=%1").arg(1000 + i)).Codigo,
        401);
  EXPECT_EQ(ConPar(QStringLiteral("/api/mesas-websocket")).Codigo, 401);
  // The block also holds on the other route, although the wrong codes were all sent to the first.
  EXPECT_EQ(ConPar(QStringLiteral("/api/mesa-websocket/2")).Codigo, 401);
  // Moves the fixed clock 61 seconds, just past the minute, without a real wait.
  reloj.Avanzar(61000);
  EXPECT_EQ(ConPar(QStringLiteral("/api/mesas-websocket")).Codigo, 200);
}

// Breaks the item query on purpose and checks that the handler's error text still parses as JSON.
TEST_F(Mesas, UnFalloEsJSONValidoConComillas) {
  Ejecutar(QStringLiteral("DROP TABLE PedidosItems"));
  Ejecutar(QStringLiteral("CREATE TABLE \"PedidosItems\" (\"id\" TEXT)"));  // the item statement's columns are gone
  // Must not be 0, which gives an empty list instead of an error. With 2, the table of p1 is
  // within range.
  iCantidadDeMesas = 2;
  // The handler is called directly with a connection object made here, so no request goes through
  // the server.
  TTCPHttpThrd conexion{QString()};
  TJsonDocumento doc;
  const QString r = handleMesasWebSocket(conexion);
  ASSERT_TRUE(JsonParsear(r.toUtf8(), doc)) << r.toStdString();
  EXPECT_FALSE(JsonTexto(doc, QStringLiteral("error")).isEmpty());
  // One failed call leaves exactly one error line in the log.
  EXPECT_EQ(LineasDeLog(QStringLiteral("MesasWebSocket: ERROR - ")).size(), 1);
}

}  // namespace
