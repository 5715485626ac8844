// The kitchen display routes through the real server over an encrypted database built from the
// cloud's model: the state of an order or an item, a kitchen order received whole or not at all,
// the repeat, the caller check and the hand-overs.
#include "platform/sqlbd_pruebas.h"
#include "tests/support/terminales_http_prueba.h"

namespace {

// The fixture puts one order and one item of it in the test database, both in state 4. Tests send
// requests to the server, then compare three things: the reply, the rows read back with Valor,
// Contar or FotoPedidos, and the calls recorded by Ventana.
class Kds : public EntornoTerminalesHTTP {
protected:
  void SetUp() override {
    EntornoTerminalesHTTP::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts would run on a half-built environment.
    if (HasFatalFailure()) return;
    // The fixed updatedon is a marker: a state change that also touched this column would replace
    // 2026-01-01, and the first test looks for that.
    Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, imesa, iestado, updatedon) VALUES ('ped-1', 4, 4, '2026-01-01')"));
    Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, iestado) VALUES ('it-1', 'ped-1', 1, 4)"));
  }
  // Resto is a list of JSON members without braces. It goes after the credential pair and a comma,
  // so an empty one would give invalid JSON.
  TRespuestaHttp Estado(const char* Ruta, const QByteArray& Resto, const TCabecerasHttp& Cabeceras = {}) {
    return Enviar(QStringLiteral("/api/") + QLatin1String(Ruta), "{" + kPar + "," + Resto + "}", Cabeceras);
  }
};

TEST_F(Kds, ElEstadoDeUnPedidoSeGuardaComoEnteroYSeEcoaElCuerpo) {
  struct Caso {
    const char* Nombre;
    QByteArray Resto;
    const char* Guardado;
    // True when the reply is the request body given back, false when it is the error form. Both
    // come with code 200.
    bool Eco;
  };
  // A number or a decimal text is stored, while "abc", 2.5 and a missing state leave the 4. An
  // unknown id is still echoed, though ped-1 must stay as it was.
  const Caso casos[] = {
      {"numero", "\"id\":\"ped-1\",\"iestado\":3", "3", true},
      {"texto decimal", "\"id\":\"ped-1\",\"iestado\":\"6\"", "6", true},
      {"texto", "\"id\":\"ped-1\",\"iestado\":\"abc\"", "4", false},
      {"fraccion", "\"id\":\"ped-1\",\"iestado\":2.5", "4", false},
      {"sin estado", "\"id\":\"ped-1\"", "4", false},
      {"id ajeno", "\"id\":\"nadie\",\"iestado\":1", "4", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Each case starts again from 4. Without this the 6 stored by the decimal text case would
    // still be there when the "abc" case expects 4.
    Ejecutar(QStringLiteral("UPDATE Pedidos SET iEstado = 4"));
    Ventana->Limpiar();
    const QByteArray cuerpo = "{" + kPar + "," + c.Resto + "}";
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidoskds"), cuerpo);
    EXPECT_EQ(r.Codigo, 200);
    // The echo is compared with the body after SinCodigo, not with the raw body that was sent.
    EXPECT_EQ(r.Cuerpo.trimmed(), c.Eco ? SinCodigo(cuerpo) : QByteArray("{\"error\": \"no se puede actualizar el registro local\"}"));
    EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iEstado"), QStringLiteral("id='ped-1'")), QLatin1String(c.Guardado));
    // The calls are checked in order and for each case, so the window is told even when the state
    // was refused or no row had that id.
    EXPECT_EQ(Ventana->Llamadas(),
              (QStringList{QStringLiteral("RepintarMesas"), QStringLiteral("CargarListasDelivery"), QStringLiteral("Display uhttp")}));
  }
  // Only the state changed: the row still counts as sent.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("updatedon"), QStringLiteral("id='ped-1'")), QStringLiteral("2026-01-01"));
  // Read after the loop, because LineasDeLog closes the log's channels.
  EXPECT_FALSE(LineasDeLog(QStringLiteral("KVS-ped-1: T")).isEmpty());
}

TEST_F(Kds, LosDosNombresDelItemHacenLoMismo) {
  for (const char* ruta : {"itemskds", "itemskvs"}) {
    SCOPED_TRACE(ruta);
    Ventana->Limpiar();
    const TRespuestaHttp r = Estado(ruta, QByteArray("\"id\":\"it-1\",\"iestado\":") + (ruta[4] == 'd' ? "6" : "7"));
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("iEstado"), QStringLiteral("id='it-1'")),
              QLatin1String(ruta[4] == 'd' ? "6" : "7"));
    // Both route names must give this same sequence. "Display uhttp" comes twice, once after each
    // group of repaints, so a missing or reordered call fails the comparison.
    EXPECT_EQ(Ventana->Llamadas(), (QStringList{QStringLiteral("RepintarMesas"), QStringLiteral("RepintarMesasPorPedido"),
                                                QStringLiteral("Display uhttp"), QStringLiteral("CargarListasDelivery"),
                                                QStringLiteral("Display uhttp")}));
  }
}

