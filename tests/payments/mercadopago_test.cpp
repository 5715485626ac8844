// The Mercado Pago REST client against pagos-local's Mercado Pago routes (its demo, or answers a
// test queues), on the fixed clock: the token, QR orders, payment and merchant-order searches with
// the connection ring, coupons, refunds, transfers, stores, tills, the QR image and Point intents.
#include "tests/payments/mercadopago_prueba.h"

#include "data/globales_textos.h"
#include "platform/json.h"

#include "settings/uarchivoconfiguracion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using PruebasHttp::TMomentoFallo;

// The payment search and the transfer search both go to this path. Tests tell them apart by query
// parameters, so a queued answer goes to whichever of the two runs next.
const char kBusqueda[] = "/v1/payments/search";

using MercadoPagoCliente = EntornoMercadoPago;

// The scan takes the first approved result, not the first or the last of the list: 111 is skipped
// as rejected, 222 gives the id and 1000.5, and 333 is ignored although it is approved too.
TEST_F(MercadoPagoCliente, LaBusquedaPorReferenciaDaElPrimerPagoAprobado) {
  Encolar("GET", kBusqueda,
          Json(R"({"paging":{"total":2},"results":[{"id":111,"status":"rejected","transaction_amount":900},)"
               R"({"id":222,"status":"approved","transaction_amount":1000.5},)"
               R"({"id":333,"status":"approved","transaction_amount":7}]})"));
  tMercadoPago mp = Cliente();
  // The amount and the id start with values the queued answer cannot produce, so the checks below
  // prove that the call overwrote them.
  double importe = -1;
  QString idPago = QStringLiteral("previo");
  QString estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("REF 1&x"), importe, idPago, estado);
  EXPECT_EQ(estado, QStringLiteral("approved"));
  EXPECT_DOUBLE_EQ(importe, 1000.5);
  EXPECT_EQ(idPago, QStringLiteral("222"));
  EXPECT_EQ(mp.Payment_id, QStringLiteral("222"));
  const auto p = Peticiones("GET", kBusqueda);
  ASSERT_EQ(p.size(), 1);
  // The reference travels as one value, and the token as the query parameter.
  EXPECT_EQ(p[0].Parametro(QStringLiteral("external_reference")), QStringLiteral("REF 1&x"));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
  EXPECT_TRUE(EnLog(QStringLiteral("MP QR Get: ")));
  // The log line keeps the request's address but masks the token in it.
  EXPECT_TRUE(EnLog(QStringLiteral("access_token=***")));

  // None approved: the last status and amount, the caller's id left as it was.
  Encolar("GET", kBusqueda,
          Json(R"({"paging":{"total":2},"results":[{"id":1,"status":"rejected","transaction_amount":5},)"
               R"({"id":2,"status":"in_process","transaction_amount":6}]})"));
  // The first search left "222" here. The marker is set again to show that a search with no
  // approval does not touch the caller's id.
  idPago = QStringLiteral("previo");
  mp.BuscarPagoPorReferencia(QStringLiteral("R2"), importe, idPago, estado);
  EXPECT_EQ(estado, QStringLiteral("in_process"));
  EXPECT_DOUBLE_EQ(importe, 6);
  EXPECT_EQ(idPago, QStringLiteral("previo"));
  // The client's own copy behaves differently from the caller's id: it held "222" after the first
  // search and is emptied when nothing is approved.
  EXPECT_TRUE(mp.Payment_id.isEmpty());
}

TEST_F(MercadoPagoCliente, LaBusquedaReintentaHastaTresVecesYSinRespuestaDaLoVacio) {
  // The last argument is how many times the answer is given. Two 500s use up the first two
  // attempts and the good answer meets the third, so one more failure would have ended the search.
  Encolar("GET", kBusqueda, Json(R"({"message":"boom"})", 500), 2);
  Encolar("GET", kBusqueda,
          Json(R"({"paging":{"total":1},"results":[{"id":9,"status":"approved","transaction_amount":3}]})"));
  tMercadoPago mp = Cliente();
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  EXPECT_EQ(idPago, QStringLiteral("9"));
  EXPECT_EQ(Peticiones("GET", kBusqueda).size(), 3);

  // Forgetting the earlier requests makes the next count cover the second search alone; otherwise
  // it would be 6, not 3.
  pagos->Pagos().OlvidarPeticiones();
  Encolar("GET", kBusqueda, Json("{}", 503), 3);
  // A search without an approval leaves the caller's id alone, so the "9" found above would still
  // be here at the end if it were not cleared first.
  idPago.clear();
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  EXPECT_EQ(Peticiones("GET", kBusqueda).size(), 3);
  // Status and amount are reset even when no attempt gets a usable answer: they held "approved"
  // and 3 from the first search and end empty and 0.
  EXPECT_TRUE(estado.isEmpty());
  EXPECT_EQ(importe, 0);
  EXPECT_TRUE(idPago.isEmpty());
}

