// The Mercado Pago Point Plus/Smart orders client against the loopback orders API (pagos-local's
// demo routes, or answers a test queues), on the fixed clock: the terminal list, the operating
// mode, an order created, followed, cancelled and refunded, the connection ring, lost answers,
// and the client's installation.
#include "payments/mercadopago/umercadopagopointplus.h"

#include "payments/mercadopago/uinstalarpointplus.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

namespace {

using PruebasHttp::TMomentoFallo;
using TMP = TMercadoPagoPointPlusReal;

// Distinctive text, so that when TearDown searches the captured log lines for it, a match can only
// mean that the token was written there.
const QString kToken = QStringLiteral("APP_USR-token-point-7f3e9a");
const QString kPlataforma = QStringLiteral("dev_0123456789abcdef0123456789abcdef");
// One of the two terminals the demo account lists, so the demo routes accept orders for it.
const QString kTerminal = QStringLiteral("PAX_A910__SMARTPOS1495357742");
const char kListado[] = "/terminals/v1/list";
const char kOrdenes[] = "/v1/orders";
// The order id is matched as one path segment, so a queued answer applies whatever id the client
// asks about.
const char kOrden[] = "/v1/orders/[^/]+";
const char kCancelar[] = "/v1/orders/[^/]+/cancel";
const char kReembolso[] = "/v1/orders/[^/]+/refund";

// Points the client's global settings at a local service for one test. The token, the address, the
// platform identifier, paymentIntentId and the connection ring are shared by the whole process, so
// they are set in SetUp and put back or cleared in TearDown; otherwise one test's values would
// reach the next.
class PointPlusCliente : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_urlGuardada = UrlPointMercadoPago;
    m_plataformaGuardada = MercadoPagoPlatformId;
    TMercadoPagoPointPlus::AccessToken = kToken;
    MercadoPagoPlatformId = kPlataforma;
    // Fills the five slots with 0. The ring is reached through a static call, so samples left by
    // an earlier test would still be in it.
    TMP::Calidad().Reiniciar(0);
    paymentIntentId.clear();
    // The clock comes first because the service is given a raw pointer to it.
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    // The address can be set only now, since it comes from the service just built.
    UrlPointMercadoPago = pagos->Pagos().Url(QStringLiteral("mercadopago"));
  }
  // Disarms the faults first, so one that a test left unused cannot strike a later request, then
  // checks the log while its channels still exist.
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    // The service goes before the clock, because it holds a raw pointer to it.
    pagos.reset();
    reloj.reset();
    UrlPointMercadoPago = m_urlGuardada;
    MercadoPagoPlatformId = m_plataformaGuardada;
    TMercadoPagoPointPlus::AccessToken.clear();
    TMP::Calidad().Reiniciar(0);
    paymentIntentId.clear();
    EntornoDatos::TearDown();
  }
  // Looks in all the captured channels for a line holding the fragment. Nothing empties the log
  // during a test, so text logged by an earlier step matches too; use LineasConteniendo where that
  // matters.
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }
  // Counts lines, not occurrences: a line with the fragment twice adds 1.
  int LineasConteniendo(const QString& fragmento) const {
    int n = 0;
    for (const auto& c : m_canal)
      if (c)
        for (const QString& l : c->Textos()) n += l.contains(fragmento) ? 1 : 0;
    return n;
  }
  // With both arguments left empty it gives all the requests recorded for the provider, which is
  // how tests check that nothing was sent.
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("mercadopago"), metodo, patron);
  }
  // The queued answer is given in place of the demo route's own; once the queue is used up, the
  // demo routes answer again.
  void Encolar(const QByteArray& metodo, const char* patron, const TRespuestaPagos& r, int veces = 1) {
    pagos->Pagos().Encolar(QStringLiteral("mercadopago"), metodo, QString::fromLatin1(patron), r, veces);
  }
  // An order created on the demo terminal for the amount.
  QString CrearEnDemo(double importe = 1234.5) {
    // The counter gives the orders of one test different references: REF-1, REF-2 and so on. The
    // ticket T-1 is read back later from the order.
    const TOrdenPointPlus o = TMP::CrearOrden(kTerminal, QStringLiteral("REF-") + QString::number(++m_ordenes), importe,
                                              QStringLiteral("T-1"));
    EXPECT_TRUE(o.Creada) << o.Error.toStdString();
    return o.IdOrden;
  }
  // In a slot 1 is a good sample, 0 a bad one and -1 an empty place.
  std::array<int, 5> Ranuras() const { return TMP::Calidad().ResultadosConexion(); }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;

private:
  QString m_urlGuardada, m_plataformaGuardada;
  int m_ordenes = 0;
};