// One snapshot is taken before the bad requests and compared after all of them, so a write by a
// single case is enough to fail the test.
TEST_F(Kds, SinCredencialOCuerpoMaloNoSeEscribeNiSeEntrega) {
  const QString antes = FotoPedidos();
  struct Caso {
    const char* Nombre;
    const char* Ruta;
    QByteArray Cuerpo;
    int Codigo;
  };
  // The codes show the order of the checks. Broken JSON gives 400 even without a pair, so parsing
  // comes first. The array parses but cannot carry the pair, so it gives 401. With a good pair,
  // the missing id gives 400.
  const Caso casos[] = {
      {"sin par", "pedidoskds", "{\"id\":\"ped-1\",\"iestado\":1}", 401},
      {"codigo malo", "itemskds", "{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"0000\",\"id\":\"it-1\",\"iestado\":1}", 401},
      {"comanda sin par", "recibir-comanda", "{\"pedido\":{\"id\":\"k-9\"},\"items\":[]}", 401},
      {"sin id", "pedidoskds", "{" + kPar + ",\"iestado\":1}", 400},
      {"arreglo", "itemskvs", "[1]", 401},
      {"JSON roto", "pedidoskds", "{\"id\":", 400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/") + QLatin1String(c.Ruta), c.Cuerpo);
    EXPECT_EQ(r.Codigo, c.Codigo);
    EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  }
  EXPECT_EQ(FotoPedidos(), antes);
  // A bearer token admits a caller without the pair.
  RegistrarAuthToken(QStringLiteral("tok-kds"), 1, 60000);
  // Sent only after the snapshot comparison, since this request does change ped-1, from 4 to 2.
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidoskds"), "{\"id\":\"ped-1\",\"iestado\":2}",
                                  {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-kds"))});
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iEstado"), QStringLiteral("id='ped-1'")), QStringLiteral("2"));
}

// The order mixes good values with ones the server must handle: a state that is no number, an
// unknown key, an iorigen it replaces, an item without fcarga and an option without id or
// quantity. Changing a value here means changing the checks in the tests that send it.
const QByteArray kComanda =
    "{" + QByteArray("\"param_idvendedor\":\"v-1\",\"param_codigo\":\"4821\",") +
    "\"nombre_origen\":\"Barra\",\"referencia\":\"R-7\","
    "\"pedido\":{\"id\":\"k-1\",\"imesa\":\"5\",\"sobservacion\":\"Sin sal\",\"fcarga\":\"2026-03-10T10:00:00.000Z\","
    "\"iestado\":\"abc\",\"rtotbruto\":\"250.5\",\"clave_ajena\":1,\"iorigen\":3},"
    "\"items\":[{\"id\":\"ki-1\",\"idnumlinea\":1,\"idproducto\":\"p-cafe\",\"rcantidad\":2,\"snombre\":\"Café \\\"doble\\\"\","
    "\"opcionales\":[{\"idproducto\":\"x-azucar\"},{\"id\":\"ko-2\",\"idproducto\":\"x-leche\",\"rcantidad\":3}]},"
    "{\"id\":\"ki-2\",\"idnumlinea\":2,\"idproducto\":\"p-te\",\"rcantidad\":1,\"fcarga\":\"2026-03-10T09:00:00.000Z\"}]}";

// The order is sent once and its three tables are read back column by column, then the identical
// body is sent again to check the repeat.
TEST_F(Kds, UnaComandaRecibidaSeGuardaEnteraConSusValoresFijos) {
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/recibir-comanda"), kComanda);
  ASSERT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\":\"ok\",\"id\":\"k-1\"}"));
  const QString k = QStringLiteral("id='k-1'");
  // The body says 3, but the stored origin is the fixed 99.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iorigen"), k), QStringLiteral("99"));
  // The sender's nombre_origen is added to the observation in brackets, after a space.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("sobservacion"), k), QStringLiteral("Sin sal [KVS:Barra]"));
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("idempresa"), k), kEmpresa);
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("fcarga"), k), QStringLiteral("2026-03-10T10:00:00.000Z"));
  // The body has no fmodificacion, so this time is set on the server's side, while fcarga above
  // keeps the value sent.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("fmodificacion"), k), QStringLiteral("2026-03-10T12:30:00.000Z"));
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("iestado"), k), QStringLiteral("<null>"));  // "abc" left it unset
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("rtotbruto"), k), QStringLiteral("250.5"));
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("imesa"), k), QStringLiteral("5"));
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("snombre"), QStringLiteral("id='ki-1'")), QStringLiteral("Café \"doble\""));
  // Item ki-1 came without fcarga and takes the server's 12:30, while ki-2 keeps its own 09:00.
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("fcarga"), QStringLiteral("id='ki-1'")), QStringLiteral("2026-03-10T12:30:00.000Z"));
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("fcarga"), QStringLiteral("id='ki-2'")), QStringLiteral("2026-03-10T09:00:00.000Z"));
  // The items carry neither idpedido nor idempresa in the body, so both columns are filled in when
  // they are stored.
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='k-1' AND idempresa=") + QuotedStr(kEmpresa)), 2);
  // Options: a new GUID and quantity 1 when not sent, on their item's line.
  EXPECT_EQ(Contar(QStringLiteral("Pedidosstock"), QStringLiteral("idpedido='k-1' AND idnumlinea=1")), 2);
  // A GUID written without braces is 32 hex digits and 4 hyphens, 36 characters; with braces it
  // would be 38.
  EXPECT_EQ(Valor(QStringLiteral("Pedidosstock"), QStringLiteral("length(id) || '/' || rcantidad"),
                  QStringLiteral("idproducto='x-azucar'")), QStringLiteral("36/1.0"));
  EXPECT_EQ(Valor(QStringLiteral("Pedidosstock"), QStringLiteral("rcantidad"), QStringLiteral("id='ko-2'")), QStringLiteral("3.0"));
  EXPECT_EQ(Ventana->Llamadas(),
            (QStringList{QStringLiteral("RepintarMesas"), QStringLiteral("RepintarMesasPorPedido"), QStringLiteral("Display uhttp"),
                         QStringLiteral("Display uhttp")}));

  // The same order again: recognised, nothing written, no hand-over.
  const QString antes = FotoPedidos();
  // Drops the calls of the first delivery, so an empty list below proves that the repeat made
  // none.
  Ventana->Limpiar();
  const TRespuestaHttp otra = Enviar(QStringLiteral("/api/recibir-comanda"), kComanda);
  // The repeat still answers "ok" with the same id, so a sender that retries sees success; only
  // the message tells it apart.
  EXPECT_EQ(otra.Cuerpo.trimmed(), QByteArray("{\"status\":\"ok\",\"message\":\"Comanda ya existe\",\"id\":\"k-1\"}"));
  EXPECT_EQ(FotoPedidos(), antes);
  EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  // LineasDeLog closes the log's channels: read once, at the end.
  const QString log = LineasDeLog(QStringLiteral("KVS")).join(QLatin1Char('\n'));
  // The first two texts belong to storing the order and the third to the repeat. Only their
  // presence is checked, not their order.
  for (const char* linea : {"KVS: Pedido k-1 recibido de Barra", "KVS: Comanda k-1 procesada exitosamente",
                            "KVS: Comanda k-1 ya existe, ignorando duplicado"})
    EXPECT_TRUE(log.contains(QLatin1String(linea))) << linea;
}