TEST_F(MercadoPagoCliente, SinDireccionDeLaApiNoSeEnviaNada) {
  EXPECT_TRUE(tMercadoPago::Configurado());
  // An address made of blanks counts as no address, so the setting is trimmed before it is tested.
  UrlApiMercadoPago = QStringLiteral("  ");
  EXPECT_FALSE(tMercadoPago::Configurado());
  tMercadoPago mp = Cliente();
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("R"), importe, idPago, estado);
  // Without an address, each operation fails in its own usual way: the order returns the "---"
  // mark and the refund returns false. Callers need no separate check for a missing setting.
  EXPECT_EQ(mp.CrearOrdenQR(QStringLiteral("R"), 12, 100, 0), QStringLiteral("---"));
  EXPECT_FALSE(mp.Reembolsar(QStringLiteral("5")));
  EXPECT_TRUE(pagos->Pagos().Peticiones().isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("MP: sin dirección de su API (UrlApiMercadoPago)")));
}

// --- Token ------------------------------------------------------------------------------------

TEST_F(MercadoPagoCliente, ConTokenGuardadoYSinClienteNoSePideNada) {
  tMercadoPago mp;
  // A client id of blanks counts as none. The call then succeeds with the stored token and user,
  // since there are no credentials to request a new one with.
  mpClient_id = QStringLiteral("   ");
  EXPECT_TRUE(mp.ObtenerAccessToken());
  EXPECT_EQ(mp.Access_token, kToken);
  EXPECT_EQ(mp.User_id, kUsuario);
  EXPECT_TRUE(pagos->Pagos().Peticiones().isEmpty());
}

TEST_F(MercadoPagoCliente, ElTokenSePideConElFormularioYVenceEnSeisHoras) {
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  tMercadoPago mp;
  mp.Client_id = kClientId;
  mp.Client_secret = kSecreto;
  // The clock is fixed, so the time read before the call is also the time of the answer. The
  // expiry can be compared exactly: 21600 s is 6 hours.
  const QDateTime antes = Ahora();
  ASSERT_TRUE(mp.ObtenerAccessToken());
  EXPECT_TRUE(mp.Access_token.startsWith(QStringLiteral("APP_USR-demo-")));
  EXPECT_EQ(mp.User_id, QStringLiteral("123456789"));
  EXPECT_EQ(VencimientoTokenMP(), antes.addSecs(21600));
  const auto p = Peticiones("POST", "/oauth/token");
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Cuerpo,
            QByteArray("grant_type=client_credentials&client_id=cliente-mp-4411&client_secret=secreto-mp-c0ffee"));
  EXPECT_EQ(p[0].Cabecera("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
  // The operation never stores the new token: its caller does.
  EXPECT_EQ(CopiaCredencialesMercadoPago().Access_token, kToken);
  // Looks through the captured log channels for the new token in clear text. A slot of the array
  // may be null, hence the test before reading its lines.
  for (const auto& c : m_canal)
    if (c)
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(mp.Access_token)) << linea.toStdString();
}

TEST_F(MercadoPagoCliente, UnTokenRechazadoOSinNombreVenceYaYOlvidaElGuardado) {
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  struct Caso {
    const char* Nombre;
    bool SinNombre;
  };
  for (const Caso& c : {Caso{"rechazado", false}, Caso{"sin nombre", true}}) {
    SCOPED_TRACE(c.Nombre);
    // The token is stored again for each case because the case before it ended by forgetting it;
    // without this the second round would pass with nothing to forget.
    AsignarTokenMercadoPago(kToken, kUsuario);
    pagos->Pagos().OlvidarPeticiones();
    PruebasHttp::DesarmarFallosPeticion();
    // This failure happens before anything is sent, so the gateway sees no request. That is why
    // the final check counts provoked failures in this case and received requests in the other.
    if (c.SinNombre)
      PruebasHttp::ArmarFalloPeticion("POST", "/mercadopago/oauth/token", 1, TTipoFallo::NombreNoResuelto,
                                      TMomentoFallo::AntesDeEnviar, 0);
    else Encolar("POST", "/oauth/token", Json(R"({"error":"invalid_client","status":400})", 400));
    // Moving the clock by a minute separates the moment of the refusal from the moment the token
    // was stored, so the expiry below must have been written by the refusal.
    reloj->Avanzar(60000);
    tMercadoPago mp;
    mp.Client_id = kClientId;
    mp.Client_secret = QStringLiteral("otro");
    EXPECT_FALSE(mp.ObtenerAccessToken());
    EXPECT_TRUE(mp.Access_token.isEmpty());
    // An expiry equal to the present moment marks the token as already due, so whoever looks at
    // the expiry sees that a new one is needed.
    EXPECT_EQ(VencimientoTokenMP(), Ahora());
    EXPECT_TRUE(CopiaCredencialesMercadoPago().Access_token.isEmpty());
    // Forgetting clears the token alone; the user id stays stored with its old value.
    EXPECT_EQ(CopiaCredencialesMercadoPago().User_id, kUsuario);
    // A refusal is an answer: not asked again. An unresolved name is tried three times.
    EXPECT_EQ(c.SinNombre ? PruebasHttp::FallosProvocados() : int(Peticiones("POST", "/oauth/token").size()),
              c.SinNombre ? 3 : 1);
  }
}