// A page of n terminals whose ids are prefijo + a number counting down, with their POS ids.
QByteArray Pagina(int n, const QString& prefijo) {
  QStringList t;
  // Pagina(3, "X") gives X003, X002, X001 with POS ids 5003, 5002, 5001. The three-digit padding
  // makes text order agree with number order, and n = 0 gives an empty list.
  for (int i = 0; i < n; ++i)
    t << QStringLiteral(R"({"id":"%1%2","external_pos_id":"EXT-%1%2","pos_id":%3})")
             .arg(prefijo)
             .arg(n - i, 3, 10, QLatin1Char('0'))
             .arg(5000 + n - i);
  return (QStringLiteral(R"({"data":{"terminals":[)") + t.join(QLatin1Char(',')) + QStringLiteral("]}}")).toUtf8();
}

// The client asks for 50 at a time and stops at the first page with fewer. A total that is an
// exact multiple of 50 therefore costs one more request.
TEST_F(PointPlusCliente, LasTerminalesSePidenDeCincuentaEnCincuentaHastaUnaPaginaCorta) {
  struct Caso {
    std::vector<int> paginas;  // terminals per page, as the service gives them
    int terminales;
  };
  // 120 arrive in 50, 50 and 20; 100 need a third page that brings none.
  for (const Caso& c : {Caso{{50, 50, 20}, 120}, Caso{{50, 50, 0}, 100}}) {
    // Drops the first case's requests, so the count of 3 below belongs to the current case.
    pagos->Pagos().OlvidarPeticiones();
    int k = 0;
    // The prefix changes with the page (P0-, P1-, P2-), so no id repeats between pages.
    for (int n : c.paginas) Encolar("GET", kListado, {.Cuerpo = Pagina(n, QStringLiteral("P%1-").arg(k++))});
    QStringList ids, externos, posIds;
    TMP cliente;
    ASSERT_TRUE(cliente.ObtenerTerminales(ids, externos, posIds));
    // The extra entry is "<Ninguna>", which the client puts first: 120 terminals give 121 entries.
    EXPECT_EQ(ids.size(), 1 + c.terminales);
    EXPECT_EQ(externos.size(), ids.size());
    EXPECT_EQ(posIds.size(), ids.size());
    const QList<TPeticionPagos> p = Peticiones("GET", kListado);
    ASSERT_EQ(p.size(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p[i].Parametro(QStringLiteral("limit")), QStringLiteral("50"));
      // The offsets are 0, 50 and 100: the number of terminals already received.
      EXPECT_EQ(p[i].Parametro(QStringLiteral("offset")), QString::number(50 * i));
    }
    EXPECT_EQ(p[0].Cabecera("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(p[0].Cabecera("x-platform-id"), kPlataforma.toUtf8());
    EXPECT_EQ(p[0].Cabecera("accept"), "application/json");
    EXPECT_EQ(p[0].Cabecera("content-type"), "application/json");
  }
}

// The three lists are parallel: index i must describe the same terminal in all of them, so sorting
// by id has to move the other two values along.
TEST_F(PointPlusCliente, LasTerminalesSalenOrdenadasPorIdConSusTresValoresJuntos) {
  // B arrives before A to make the sort visible, and 11.0 checks that a POS id sent as a real
  // number comes out as "11", without decimals.
  Encolar("GET", kListado,
          {.Cuerpo = R"({"data":{"terminals":[{"id":"B","external_pos_id":"EXT-B","pos_id":22},)"
                     R"({"id":"A","external_pos_id":"EXT-A","pos_id":11.0}]}})"});
  // The old entry must disappear, since a successful call replaces the lists instead of adding to
  // them.
  QStringList ids = {QStringLiteral("vieja")}, externos, posIds;
  TMP cliente;
  ASSERT_TRUE(cliente.ObtenerTerminales(ids, externos, posIds));
  EXPECT_EQ(ids, (QStringList{"<Ninguna>", "A", "B"}));
  EXPECT_EQ(externos, (QStringList{"<Ninguna>", "EXT-A", "EXT-B"}));
  EXPECT_EQ(posIds, (QStringList{"<Ninguna>", "11", "22"}));

  // A failed page gives false, logs the error and leaves the lists as they were.
  Encolar("GET", kListado, {.Cuerpo = Pagina(50, "X")});
  // The first page is full, so the client asks for a second and meets the 401. The 50 terminals
  // already read must be dropped, not handed over as a partial list.
  Encolar("GET", kListado, {.Estado = 401, .Cuerpo = R"({"error":"unauthorized"})"});
  EXPECT_FALSE(cliente.ObtenerTerminales(ids, externos, posIds));
  EXPECT_EQ(ids.size(), 3);
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart Error: Unexpected response status code: 401"));

  // The demo account's two terminals.
  ASSERT_TRUE(cliente.ObtenerTerminales(ids, externos, posIds));
  // The queue is empty by now, so the demo route answers. NEWLAND sorts before PAX, which is why
  // 1002 comes before 1001.
  EXPECT_EQ(ids, (QStringList{"<Ninguna>", "NEWLAND_N950__N950NCB801293324", kTerminal}));
  EXPECT_EQ(posIds, (QStringList{"<Ninguna>", "1002", "1001"}));
}

// The change counts only if the answer confirms it for the terminal and mode requested; a
// successful status is not enough.
TEST_F(PointPlusCliente, CambiarModoEnviaElCuerpoCompactoYTraduceEl400) {
  TMP cliente;
  // Starts with text in it to show that a success clears the error.
  QString error = QStringLiteral("previo");
  ASSERT_TRUE(cliente.CambiarModoOperacion(kTerminal, QStringLiteral("PDV"), error));
  EXPECT_TRUE(error.isEmpty());
  QList<TPeticionPagos> p = Peticiones("PATCH", "/terminals/v1/setup");
  ASSERT_EQ(p.size(), 1);
  // Compared byte for byte, so added spaces or a different order of keys would fail here.
  EXPECT_EQ(p[0].Cuerpo,
            QByteArray(R"({"terminals":[{"id":")") + kTerminal.toUtf8() + R"(","operating_mode":"PDV"}]})");
  EXPECT_EQ(p[0].Cabecera("x-platform-id"), kPlataforma.toUtf8());

  struct Caso {
    TRespuestaPagos respuesta;
    QString error;      // the text the settings window shows
    bool cuatroLineas;  // a failed request logs its answer, status, status text and URL
  };
  // The last case is not a failed request: its answer names another terminal and another mode. The
  // call still returns false, with no text for the window and only the answer in the log.
  const Caso casos[] = {
      {{.Estado = 400, .Cuerpo = R"({"error":"bad_request","message":"already linked"})"},
       QStringLiteral("Este punto de venta ya tiene asociado otro point."),
       true},
      {{.Estado = 500, .Cuerpo = R"({"error":"internal"})"}, QString(), true},
      {{.Cuerpo = R"({"terminals":[{"id":"X","operating_mode":"STANDALONE"}]})"}, QString(), false},
  };
  // The logged address has the terminal id joined straight onto the path.
  const QString url =
      "Error al pasar a modo PDV el MP Point, url: " + UrlPointMercadoPago + "/terminals/v1/setup" + kTerminal;
  for (const Caso& c : casos) {
    // The 400 and the 500 log the same address, so finding it once would prove nothing for the
    // second case. The count before the call gives the base for the difference.
    const int urls = LineasConteniendo(url);
    Encolar("PATCH", "/terminals/v1/setup", c.respuesta);
    EXPECT_FALSE(cliente.CambiarModoOperacion(kTerminal, QStringLiteral("PDV"), error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(EnLog("Error al pasar a modo PDV el MP Point, respuesta: " + QString::fromUtf8(c.respuesta.Cuerpo)));
    // Compares presence with the flag, so the last case also requires that no status line was
    // written.
    EXPECT_EQ(EnLog("Error al pasar a modo PDV el MP Point, status code: " + QString::number(c.respuesta.Estado)),
              c.cuatroLineas);
    EXPECT_EQ(LineasConteniendo(url), urls + (c.cuatroLineas ? 1 : 0));
  }
}

TEST_F(PointPlusCliente, LaOrdenLlevaSuCuerpoIndentadoYUnaClaveNuevaPorLlamada) {
  const TOrdenPointPlus o = TMP::CrearOrden(kTerminal, QStringLiteral("a1b2c3d4-0000-4000-8000-00000000abcd"), 1234.5,
                                            QStringLiteral("a1b2c3d4-0000-4000"));
  ASSERT_TRUE(o.Creada) << o.Error.toStdString();
  // The service is new in each test, so its order numbers start again at 1.
  EXPECT_EQ(o.IdOrden, QStringLiteral("ORD00000001"));
  // A successful creation also leaves the id in the global paymentIntentId.
  EXPECT_EQ(paymentIntentId, o.IdOrden);
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Enviar Pago OK]: (paymentIntentId: ORD00000001)"));
  const QList<TPeticionPagos> p = Peticiones("POST", kOrdenes);
  ASSERT_EQ(p.size(), 1);
  // The body is fixed text with two-space indentation and CRLF line ends. The amount travels as a
  // string with two decimals: 1234.5 becomes "1234.50".
  const QByteArray esperado =
      "{\r\n"
      "  \"type\": \"point\",\r\n"
      "  \"external_reference\": \"a1b2c3d4-0000-4000-8000-00000000abcd\",\r\n"
      "  \"transactions\": {\r\n"
      "    \"payments\": [\r\n"
      "      {\r\n"
      "        \"amount\": \"1234.50\"\r\n"
      "      }\r\n"
      "    ]\r\n"
      "  },\r\n"
      "  \"config\": {\r\n"
      "    \"point\": {\r\n"
      "      \"terminal_id\": \"PAX_A910__SMARTPOS1495357742\",\r\n"
      "      \"print_on_terminal\": \"seller_ticket\",\r\n"
      "      \"ticket_number\": \"a1b2c3d4-0000-4000\"\r\n"
      "    }\r\n"
      "  },\r\n"
      "  \"integration_data\": {\r\n"
      "    \"platform_id\": \"dev_0123456789abcdef0123456789abcdef\"\r\n"
      "  }\r\n"
      "}";
  EXPECT_EQ(p[0].Cuerpo, esperado);
  EXPECT_EQ(p[0].Cabecera("x-platform-id"), kPlataforma.toUtf8());

  // Every call that acts carries a key of its own: the creation, the cancellation and the refund.
  ASSERT_TRUE(TMP::CancelarOrden(o.IdOrden));
  // Possible only because the first order was cancelled: the terminal holds one order at a time
  // and would refuse this one.
  const QString segunda = CrearEnDemo(10);
  // A refund needs a processed order, and the demo reaches that state within 4,500 ms of the
  // creation.
  reloj->Avanzar(5000);
  QString error;
  ASSERT_TRUE(TMP().Reembolsar(segunda, 10, error)) << error.toStdString();
  // Lowercase hexadecimal in groups of 8, 4, 4, 4 and 12, without braces.
  const QRegularExpression guid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  QSet<QByteArray> claves;
  const QList<TPeticionPagos> posts = Peticiones("POST");
  // Two creations, one cancellation and one refund.
  ASSERT_EQ(posts.size(), 4);
  for (const TPeticionPagos& q : posts) {
    const QByteArray clave = q.Cabecera("x-idempotency-key");
    EXPECT_TRUE(guid.match(QString::fromLatin1(clave)).hasMatch()) << clave.toStdString();
    claves.insert(clave);
  }
  // The set drops duplicates, so a size of 4 means that no key was used twice.
  EXPECT_EQ(claves.size(), 4);
  // The cancellation alone goes without the platform identifier.
  for (const TPeticionPagos& q : posts) EXPECT_EQ(q.Cabecera("x-platform-id").isEmpty(), q.Ruta.endsWith("/cancel"));
}

// Covers the ways a creation ends without an order. Error carries the service's first message, and
// SinConexion is set when the host name could not be resolved.
TEST_F(PointPlusCliente, UnaOrdenRechazadaDaElPrimerMensajeYUnNombreSinResolverEsSinConexion) {
  Encolar(
      "POST", kOrdenes,
      {.Estado = 400, .Cuerpo = R"({"errors":[{"code":"invalid","message":"Monto fuera de rango"},{"message":"b"}]})"});
  TOrdenPointPlus o = TMP::CrearOrden(kTerminal, QStringLiteral("R1"), 5, QStringLiteral("T"));
  EXPECT_FALSE(o.Creada);
  EXPECT_EQ(o.Error, QStringLiteral("Monto fuera de rango"));
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Enviar Pago Error]: Monto fuera de rango)"));
  // SetUp left it empty and a refused order must not fill it, or later steps would follow an order
  // that does not exist.
  EXPECT_TRUE(paymentIntentId.isEmpty());

  // Accepted without an id, or not JSON: nothing to follow, so not created.
  Encolar("POST", kOrdenes, {.Estado = 201, .Cuerpo = R"({"status":"created"})"});
  EXPECT_FALSE(TMP::CrearOrden(kTerminal, QStringLiteral("R2"), 5, QStringLiteral("T")).Creada);
  Encolar("POST", kOrdenes, {.Estado = 502, .Cuerpo = "<html>Bad gateway</html>"});
  EXPECT_FALSE(TMP::CrearOrden(kTerminal, QStringLiteral("R3"), 5, QStringLiteral("T")).Creada);

  // The fault strikes before anything is sent, so the service records no request for R4.
  PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  o = TMP::CrearOrden(kTerminal, QStringLiteral("R4"), 5, QStringLiteral("T"));
  EXPECT_FALSE(o.Creada);
  EXPECT_TRUE(o.SinConexion);
  // R1, R2 and R3 only.
  EXPECT_EQ(Peticiones("POST").size(), 3);
}

// After a lost answer the client cannot know whether the order exists, so it reports a failure and
// does not resend. The order may still be live on the terminal, as the second attempt shows.
TEST_F(PointPlusCliente, UnaOrdenSinRespuestaNoSeReenviaYLaSiguienteEncuentraElTerminalOcupado) {
  // The service creates the order and the answer is lost: false, one POST.
  pagos->Pagos().PerderRespuesta(QStringLiteral("mercadopago"), "POST", QString::fromLatin1(kOrdenes));
  const TOrdenPointPlus perdida = TMP::CrearOrden(kTerminal, QStringLiteral("REF-A"), 100, QStringLiteral("T"));
  EXPECT_FALSE(perdida.Creada);
  // The request did leave, so this is not reported as being without connection, unlike an
  // unresolved name.
  EXPECT_FALSE(perdida.SinConexion);
  EXPECT_FALSE(perdida.Error.isEmpty());
  // The client may return before the service has finished recording, so the count waits for the
  // first request.
  ASSERT_TRUE(pagos->Pagos().EsperarPeticiones(1, 5000, "mercadopago", "POST", kOrdenes));
  EXPECT_EQ(Peticiones("POST", kOrdenes).size(), 1);

  // The cashier's retry: a new reference and a new key, and the terminal still holds the order.
  const TOrdenPointPlus reintento = TMP::CrearOrden(kTerminal, QStringLiteral("REF-B"), 100, QStringLiteral("T"));
  EXPECT_FALSE(reintento.Creada);
  EXPECT_EQ(reintento.Error, QStringLiteral("El terminal ya tiene una orden en curso"));
  const QList<TPeticionPagos> p = Peticiones("POST", kOrdenes);
  ASSERT_EQ(p.size(), 2);
  // With the same key the service would have repeated its first answer instead of refusing.
  EXPECT_NE(p[0].Cabecera("x-idempotency-key"), p[1].Cabecera("x-idempotency-key"));
}

// Checks the local service itself, going through THttpCliente and not the Point client, because
// the tests on lost answers rely on how it treats keys and busy terminals.
TEST_F(PointPlusCliente, ElFalsoRepiteLaRespuestaDeUnaClaveYaVista) {
  // What a client that did resend under the same key would meet: the same order, no second one.
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = UrlPointMercadoPago + "/v1/orders";
  p.Cabeceras = {{"Authorization", "Bearer x"}, {"X-Idempotency-Key", "clave-1"}};
  p.Cuerpo = R"({"type":"point","transactions":{"payments":[{"amount":"5.00"}]},"config":{"point":{"terminal_id":")" +
             kTerminal.toUtf8() + R"("}}})";
  const TRespuestaHttp a = THttpCliente().Enviar(p);
  const TRespuestaHttp b = THttpCliente().Enviar(p);
  EXPECT_EQ(a.Codigo, 201);
  // Equal bodies include the order id, so the second request created nothing.
  EXPECT_EQ(a.Cuerpo, b.Cuerpo);
  // Index 1 is the X-Idempotency-Key header. With a new key the same body counts as a new order.
  p.Cabeceras[1].second = "clave-2";
  EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 409);  // the terminal is busy with the first
}