TEST_F(Kds, ComandasIncompletasOMalasSeRespondenSinEscribir) {
  struct Caso {
    const char* Nombre;
    QByteArray Resto;
    const char* Respuesta;
  };
  // Either missing part gives the same message. An empty id and a wrong type have their own, and
  // the quotes inside the last one must reach the client escaped.
  const Caso casos[] = {
      {"sin items", "\"pedido\":{\"id\":\"k-2\"}", "{\"status\":\"error\",\"message\":\"Faltan campos requeridos\"}"},
      {"sin pedido", "\"items\":[]", "{\"status\":\"error\",\"message\":\"Faltan campos requeridos\"}"},
      {"id vacio", "\"pedido\":{\"id\":\"\"},\"items\":[]", "{\"status\":\"error\",\"message\":\"Falta ID del pedido\"}"},
      {"items no arreglo", "\"pedido\":{\"id\":\"k-2\"},\"items\":{}",
       "{\"status\":\"error\",\"message\":\"\\\"pedido\\\" debe ser un objeto e \\\"items\\\" un arreglo\"}"},
  };
  const QString antes = FotoPedidos();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/recibir-comanda"), "{" + kPar + "," + c.Resto + "}");
    // Unlike the missing credential or id above, these refusals come with code 200, so a sender
    // has to read the status member.
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray(c.Respuesta));
    EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  }
  // Compared before the k-3 order below is stored, since that one does add a row.
  EXPECT_EQ(FotoPedidos(), antes);

  // Defaults: no observation and no origin, and an empty item list stores the order alone.
  const TRespuestaHttp r =
      Enviar(QStringLiteral("/api/recibir-comanda"), "{" + kPar + ",\"pedido\":{\"id\":\"k-3\"},\"items\":[]}");
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\":\"ok\",\"id\":\"k-3\"}"));
  // With no observation the mark stands alone, without the leading space seen in "Sin sal
  // [KVS:Barra]". In SQL a NULL makes the whole concatenation NULL, so a NULL observation would
  // fail here too.
  EXPECT_EQ(Valor(QStringLiteral("Pedidos"), QStringLiteral("sobservacion || '/' || coalesce(fcarga, '')"),
                  QStringLiteral("id='k-3'")), QStringLiteral("[KVS:Desconocido]/2026-03-10T12:30:00.000Z"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='k-3'")), 0);
}

// Whatever statement fails, a kitchen order is stored whole or not at all, and a failure answers
// the error form naming what could not be stored.
TEST_F(Kds, UnaEscrituraFallidaNoDejaLaComandaAMedias) {
  // Taken once and valid for every failed pass, because each of them must leave the tables exactly
  // like this.
  const QString antes = FotoPedidos();
  bool completa = false;
  // Pass n arms the failure with n, moving it further along until the order gets through. A failed
  // pass leaves no k-1 behind, so the next one is not taken for a repeat. The limit of 40 ends the
  // loop if no pass succeeds; an order with more writes needs a higher one.
  for (int n = 1; n < 40 && !completa; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/recibir-comanda"), kComanda);
    // Disarmed right after the reply, so that a failure still pending cannot hit the statements of
    // the test itself.
    PruebasSQL::DesarmarFalloEscritura();
    const int pedidos = Contar(QStringLiteral("Pedidos"), QStringLiteral("id='k-1'"));
    const int items = Contar(QStringLiteral("PedidosItems"), QStringLiteral("idpedido='k-1'"));
    const int opciones = Contar(QStringLiteral("Pedidosstock"), QStringLiteral("idpedido='k-1'"));
    // The order row alone decides whether the pass counts as complete; the item and option counts
    // then prove that the rest came with it.
    completa = pedidos == 1;
    if (completa) {
      EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\":\"ok\",\"id\":\"k-1\"}"));
      EXPECT_EQ(items, 2);
      EXPECT_EQ(opciones, 2);
    } else {
      // The row that failed is named: the order, or an item or option by its item.
      EXPECT_TRUE(r.Cuerpo.startsWith("{\"status\":\"error\",\"message\":\"Error guardando pedido: ") ||
                  r.Cuerpo.startsWith("{\"status\":\"error\",\"message\":\"Error insertando item ki-") ||
                  r.Cuerpo.startsWith("{\"status\":\"error\",\"message\":\"Error insertando opcional del item ki-1: "))
          << r.Cuerpo.toStdString();
      // Catches leftovers the three counts are not compared for here, such as items or options
      // without their order.
      EXPECT_EQ(FotoPedidos(), antes);
    }
  }
  // Fails if the loop ran out of passes, when the success branch would never have been checked.
  EXPECT_TRUE(completa);
}

}  // namespace