// --- QR orders --------------------------------------------------------------------------------

const char kOrdenes[] = "/instore/qr/seller/collectors/[^/]+/stores/[^/]+/pos/[^/]+/orders";

TEST_F(MercadoPagoCliente, LaOrdenQRLlevaImportesConCuatroDecimalesEnCualquierIdioma) {
  const QLocale previo;
  // This locale writes decimals with a comma. An amount formatted through the default locale would
  // come out as 1000,0000 and break the JSON body, so the client has to format independently of
  // it.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  tMercadoPago mp = Cliente();
  const QString sinCashOut = mp.CrearOrdenQR(QStringLiteral("REF-A"), 12, 1000, 0);
  const QString conCashOut = mp.CrearOrdenQR(QStringLiteral("REF-B"), 12, 1000, 500);
  const QString medio = mp.CrearOrdenQR(QStringLiteral("REF-C"), 12, 1234.5, 0);
  // The default locale belongs to the whole process. It is restored before the checks because a
  // failed ASSERT leaves the test at once and would pass the Argentine locale on to later tests.
  QLocale::setDefault(previo);
  EXPECT_TRUE(OrdenQRCreada(sinCashOut));
  EXPECT_TRUE(OrdenQRCreada(conCashOut));
  EXPECT_TRUE(OrdenQRCreada(medio));
  const auto p = Peticiones("PUT", kOrdenes);
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/instore/qr/seller/collectors/123456789/stores/suc3/pos/pv12/orders"));
  EXPECT_EQ(p[0].Cabecera("Authorization"), "Bearer " + kToken.toUtf8());
  EXPECT_EQ(p[0].Cabecera("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(p[0].Cuerpo,
            QByteArray(R"({"external_reference":"REF-A","total_amount":1000.0000,"title":"COMPRA EN Kiosco Sur SA",)"
                       R"("description":"COMPRA EN Kiosco Sur SA","items":[{"title":"COMPRA EN Kiosco Sur SA",)"
                       R"("currency_id":"ARS","unit_measure":"unit","unit_price":1000.0000,"quantity":1,)"
                       R"("total_amount":1000.0000}]})"));
  // The cash withdrawal is added to the order's total but not to the item: 1000 of purchase plus
  // 500 of cash gives 1500.0000, while the item keeps 1000.0000 and cash_out carries the 500.0000.
  EXPECT_TRUE(p[1].Cuerpo.contains(R"("total_amount":1500.0000,)"));
  EXPECT_TRUE(p[1].Cuerpo.contains(R"("unit_price":1000.0000,"quantity":1,"total_amount":1000.0000})"));
  EXPECT_TRUE(p[1].Cuerpo.endsWith(R"(],"cash_out":{"amount":500.0000}})"));
  EXPECT_TRUE(p[2].Cuerpo.contains(R"("unit_price":1234.5000,)"));
}

TEST_F(MercadoPagoCliente, OrdenQRCreadaSoloParaUnIdVerdadero) {
  // These are values that mean no order, "---" being what CrearOrdenQR returns when it fails.
  // Testing the id for emptiness would therefore not be enough.
  for (const char* id : {"", "---", "-1", "  "}) EXPECT_FALSE(OrdenQRCreada(QString::fromLatin1(id))) << id;
  EXPECT_TRUE(OrdenQRCreada(QStringLiteral("10000000001")));
}

TEST_F(MercadoPagoCliente, UnaRespuestaPerdidaDeLaOrdenQRNoHacePagarDosVeces) {
  // The gateway handles the first PUT and its answer is dropped. The client cannot tell this from
  // a request that never arrived, so it repeats the PUT to the same till.
  pagos->Pagos().PerderRespuesta(kProveedor, "PUT", kOrdenes, 1);
  tMercadoPago mp = Cliente();
  const QString id = mp.CrearOrdenQR(QStringLiteral("REF-PERDIDA"), 12, 800, 0);
  ASSERT_TRUE(OrdenQRCreada(id));
  const auto p = Peticiones("PUT", kOrdenes);
  ASSERT_EQ(p.size(), 2);
  EXPECT_TRUE(p[0].Perdida);
  // The till keeps one order: the repeated PUT found it, and the customer pays it once.
  reloj->Avanzar(5000);
  // The order list is asked for directly, without tMercadoPago, to see what the gateway really
  // holds: one order for the reference, with the same id that the client returned.
  TPeticionHttp consulta;
  consulta.Url = UrlApiMercadoPago + QStringLiteral("/merchant_orders?external_reference=REF-PERDIDA");
  consulta.Cabeceras = {{"Authorization", "Bearer " + kToken.toUtf8()}};
  const TRespuestaHttp r = THttpCliente().Get(consulta);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("total")), 1);
  EXPECT_EQ(JsonTexto(doc["elements"][0], QStringLiteral("id")), id);
}