// Follows one order with both queries. ConsultarEstadoOrden gives the service's state in capitals,
// while ConsultarOrden reduces it to a result and also fills in the card, the amount and the
// ticket.
TEST_F(PointPlusCliente, LaOrdenDelDemoPasaDeCreadaAProcesadaYSeLeeConLaVentanaVisible) {
  const QString id = CrearEnDemo(1234.5);
  QString estado, leido;
  Currency recibido;
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_EQ(estado, QStringLiteral("CREATED"));
  EXPECT_EQ(leido, id);
  reloj->Avanzar(1500);
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_EQ(estado, QStringLiteral("AT_TERMINAL"));
  // 4,500 ms after the creation, counting the 1,500 already passed.
  reloj->Avanzar(3000);
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_EQ(estado, QStringLiteral("PROCESSED"));
  // Currency keeps four decimals in an integer: 1234.5 x 10,000 = 12,345,000.
  EXPECT_EQ(recibido.Bruto(), 12345000);
  EXPECT_FALSE(EnLog("MP POINT Get: "));  // the state query does not log its URL

  // The window gone: the order's card, state and amount are not read, its terminal and ticket are.
  TResultMediosDePago r;
  // A copy, because ConsultarOrden takes the id by reference and may replace it with the one in
  // the answer.
  QString idOrden = id;
  EXPECT_FALSE(TMP::ConsultarOrden(idOrden, recibido, r, estado, [] { return false; }));
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(recibido.Bruto(), 0);
  EXPECT_TRUE(r.Tarjeta.isEmpty());
  EXPECT_TRUE(r.Estado.isEmpty());
  EXPECT_EQ(r.Terminal, kTerminal);
  EXPECT_EQ(r.Cupon, QStringLiteral("T-1"));

  ASSERT_TRUE(TMP::ConsultarOrden(idOrden, recibido, r, estado, [] { return true; }));
  // The same order reads PROCESSED in the state query and APPROVED here; the service's own word
  // stays in r.Estado.
  EXPECT_EQ(estado, QStringLiteral("APPROVED"));
  EXPECT_EQ(idOrden, id);
  EXPECT_EQ(r.Tarjeta, QStringLiteral("Visa"));
  EXPECT_EQ(r.Cuotas, 1);
  EXPECT_EQ(r.Estado, QStringLiteral("processed"));
  EXPECT_DOUBLE_EQ(r.MontoAcreditado, 1234.5);
  EXPECT_EQ(recibido.Bruto(), 12345000);
  EXPECT_TRUE(EnLog("MP POINT Get: " + UrlPointMercadoPago + "/v1/orders/" + id));

  // Blank ids send nothing.
  const int antes = Peticiones().size();
  TMP::ConsultarEstadoOrden(QStringLiteral("  "), estado, leido, recibido);
  EXPECT_TRUE(estado.isEmpty());
  QString blanco = QStringLiteral(" ");
  EXPECT_FALSE(TMP::ConsultarOrden(blanco, recibido, r, estado));
  EXPECT_FALSE(TMP::CancelarOrden(QString()));
  EXPECT_EQ(Peticiones().size(), antes);
}