TEST_F(MercadoPagoCliente, SinRespuestaEnLosTresIntentosLaOrdenNoExiste) {
  // The failure comes after the gateway has answered, and the closing 0 keeps it active for as
  // many attempts as are made. The gateway therefore records three requests although the client
  // receives no answer.
  PruebasHttp::ArmarFalloPeticion("PUT", "/mercadopago/instore/.*", 1, TTipoFallo::Conexion,
                                  TMomentoFallo::TrasLaRespuesta, 0);
  tMercadoPago mp = Cliente();
  const QString id = mp.CrearOrdenQR(QStringLiteral("REF-X"), 12, 100, 0);
  EXPECT_EQ(id, QStringLiteral("---"));
  EXPECT_FALSE(OrdenQRCreada(id));
  EXPECT_EQ(Peticiones("PUT", kOrdenes).size(), 3);
}

TEST_F(MercadoPagoCliente, BorrarLaOrdenDeLaCajaLaDejaSinPagar) {
  tMercadoPago mp = Cliente();
  ASSERT_TRUE(OrdenQRCreada(mp.CrearOrdenQR(QStringLiteral("REF-BORRAR"), 12, 300, 0)));
  EXPECT_EQ(mp.BorrarOrdenQR(12), QStringLiteral("deleted"));
  const auto p = Peticiones("DELETE");
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/mpmobile/instore/qr/123456789/pv12"));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
  EXPECT_TRUE(EnLog(QStringLiteral("MP Post: ")));
  // PagoAprobado finds a demo order approved after 5 s. Waiting 10 s here shows that the deleted
  // order is really off the till, since one still there would have been paid by now.
  reloj->Avanzar(10000);
  double pagado = 0;
  QString idPago;
  TResultMediosDePago resultado;
  tMercadoPago::TPaymentStatus estado;
  mp.ConsultarOrdenComercial(QStringLiteral("REF-BORRAR"), pagado, idPago, resultado, estado);
  // The merchant order outlives the deletion: it can still be looked up by reference, but it stays
  // open and has no payment.
  EXPECT_EQ(estado.Status, QStringLiteral("opened"));
  EXPECT_TRUE(idPago.isEmpty());
  // Nothing left on the till: the service's refusal, its status as the answer gives it.
  EXPECT_EQ(mp.BorrarOrdenQR(12), QStringLiteral("404"));
}

// --- Merchant orders and the ring -------------------------------------------------------------

const char kOrdenComercial[] = "/merchant_orders";
// The payment's id, 20000000042, differs from the order's id 5 and does not fit in 32 bits, whose
// unsigned limit is 4294967295. Reading the wrong field or narrowing the number would show up in
// the comparison.
const QByteArray kCerrada =
    R"({"total":1,"elements":[{"id":5,"status":"closed","status_detail":"accredited","paid_amount":1000.5,)"
    R"("payments":[{"id":20000000042,"date_approved":"2025-06-02T10:01:00.000-03:00"}]}]})";