// Three states mean approved and three rejected, whatever their capitals. The card, instalments
// and amount are read in both cases.
TEST_F(PointPlusCliente, ConsultarOrdenResumeLosEstadosDelServicio) {
  struct Caso {
    const char* estado;
    const char* resumen;
    bool aprobado;
  };
  const Caso casos[] = {{"finished", "APPROVED", true},  {"PROCESSED", "APPROVED", true},
                        {"approved", "APPROVED", true},  {"failed", "RECHAZADO", false},
                        {"expired", "RECHAZADO", false}, {"canceled", "RECHAZADO", false}};
  for (const Caso& c : casos) {
    // Checks three conversions: debmaster becomes a readable card name, 3.9 instalments are cut to
    // 3, not rounded to 4, and 99.99 is held as 999900.
    Encolar(
        "GET", kOrden,
        {.Cuerpo =
             QByteArray(R"({"id":"ORD-9","status":")") + c.estado +
             R"(","transactions":{"payments":[{"amount":"99.99","payment_method":{"id":"debmaster","installments":3.9}}]}})"});
    QString id = QStringLiteral("ORD-PEDIDA"), estado;
    Currency recibido;
    TResultMediosDePago r;
    EXPECT_EQ(TMP::ConsultarOrden(id, recibido, r, estado), c.aprobado) << c.estado;
    EXPECT_EQ(estado, QString::fromLatin1(c.resumen));
    // The caller's id is replaced by the answer's only when the order is approved; after a
    // rejection it stays as it was.
    EXPECT_EQ(id, c.aprobado ? QStringLiteral("ORD-9") : QStringLiteral("ORD-PEDIDA"));
    EXPECT_EQ(r.Tarjeta, QStringLiteral("Mastercard Débito"));
    EXPECT_EQ(r.Cuotas, 3);
    EXPECT_EQ(recibido.Bruto(), 999900);
  }
  // An answer of ten characters or fewer is not read.
  Encolar("GET", kOrden, {.Cuerpo = R"({"a":"b"})"});
  // The queued body has nine characters. The old state must be cleared all the same, so the caller
  // cannot take it for a fresh one.
  QString id = QStringLiteral("X"), estado = QStringLiteral("viejo");
  Currency recibido;
  TResultMediosDePago r;
  EXPECT_FALSE(TMP::ConsultarOrden(id, recibido, r, estado));
  EXPECT_TRUE(estado.isEmpty());
}