TEST_F(MercadoPagoCliente, LaOrdenComercialCerradaDaSuPagoYAlimentaElAnillo) {
  tMercadoPago mp = Cliente();
  // The ring has five slots. -1 is a slot not used yet, 1 a good outcome and 0 a bad one.
  EXPECT_EQ(tMercadoPago::Calidad().ResultadosConexion(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
  // Answered after 6 s on the clock: a bad outcome, but its data are used.
  TRespuestaPagos lenta = Json(kCerrada);
  // The answer itself is a normal 200. The delay alone makes its outcome bad, which shows that
  // quality is judged by elapsed time as well as by errors.
  lenta.AvanceRelojMs = 6000;
  Encolar("GET", kOrdenComercial, lenta);
  double pagado = 0;
  QString idPago;
  TResultMediosDePago resultado;
  tMercadoPago::TPaymentStatus estado;
  mp.ConsultarOrdenComercial(QStringLiteral("REF-1"), pagado, idPago, resultado, estado);
  EXPECT_EQ(estado.Status, QStringLiteral("closed"));
  EXPECT_EQ(estado.StatusDetail, QStringLiteral("accredited"));
  EXPECT_DOUBLE_EQ(pagado, 1000.5);
  EXPECT_EQ(idPago, QStringLiteral("20000000042"));
  EXPECT_EQ(mp.Payment_id, idPago);
  EXPECT_EQ(resultado.Estado, QStringLiteral("closed"));
  EXPECT_DOUBLE_EQ(resultado.MontoAcreditado, 1000.5);
  EXPECT_EQ(resultado.FechaAcreditacion, QStringLiteral("2025-06-02T10:01:00.000-03:00"));
  EXPECT_EQ(tMercadoPago::Calidad().ResultadosConexion(), (std::array<int, 5>{0, -1, -1, -1, -1}));
  EXPECT_EQ(tMercadoPago::Calidad().CalidadConexion(), 0);
  // A slow answer lowers the quality but is still an answer, so there is no retry and no pause
  // before one.
  EXPECT_TRUE(reloj->Pausas().empty());
  const auto p = Peticiones("GET", kOrdenComercial);
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("external_reference")), QStringLiteral("REF-1"));
  EXPECT_EQ(p[0].Cabecera("Authorization"), "Bearer " + kToken.toUtf8());

  // A new client starts the ring again.
  tMercadoPago otro;
  // The ring is reached through a static call and is shared by the clients of the process.
  // Building a client resets it, so the 0 recorded above is gone although the first client still
  // exists.
  EXPECT_EQ(tMercadoPago::Calidad().ResultadosConexion(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(tMercadoPago::Calidad().IndiceConexion(), 0);
}

TEST_F(MercadoPagoCliente, LosFallosDeLaOrdenComercialEnElAnillo) {
  struct Caso {
    const char* Nombre;
    std::function<void()> Armar;
    std::array<int, 5> Anillo;
    // The index counts recorded outcomes, not filled slots: 1 after a 429 that is left out and a
    // good answer, 2 after a time-out and a good answer, and 3 after three unresolved names, even
    // though those mark all five slots.
    qint64 Indice;
    std::vector<int> Pausas;
  };
  const Caso casos[] = {
      // The rate limit is left out, but paused after; the next attempt answers.
      {"429",
       [this] { Encolar("GET", kOrdenComercial, Json(R"({"message":"too many"})", 429)); },
       {1, -1, -1, -1, -1},
       1,
       {1000}},
      // A read time-out is bad and paused after; the next attempt answers.
      {"lectura agotada",
       [] {
         // No count is given after the moment of failure, so it strikes once: the first attempt is
         // lost after the gateway answered, and the second gets through.
         PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/merchant_orders", 1, TTipoFallo::TiempoAgotadoLectura,
                                         TMomentoFallo::TrasLaRespuesta);
       },
       {0, 1, -1, -1, -1},
       2,
       {1000}},
      // No name on any attempt: every slot bad at once, no pause.
      {"sin nombre",
       [] {
         PruebasHttp::ArmarFalloPeticion("GET", "/mercadopago/merchant_orders", 1, TTipoFallo::NombreNoResuelto,
                                         TMomentoFallo::AntesDeEnviar, 0);
       },
       {0, 0, 0, 0, 0},
       3,
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    PruebasHttp::DesarmarFallosPeticion();
    // Cases leave answers behind: the 429 case takes one of the two closed orders and the
    // unresolved name takes none. Without this they would be served to the next case.
    pagos->Pagos().Limpiar();
    reloj->OlvidarPausas();
    tMercadoPago mp = Cliente();
    // Arming comes before the closed orders are queued, because answers leave the queue in order
    // and the 429 has to be met first.
    c.Armar();
    // Twice: an answer lost on the way back was still taken from the queue.
    Encolar("GET", kOrdenComercial, Json(kCerrada), 2);
    double pagado = 0;
    QString idPago;
    TResultMediosDePago resultado;
    tMercadoPago::TPaymentStatus estado;
    mp.ConsultarOrdenComercial(QStringLiteral("REF-1"), pagado, idPago, resultado, estado);
    EXPECT_EQ(tMercadoPago::Calidad().ResultadosConexion(), c.Anillo);
    EXPECT_EQ(tMercadoPago::Calidad().IndiceConexion(), c.Indice);
    EXPECT_EQ(reloj->Pausas(), c.Pausas);
    // An empty list of pauses identifies the unresolved name, the one case without an answer,
    // whose status stays empty. The other two recover on the second attempt and read "closed".
    EXPECT_EQ(estado.Status, c.Pausas.empty() ? QString() : QStringLiteral("closed"));
  }
}

// --- Coupons ----------------------------------------------------------------------------------

TEST_F(MercadoPagoCliente, LosDosCuponesLineaPorLinea) {
  // The coupon prints day first and keeps the hour written in the answer, 10:15:30, without
  // showing its -04:00 offset.
  const QString fecha = QStringLiteral("02/06/2025 10:15:30");
  const QString monto = FormatearImporte(1234.5);
  Encolar(
      "GET", "/v1/payments/777",
      Json(
          R"({"collector_id":1,"external_reference":"REF-T","transaction_amount":1234.5,)"
          R"("payment_method_id":"visa","payment_type_id":"credit_card","date_approved":"2025-06-02T10:15:30.000-04:00",)"
          R"("card":{"last_four_digits":"4242","cardholder":{"identification":{"type":"DNI","number":"30111222"}}},)"
          R"("authorization_code":"A1B2","statement_descriptor":"KIOSCOSUR"})"));
  // The card object is present but empty, as in a payment from an account balance. It must count
  // as no card, so the coupon takes its document and email from the payer.
  Encolar("GET", "/v1/payments/778",
          Json(R"({"collector_id":1,"external_reference":"REF-Q","transaction_amount":1234.5,)"
               R"("payment_method_id":"account_money","payment_type_id":"account_money",)"
               R"("date_approved":"2025-06-02T10:15:30.000-04:00","card":{},)"
               R"("payer":{"email":"a@b.c","identification":{"type":"CUIT","number":"20301112229"}}})"));
  Encolar("GET", "/v1/payments/779",
          Json(R"({"collector_id":1,"external_reference":"REF-N","transaction_amount":1,)"
               R"("date_approved":"2025-06-02T10:15:30.000-04:00"})"));
  tMercadoPago mp = Cliente();
  const QStringList tarjeta = {QStringLiteral("COMPRA A: KIOSCOSUR"),
                               QStringLiteral("Ref.: REF-T"),
                               QStringLiteral(" "),
                               QStringLiteral("Monto: $") + monto,
                               QStringLiteral("Fecha: ") + fecha,
                               QStringLiteral(" "),
                               QStringLiteral("           TARJETA"),
                               QStringLiteral("Tipo: credit_card / visa"),
                               QStringLiteral("Terminada en: 4242"),
                               QStringLiteral("DNI: 30111222"),
                               QStringLiteral("COD.AUTORIZACION: A1B2"),
                               QStringLiteral(" "),
                               QStringLiteral("EN EL RESUMEN DE TU TARJETA VERAS LA COMPRA "),
                               QStringLiteral("A NOMBRE \"KIOSCOSUR\""),
                               QStringLiteral(" "),
                               QStringLiteral("NUMERO DE OPERACION: 777")};
  // Lines are parted by CR LF and the last one carries it too. Join puts it only between lines, so
  // one more is added at the end.
  EXPECT_EQ(mp.ObtenerTicketPago(QStringLiteral("777")), tarjeta.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // The wallet coupon has no shop heading, card block, authorization code or statement note. The
  // payer's document keeps the label from the answer, CUIT here and DNI on the card coupon.
  const QStringList billetera = {QStringLiteral("Ref.: REF-Q"),
                                 QStringLiteral(" "),
                                 QStringLiteral("Monto: $") + monto,
                                 QStringLiteral("Fecha: ") + fecha,
                                 QStringLiteral(" "),
                                 QStringLiteral("Tipo: account_money / account_money"),
                                 QStringLiteral("CUIT: 20301112229"),
                                 QStringLiteral("eMail: a@b.c"),
                                 QStringLiteral(" "),
                                 QStringLiteral("NUMERO DE OPERACION: 778")};
  EXPECT_EQ(mp.ObtenerTicketPago(QStringLiteral("778")),
            billetera.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // Neither a card nor a payer: no coupon. A blank id asks nothing.
  EXPECT_TRUE(mp.ObtenerTicketPago(QStringLiteral("779")).isEmpty());
  EXPECT_TRUE(mp.ObtenerTicketPago(QStringLiteral("  ")).isEmpty());
  const auto p = Peticiones("GET", "/v1/payments/.*");
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
}

// The payment has a card, so the unreadable date alone empties the whole coupon instead of
// printing one with a blank date. The answer was received, so it is not asked for again.
TEST_F(MercadoPagoCliente, UnaFechaIlegibleDejaElCuponVacio) {
  Encolar("GET", "/v1/payments/780",
          Json(R"({"collector_id":1,"date_approved":"ayer","card":{"last_four_digits":"1"}})"));
  tMercadoPago mp = Cliente();
  EXPECT_TRUE(mp.ObtenerTicketPago(QStringLiteral("780")).isEmpty());
  EXPECT_EQ(Peticiones("GET", "/v1/payments/.*").size(), 1);
}

// --- Refunds ----------------------------------------------------------------------------------

// A QR payment of the demo, approved: its id.
QString PagoAprobado(EntornoMercadoPago& e, tMercadoPago& mp, TRelojProveedores& reloj, const QString& referencia) {
  (void)e;
  // An empty id tells the caller that there is no approved payment to work with, whether the order
  // was not created or the search found another status.
  if (!OrdenQRCreada(mp.CrearOrdenQR(referencia, 12, 1000, 0))) return QString();
  reloj.Avanzar(5000);
  double importe = 0;
  QString id, estado;
  mp.BuscarPagoPorReferencia(referencia, importe, id, estado);
  return estado == QLatin1String("approved") ? id : QString();
}

TEST_F(MercadoPagoCliente, ElReembolsoSeHaceUnaSolaVez) {
  tMercadoPago mp = Cliente();
  const QString id = PagoAprobado(*this, mp, *reloj, QStringLiteral("REF-R1"));
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(mp.Reembolsar(id));
  auto p = Peticiones("PUT", "/payouts/refunds/.*");
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/payouts/refunds/") + id);
  EXPECT_EQ(p[0].Cuerpo, QByteArray(R"({"status": "refunded","status_detail": "refunded"})"));
  EXPECT_EQ(p[0].Cabecera("Authorization"), "Bearer " + kToken.toUtf8());
  // The service refuses a second one: no "approved", false.
  EXPECT_FALSE(mp.Reembolsar(id));
}

TEST_F(MercadoPagoCliente, UnReembolsoHechoConSuRespuestaPerdidaNoSeRepite) {
  tMercadoPago mp = Cliente();
  const QString id = PagoAprobado(*this, mp, *reloj, QStringLiteral("REF-R2"));
  ASSERT_FALSE(id.isEmpty());
  // The refund is carried out but its answer is dropped. Unlike the QR order, whose repeated PUT
  // finds the same order, a refund that may have reached the service is not sent again.
  pagos->Pagos().PerderRespuesta(kProveedor, "PUT", "/payouts/refunds/.*", 1);
  EXPECT_FALSE(mp.Reembolsar(id));
  EXPECT_EQ(Peticiones("PUT", "/payouts/refunds/.*").size(), 1);
  // The service did refund it.
  Encolar("GET", "/v1/payments/search", Json("{}"), 0);
  double importe = 0;
  QString idPago, estado;
  mp.BuscarPagoPorReferencia(QStringLiteral("REF-R2"), importe, idPago, estado);
  // False from Reembolsar therefore does not prove that the money stayed: here the payment is
  // refunded all the same. A caller that needs to know has to look at the payment's status.
  EXPECT_EQ(estado, QStringLiteral("refunded"));

  // A request that never left is sent again.
  const QString otro = PagoAprobado(*this, mp, *reloj, QStringLiteral("REF-R3"));
  // This connection fails before sending, so the service cannot have acted on the request and
  // repeating it cannot refund twice.
  PruebasHttp::ArmarFalloPeticion("PUT", "/mercadopago/payouts/refunds/.*", 1, TTipoFallo::Conexion,
                                  TMomentoFallo::AntesDeEnviar);
  EXPECT_TRUE(mp.Reembolsar(otro));
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
}

// --- Transfers --------------------------------------------------------------------------------

TEST_F(MercadoPagoCliente, MontoAproximadoDentroDelDiezPorCiento) {
  // The margin is 10% of the candidate, not of the expected amount, and its limits are included.
  // For 1000 it is 100, so 900 and 1100 pass and 1100.01 fails, though 10% of 1100.01 would have
  // covered the difference. NaN matches nothing.
  struct Caso {
    double Candidato, Esperado;
    bool Resultado;
  };
  for (const Caso& c :
       {Caso{1000, 900, true}, Caso{1000, 1100, true}, Caso{1000, 1000, true}, Caso{1000, 1100.01, false},
        Caso{1000, 899.99, false}, Caso{0, 0, true}, Caso{1000, std::nan(""), false}})
    EXPECT_EQ(tMercadoPago::MontoAproximado(c.Candidato, c.Esperado), c.Resultado) << c.Candidato << " " << c.Esperado;
}

TEST_F(MercadoPagoCliente, UnaTransferenciaYaCobradaNuncaEsCandidata) {
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE MovCaja (id TEXT, sRefPago TEXT)"));
  // The doubled quote is SQL's way of writing one, so the stored reference is O'Brien-77, exactly
  // as the JSON below has it.
  Ejecutar(QStringLiteral("INSERT INTO MovCaja VALUES ('m1', 'O''Brien-77')"));
  const QByteArray usada = R"({"results":[{"id":1,"transaction_amount":1000,"external_reference":"O'Brien-77"}]})";
  // The first transfer is already in MovCaja and the second is free. The second's reference is
  // full of quotes, so it has to reach the lookup as a plain value: pasted into the SQL text it
  // would change the condition and seem already used.
  const QByteArray libre = R"({"results":[{"id":1,"transaction_amount":1000,"external_reference":"O'Brien-77"},)"
                           R"({"id":2,"transaction_amount":1000.00,"external_reference":"' OR ''='"}]})";
  tMercadoPago mp = Cliente();
  Encolar("GET", kBusqueda, Json(usada));
  EXPECT_EQ(mp.BuscarTransferenciaReciente(1000), QStringLiteral("-1"));
  Encolar("GET", kBusqueda, Json(libre), 2);
  // The free transfer is in this answer too, but its amount is too far off: 1100.01 differs from
  // 1000 by 100.01, above the margin of 100.
  EXPECT_EQ(mp.BuscarTransferenciaReciente(1100.01), QStringLiteral("-1"));
  // On success the service's whole answer is returned, not the matching transfer. It still
  // includes the one already used, so a caller cannot simply take the first result.
  EXPECT_EQ(mp.BuscarTransferenciaReciente(900), QString::fromUtf8(libre));
  const auto p = Peticiones("GET", kBusqueda);
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("operation_type")), QStringLiteral("money_transfer,account_fund"));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("begin_date")), QStringLiteral("NOW-3MINUTES"));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("access_token")), kToken);
  // One attempt only.
  pagos->Pagos().OlvidarPeticiones();
  Encolar("GET", kBusqueda, Json("{}", 500));
  // The payment search would try again after a 500; this one gives up and returns the same "-1" as
  // when nothing matches.
  EXPECT_EQ(mp.BuscarTransferenciaReciente(900), QStringLiteral("-1"));
  EXPECT_EQ(Peticiones("GET", kBusqueda).size(), 1);
}