// The ring keeps the last results of the connection in five slots. The two queries feed it
// differently: a 429 is skipped by the state query but counts as bad in the window's query.
TEST_F(PointPlusCliente, ElAnilloEmpiezaEnCeroSeReiniciaYCadaConsultaLoMueveASuManera) {
  EXPECT_EQ(Ranuras(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  TMP::ReiniciarCalidadConexion();
  EXPECT_EQ(Ranuras(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(TMP::Calidad().IndiceConexion(), 0);
  // With all the slots empty the quality is 0, not 100.
  EXPECT_EQ(TMP::Calidad().CalidadConexion(), 0);

  const QString id = QStringLiteral("ORD-1");
  QString estado, leido;
  Currency recibido;
  TResultMediosDePago r;
  // The state query: a 429 leaves no sample, but pauses.
  Encolar("GET", kOrden, {.Estado = 429, .Cuerpo = R"({"error":"too_many_requests"})"});
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(TMP::Calidad().IndiceConexion(), 0);
  // The pause is read from the test clock, which records the lengths requested.
  EXPECT_EQ(reloj->Pausas(), std::vector<int>{1000});
  // A good answer, then a slow one (read, but counted bad).
  Encolar("GET", kOrden, {.Cuerpo = R"({"id":"ORD-1","status":"created"})"});
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_EQ(estado, QStringLiteral("CREATED"));
  // The service moves the test clock 5,001 ms while answering, so the client measures a slow call
  // without a real wait.
  Encolar("GET", kOrden, {.Cuerpo = R"({"id":"ORD-1","status":"at_terminal"})", .AvanceRelojMs = 5001});
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  EXPECT_EQ(estado, QStringLiteral("AT_TERMINAL"));
  EXPECT_EQ(Ranuras(), (std::array<int, 5>{1, 0, -1, -1, -1}));
  // One good sample out of two gives 50; the three empty slots are left out of the division.
  EXPECT_EQ(TMP::Calidad().CalidadConexion(), 50);
  // Below 70 the answer's body is logged.
  EXPECT_TRUE(EnLog(R"(MP POINT RESPONSE: {"id":"ORD-1","status":"at_terminal"})"));

  // The window's query: a 429 counts bad, a read time-out too, each followed by a pause.
  reloj->OlvidarPausas();
  Encolar("GET", kOrden, {.Estado = 429, .Cuerpo = "{}"});
  // The assignment inside the call resets the id and passes leido itself, since the parameter is a
  // reference that needs a variable.
  EXPECT_FALSE(TMP::ConsultarOrden(leido = id, recibido, r, estado));
  // The service answers, but the client sees a read time-out.
  PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/v1/orders/.*", 1, TTipoFallo::TiempoAgotadoLectura,
                                  TMomentoFallo::TrasLaRespuesta);
  EXPECT_FALSE(TMP::ConsultarOrden(leido = id, recibido, r, estado));
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(Ranuras(), (std::array<int, 5>{1, 0, 0, 0, -1}));
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000}));

  // The host name not resolved: every slot bad, no pause.
  reloj->OlvidarPausas();
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  TMP::ConsultarEstadoOrden(id, estado, leido, recibido);
  // One unresolved name overwrites the whole ring, including the good sample in the first slot.
  EXPECT_EQ(Ranuras(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(reloj->Pausas().empty());
}

// A cancellation is retried, unlike a creation or a refund. It ends on success, on an order the
// service does not know, after three attempts or when ten seconds have passed.
TEST_F(PointPlusCliente, CancelarCuentaLaOrdenInexistenteYSeRindeATresIntentosODiezSegundos) {
  // The demo's order, still at the terminal.
  const QString id = CrearEnDemo();
  ASSERT_TRUE(TMP::CancelarOrden(id));
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Cancelado OK]: (paymentIntentId: " + id + ")"));
  QList<TPeticionPagos> p = Peticiones("POST", kCancelar);
  ASSERT_EQ(p.size(), 1);
  EXPECT_TRUE(p[0].Cuerpo.isEmpty());
  EXPECT_EQ(p[0].Cabecera("authorization"), "Bearer " + kToken.toUtf8());

  // An order the service no longer knows: nothing left to cancel.
  ASSERT_TRUE(TMP::CancelarOrden(QStringLiteral("ORD-NADA")));
  EXPECT_TRUE(
      EnLog("Al cancelar Mercado Pago Point Plus/Smart [Intencion de Pago no existe]: "
            "(paymentIntentId: ORD-NADA)"));

  // Refused every time: three attempts, 1,000 ms apart; a failure between them is logged.
  pagos->Pagos().OlvidarPeticiones();
  reloj->OlvidarPausas();
  Encolar("POST", kCancelar, {.Estado = 409, .Cuerpo = R"({"error":"conflict","status":409,"message":"no"})"});
  Encolar("POST", kCancelar, {.Estado = 500, .Cuerpo = R"({"message":"interno"})"});
  // The 3 selects the third matching request, so the first two attempts read the 409 and the 500.
  // The fault comes after the answer, so the service still counts that attempt.
  PruebasHttp::ArmarFalloPeticion("POST", ".*/cancel", 3, TTipoFallo::Conexion, TMomentoFallo::TrasLaRespuesta);
  EXPECT_FALSE(TMP::CancelarOrden(id));
  EXPECT_EQ(Peticiones("POST", kCancelar).size(), 3);
  // Two pauses for three attempts: none follows the last.
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000}));
  EXPECT_TRUE(
      EnLog(R"(Mercado Pago Point Plus/Smart [Cancelado ERROR]: ({"error":"conflict","status":409,"message":"no"}))"));
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Cancelado EXCEPTION]: ("));
  PruebasHttp::DesarmarFallosPeticion();

  // A slow service: no attempt starts once 10 s have passed on the clock since the first.
  pagos->Pagos().OlvidarPeticiones();
  // The first attempt ends at 4,500 ms and the pause takes the clock to 5,500; the second ends at
  // 10,000, so a third is not started. Without the time of the pause, the third would start at
  // 9,000. One queued answer stays unused.
  Encolar("POST", kCancelar, {.Estado = 500, .Cuerpo = "{}", .AvanceRelojMs = 4500}, 3);
  EXPECT_FALSE(TMP::CancelarOrden(id));
  EXPECT_EQ(Peticiones("POST", kCancelar).size(), 2);
}