TEST_F(MercadoPagoCliente, SinPoderLeerLosMovimientosNingunaTransferenciaEsCandidata) {
  AbrirBaseGlobal();  // no MovCaja table: the lookup fails
  const QByteArray libre = R"({"results":[{"id":2,"transaction_amount":1000,"external_reference":"TRF-9"}]})";
  tMercadoPago mp = Cliente();
  // Amount and reference would make this transfer a candidate. The failed lookup alone rules it
  // out: if it cannot be shown to be unused, it is treated as used, so that one transfer is not
  // credited twice.
  Encolar("GET", kBusqueda, Json(libre));
  EXPECT_EQ(mp.BuscarTransferenciaReciente(1000), QStringLiteral("-1"));
}

// --- Settings and the credentials -------------------------------------------------------------

TEST_F(MercadoPagoCliente, LasDireccionesSonDeLaInstalacionYLaUbicacionDeLaCuenta) {
  // Returns nothing for a key missing from the catalogue, which keeps a misspelt name apart from a
  // key that has no flags.
  const auto marcas = [](const char* clave) -> std::optional<unsigned> {
    for (const auto& c : CatalogoClaves())
      if (c.Nombre == QLatin1String(clave)) return c.Marcas;
    return std::nullopt;
  };
  for (const char* clave :
       {"UrlApiMercadoPago", "UrlPointMercadoPago", "MercadoPagoPlatformId", "UrlConfiguracionEmpresa"}) {
    SCOPED_TRACE(clave);
    // The ASSERT has to come before the flags are read, because dereferencing an empty optional is
    // undefined behaviour.
    ASSERT_TRUE(marcas(clave).has_value());
    EXPECT_TRUE(*marcas(clave) & kClaveInstalacion);
  }
  for (const char* clave : {"MercadoPagoCalleNumero", "MercadoPagoCalle", "MercadoPagoCiudad", "MercadoPagoProvincia",
                            "MercadoPagoLatitud", "MercadoPagoLongitud", "MercadoPagoReferencia"}) {
    SCOPED_TRACE(clave);
    ASSERT_TRUE(marcas(clave).has_value());
    EXPECT_FALSE(*marcas(clave) & kClaveInstalacion);
  }
  // With an empty default address the client counts as not configured, so an installation sends
  // nothing to the service until someone sets it.
  const TAjustes& d = AjustesPredeterminados();
  EXPECT_TRUE(d.UrlApiMercadoPago.isEmpty());
  EXPECT_TRUE(d.UrlPointMercadoPago.isEmpty());
  EXPECT_TRUE(d.MercadoPagoPlatformId.isEmpty());
  EXPECT_TRUE(d.UrlConfiguracionEmpresa.isEmpty());
}