// Money goes back here, so a doubtful result is reported as a failure and left to the caller; the
// client does not repeat the request by itself.
TEST_F(PointPlusCliente, ElReembolsoSeEnviaUnaVezYSoloCuentaConRefunded) {
  const QString id = CrearEnDemo(300);
  // Lets the order reach the processed state, without which the service has nothing to refund.
  reloj->Avanzar(5000);
  TMP cliente;
  QString error;

  // Refunded, the answer lost: false with the failure's text, never sent again.
  pagos->Pagos().PerderRespuesta(QStringLiteral("mercadopago"), "POST", QString::fromLatin1(kReembolso));
  EXPECT_FALSE(cliente.Reembolsar(id, 300, error));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(pagos->Pagos().EsperarPeticiones(1, 5000, "mercadopago", "POST", kReembolso));
  EXPECT_EQ(Peticiones("POST", kReembolso).size(), 1);
  // The order is refunded on the service: a second refund (a new key) is refused there.
  EXPECT_FALSE(cliente.Reembolsar(id, 300, error));
  // The text is the service's own, passed on to the caller.
  EXPECT_EQ(error, QStringLiteral("The order is refunded and cannot be refunded"));
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Reembolso ERROR]: ("));

  // An answer without the "refunded" state is no refund.
  Encolar("POST", kReembolso, {.Estado = 200, .Cuerpo = R"({"id":"ORD","status":"processed"})"});
  EXPECT_FALSE(cliente.Reembolsar(QStringLiteral("ORD"), 1, error));
  EXPECT_FALSE(error.isEmpty());
  Encolar("POST", kReembolso, {.Estado = 200, .Cuerpo = R"({"id":"ORD","status":"refunded"})"});
  EXPECT_TRUE(cliente.Reembolsar(QStringLiteral("ORD"), 1, error));
  EXPECT_TRUE(EnLog("Mercado Pago Point Plus/Smart [Reembolso OK]: (paymentId: ORD)"));
  const QList<TPeticionPagos> p = Peticiones("POST", kReembolso);
  // The lost answer, the refusal, the "processed" answer and the good refund.
  ASSERT_EQ(p.size(), 4);
  // The amount given to Reembolsar does not travel: the request has no body.
  EXPECT_TRUE(p.last().Cuerpo.isEmpty());
  EXPECT_FALSE(cliente.Reembolsar(QStringLiteral("  "), 1, error));
  EXPECT_EQ(Peticiones("POST", kReembolso).size(), 4);
}

// Without an address each operation must fail on its own, with no request sent, since callers may
// not ask Configurado first.
TEST_F(PointPlusCliente, SinDireccionNoEstaConfiguradoYNoEnviaNada) {
  // The address seen set first, so its absence is news and logged.
  ASSERT_TRUE(TMP::Configurado());
  UrlPointMercadoPago.clear();
  EXPECT_FALSE(TMP::Configurado());
  TMP cliente;
  QStringList a, b, c;
  QString error, estado, leido;
  Currency recibido;
  TResultMediosDePago r;
  EXPECT_FALSE(cliente.ObtenerTerminales(a, b, c));
  EXPECT_FALSE(cliente.CambiarModoOperacion(kTerminal, QStringLiteral("PDV"), error));
  EXPECT_FALSE(cliente.Reembolsar(QStringLiteral("ORD"), 1, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(TMP::CrearOrden(kTerminal, QStringLiteral("R"), 1, QStringLiteral("T")).Creada);
  TMP::ConsultarEstadoOrden(QStringLiteral("ORD"), estado, leido, recibido);
  // A non-blank id, so that the false below comes from the missing address and not from the check
  // for blank ids.
  leido = QStringLiteral("ORD");
  EXPECT_FALSE(TMP::ConsultarOrden(leido, recibido, r, estado));
  EXPECT_FALSE(TMP::CancelarOrden(QStringLiteral("ORD")));
  EXPECT_TRUE(Peticiones().isEmpty());
  // Configurado and the seven operations all met the missing address, yet it is logged once, when
  // it changes from set to missing.
  EXPECT_EQ(LineasConteniendo(QStringLiteral("sin dirección de su API (UrlPointMercadoPago)")), 1);
}

// InstalarPointPlus must change only its own entry in the shared set of providers. The balance
// function, set beforehand to return 7, shows that the others survive.
TEST_F(PointPlusCliente, LaInstalacionPoneElClienteYConservaLoDemas) {
  const TProveedoresPago guardados = ProveedoresPago();
  TProveedoresPago previos = guardados;
  previos.SaldoAfiliado = [](const QString&) { return 7.0; };
  InstalarProveedoresPago(previos);
  InstalarPointPlus();
  EXPECT_NE(dynamic_cast<TMercadoPagoPointPlusReal*>(ClientePointPlus().get()), nullptr);
  EXPECT_EQ(SaldoAfiliado(QStringLiteral("A")), 7.0);
  // Through the installed client, as the settings window reaches it.
  QStringList ids, externos, posIds;
  EXPECT_TRUE(ClientePointPlus()->ObtenerTerminales(ids, externos, posIds));
  // "<Ninguna>" and the demo account's two terminals.
  EXPECT_EQ(ids.size(), 3);
  // The providers are global, so the saved set goes back. The checks above are EXPECT, which do
  // not leave the test on failure, so this line is still reached.
  InstalarProveedoresPago(guardados);
}

}  // namespace