// A worker's refused token forgets the stored one on the main thread, which it waits for.
TEST_F(MercadoPagoCliente, UnTrabajadorOlvidaElTokenEnElHiloPrincipal) {
  mpClient_id = kClientId;
  mpClient_secret = kSecreto;
  Encolar("POST", "/oauth/token", Json(R"({"error":"invalid_client"})", 400));
  // Set as the worker's last step, after the result is stored, so the loop below ends once the
  // operation has returned. The plain bool is read only after the thread has been joined.
  std::atomic<bool> hecho{false};
  // Starts as true so that the false expected at the end must come from the worker.
  bool resultado = true;
  std::unique_ptr<QThread> hilo(QThread::create([&] {
    tMercadoPago mp;
    mp.Client_id = kClientId;
    mp.Client_secret = kSecreto;
    resultado = mp.ObtenerAccessToken();
    hecho = true;
  }));
  hilo->start();
  // The limit uses real time, since the test clock stands still. Until then the loop keeps running
  // main-thread events: the worker waits for one of them, so waiting for the thread directly would
  // leave both blocked.
  const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(30);
  while (!hecho && QDateTime::currentDateTimeUtc() < limite) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  hilo->wait();
  ASSERT_TRUE(hecho);
  EXPECT_FALSE(resultado);
  EXPECT_TRUE(CopiaCredencialesMercadoPago().Access_token.isEmpty());
}
}  // namespace
