// The Payway client against the loopback gateway: its requests and bodies as sent, its reading of
// every answer, the connection ring, and that a payment or a reversal whose answer may have come
// after the gateway acted is never sent a second time.
#include "payments/payway/upayway.h"

#include "payments/core/uinstalarpagos.h"
#include "settings/uproveedorespago.h"

#include "data/fechahora.h"
#include "data/globales_eventos.h"
#include "data/globales_textos.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

using PruebasHttp::TMomentoFallo;

// The routes are patterns with [^/]+ for the payment id, and they must match the whole path: the
// last count in ContraElDemoDeLaPasarela holds only if a POST to payments/searches is not counted
// under kRutaPagos.
const char kRutaPagos[] = "/v1/paystore_terminals/terminal_payments/payments";
const char kRutaPago[] = "/v1/paystore_terminals/terminal_payments/payments/[^/]+";
const char kRutaCancelar[] = "/v1/paystore_terminals/terminal_payments/payments/[^/]+/cancellations";
const char kRutaBusqueda[] = "/v1/paystore_terminals/terminal_payments/payments/searches";
const char kRutaReversion[] = "/v1/paystore_terminals/terminal_reversals/reversals";
const char kRutaCierre[] = "/v1/paystore_terminals/terminal_settlements/settlements";
const char kSecreto[] = "secreto-del-cliente";
const char kToken[] = "token-de-prueba-xyz";

// Gives each test fixed credentials, a clock it can drive and a loopback gateway, and on the way
// out searches the captured log for secrets. A test that changes PaywayClientId or
// PaywayClientSecret would weaken that search, because TearDown builds the Basic text from the
// current client id.
class ClientePayway : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // The CUIT and the program version are globals that appear in the expected queries and bodies,
    // so they are kept here and put back in TearDown.
    m_cuit = CUITPayway;
    m_version = VersionPrograma;
    CUITPayway = QStringLiteral("20-12345678-6");
    VersionPrograma = QStringLiteral("3.4.5");
    PaywayTerminalID = QStringLiteral("T-01");
    PaywayClientId = QStringLiteral("cliente-mostrova");
    PaywayClientSecret = QString::fromLatin1(kSecreto);
    // The gateway takes a pointer to the clock, so the clock is made first and TearDown releases
    // it last.
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    // The connection ring and the access token are static state of TPayway and outlive a test.
    // Starting from an empty ring and a known token makes the percentages and Bearer headers below
    // exact, with no token request among those recorded.
    TPayway::Calidad().Reiniciar(0);
    TPayway::EstablecerAccessToken(QString::fromLatin1(kToken));
  }
  void TearDown() override {
    // A fault that was armed but not used up would hit the next test's requests, so it is removed
    // before anything else.
    PruebasHttp::DesarmarFallosPeticion();
    pagos.reset();
    reloj.reset();
    TPayway::EstablecerAccessToken(QString());
    CUITPayway = m_cuit;
    VersionPrograma = m_version;
    // No log line shows the secret, a token or the Basic credentials.
    const QByteArray basico = (PaywayClientId + ":" + QString::fromLatin1(kSecreto)).toUtf8().toBase64();
    // Base64 hides the secret from a plain text search, so the encoded credentials are looked for
    // separately. The "token-payway-" prefix covers tokens handed out by the loopback gateway,
    // while kToken covers the one planted in SetUp.
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(kSecreto)) << linea.toStdString();
        EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
        EXPECT_FALSE(linea.contains("token-payway-")) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QString::fromLatin1(basico))) << linea.toStdString();
      }
    // The base class is torn down last because the loop above still reads the channels captured
    // through it.
    EntornoDatos::TearDown();
  }

  TPagosLocal& P() { return pagos->Pagos(); }
  // Gives the requests that reached the gateway, in order. One that failed before being sent is
  // not among them, which is what lets the tests tell attempts from deliveries.
  QList<TPeticionPagos> Pedidos(const QByteArray& metodo, const QString& patron) {
    return P().Peticiones(QStringLiteral("payway"), metodo, patron);
  }
  // Queues an answer for the next request matching method and route; several are served in the
  // order queued. With nothing queued the gateway answers by its own demo behaviour, as the token
  // request of the first test shows, so a test that queues too few answers gets a demo answer and
  // not an error.
  void Encolar(const QByteArray& metodo, const char* patron, const QByteArray& cuerpo, int estado = 200) {
    P().Encolar(QStringLiteral("payway"), metodo, QString::fromLatin1(patron), {.Estado = estado, .Cuerpo = cuerpo});
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  QString m_cuit, m_version;
};

}  // namespace

TEST_F(ClientePayway, ElTokenVaConBasicDeLasCredencialesYSinBearer) {
  // SetUp planted a token, so it is emptied first: the one read back below can then only come from
  // the gateway's answer.
  TPayway::EstablecerAccessToken(QString());
  ASSERT_TRUE(TPayway::ObtenerAccessToken());
  const QString token = TPayway::PaywayAccessToken();
  EXPECT_TRUE(token.startsWith("token-payway-"));
  const auto pedidos = Pedidos("GET", "/v1/oauth/accesstoken");
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos[0].Consulta, "grant_type=client_credentials");
  EXPECT_EQ(pedidos[0].Cabecera("Authorization"),
            "Basic " + QByteArray("cliente-mostrova:secreto-del-cliente").toBase64());
  // The token request is a GET whose parameters go in the query, so it carries no content type.
  EXPECT_TRUE(pedidos[0].Cabecera("Content-Type").isEmpty());

  // The token then goes as the bearer of every other request.
  Encolar("PUT", kRutaCancelar, R"({"payment_data":{"payment_status":"UNDONE"}})");
  EXPECT_TRUE(TPayway::CancelarPago("55"));
  const auto cancelar = Pedidos("PUT", kRutaCancelar);
  ASSERT_EQ(cancelar.size(), 1);
  EXPECT_EQ(cancelar[0].Cabecera("Authorization"), "Bearer " + token.toUtf8());
  EXPECT_EQ(cancelar[0].Cabecera("Accept"), "application/json");
  EXPECT_EQ(cancelar[0].Consulta, "subnet_acquirer_id=2&cuit_cuil=20-12345678-6");
}

TEST_F(ClientePayway, ElTokenSinAccessTokenNoSeReintentaYLosFallosSiTresVeces) {
  // A readable 200 without access_token is taken as a final refusal: one request, and the token
  // planted in SetUp is emptied. Status 500 further down is treated as passing, so it is tried
  // three times and the stored token survives.
  Encolar("GET", "/v1/oauth/accesstoken", R"({"error":"invalid_client"})");
  EXPECT_FALSE(TPayway::ObtenerAccessToken());
  EXPECT_TRUE(TPayway::PaywayAccessToken().isEmpty());
  EXPECT_EQ(Pedidos("GET", "/v1/oauth/accesstoken").size(), 1);

  P().OlvidarPeticiones();
  TPayway::EstablecerAccessToken(QString::fromLatin1(kToken));
  P().Encolar("payway", "GET", "/v1/oauth/accesstoken", {.Estado = 500, .Cuerpo = "{}"}, 3);
  EXPECT_FALSE(TPayway::ObtenerAccessToken());
  EXPECT_EQ(Pedidos("GET", "/v1/oauth/accesstoken").size(), 3);
  EXPECT_EQ(TPayway::PaywayAccessToken(), kToken);  // only a name that does not resolve empties it

  // The fault is armed for three attempts, as many as the client makes. With fewer, a later
  // attempt would reach the demo gateway and come back with a valid token.
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar, 3);
  EXPECT_FALSE(TPayway::ObtenerAccessToken());
  EXPECT_TRUE(TPayway::PaywayAccessToken().isEmpty());
}

TEST_F(ClientePayway, ElCuerpoDelPagoByteAByte) {
  Encolar("POST", kRutaPagos, R"({"payment_data":{"payment_id":"9001"}})");
  EXPECT_EQ(TPayway::CrearPago("CARD", 3, 10.29), "9001");
  const auto pedidos = Pedidos("POST", kRutaPagos);
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos[0].Consulta, "cuit_cuil=20-12345678-6");
  EXPECT_EQ(pedidos[0].Cabecera("Authorization"), QByteArray("Bearer ") + kToken);
  EXPECT_EQ(pedidos[0].Cabecera("Content-Type"), "application/json");
  // The body is compared as bytes, so the order of the keys, the explicit nulls and the type of
  // each value are all fixed. Amount, instalments and acquirer travel as strings (10.29 as "1029",
  // 3 as "3"), while qr_benefit_code is a JSON boolean. The version and the terminal come from the
  // globals set in SetUp.
  EXPECT_EQ(pedidos[0].Cuerpo,
            R"({"payment_request_data":{"subnet_acquirer_id":"2","payment_amount":"1029",)"
            R"("terminal_menu_text":"Pago Mostrova","ecr_provider":"Ostrevalia","ecr_name":"Mostrova",)"
            R"("ecr_version":"3.4.5","change_amount":"0","ecr_transaction_id":null,"installments_number":"3",)"
            R"("bank_account_type":null,"payment_plan_id":null,"print_method":"MOBITEF_NON_FISCAL",)"
            R"("print_copies":"BOTH","card_brand_product":null,"terminal_operation_method":"CARD",)"
            R"("qr_benefit_code":true,"trx_receipt_notes":"nota impresa en el ticket","card_holder_id":null,)"
            R"("terminals_list":[{"terminal_id":"T-01"}]}})");

  // Amounts go out in hundredths and must be rounded, not truncated. 0.29 has no exact double, and
  // 0.29 * 100 gives 28.999999999999996, which truncation would send as "28" instead of "29".
  for (const auto& [importe, centavos] : {std::pair{1000.0, "100000"}, {0.29, "29"}, {1234.56, "123456"}}) {
    // Forgetting the earlier requests keeps index 0 and the count of one tied to the amount of
    // this pass.
    P().OlvidarPeticiones();
    Encolar("POST", kRutaPagos, R"({"payment_data":{"payment_id":1}})");
    EXPECT_EQ(TPayway::CrearPago("QR_CODE", 1, importe), "1");  // a numeric id reads as its digits
    ASSERT_EQ(Pedidos("POST", kRutaPagos).size(), 1);
    EXPECT_TRUE(Pedidos("POST", kRutaPagos)[0].Cuerpo.contains(QByteArray("\"payment_amount\":\"") + centavos + "\""))
        << importe;
  }
}

// The Decision that matters most: a payment that may have reached the gateway is not sent again.
TEST_F(ClientePayway, UnPagoQuePudoLlegarNoSeEnviaDosVeces) {
  // armar is a function and not a ready state because the loop clears the gateway and the faults
  // just before running it. The count in posts leaves out attempts that failed before sending, so
  // a refused connection followed by a good try still gives 1.
  struct TCaso {
    const char* nombre;
    std::function<void()> armar;
    int posts;  // what reached the gateway
    QString resultado;
  };
  const std::vector<TCaso> casos = {
      {"respuesta perdida", [&] { P().PerderRespuesta("payway", "POST", kRutaPagos); }, 1, "-1"},
      {"lectura agotada",
       [&] {
         // The gateway accepts this payment and answers with id "1", but the client times out
         // reading it. The expected "-1" shows that the id is lost to the caller, and the single
         // POST that the client did not try again to recover it.
         Encolar("POST", kRutaPagos, R"({"payment_data":{"payment_id":"1"}})");
         PruebasHttp::ArmarFalloPeticion("POST", ".*/payments", 1, TTipoFallo::TiempoAgotadoLectura,
                                         TMomentoFallo::TrasLaRespuesta);
       },
       1, "-1"},
      {"respuesta ilegible", [&] { Encolar("POST", kRutaPagos, "<html>proxy</html>", 502); }, 1, "-1"},
      {"sin payment_data", [&] { Encolar("POST", kRutaPagos, R"({"errors":[]})", 400); }, 1, "-1"},
      // Refused before it left: tried again, and the second try makes the payment.
      {"conexión rechazada",
       [&] {
         Encolar("POST", kRutaPagos, R"({"payment_data":{"payment_id":"2"}})");
         PruebasHttp::ArmarFalloPeticion("POST", ".*/payments", 1, TTipoFallo::Conexion, TMomentoFallo::AntesDeEnviar);
       },
       1, "2"},
      {"nombre no resuelto tres veces",
       [&] {
         // Three failures use up the three attempts. Nothing left the machine, so retrying was
         // harmless, and the gateway records no POST.
         PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar,
                                         3);
       },
       0, "-1"},
  };
  for (const TCaso& c : casos) {
    // The queue, the recorded requests and the armed faults are reset before armar, so that what
    // one case leaves over cannot change the count or the result of the next.
    SCOPED_TRACE(c.nombre);
    P().Limpiar();
    P().OlvidarPeticiones();
    PruebasHttp::DesarmarFallosPeticion();
    c.armar();
    EXPECT_EQ(TPayway::CrearPago("CARD", 1, 100), c.resultado);
    EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), c.posts);
  }
}

TEST_F(ClientePayway, LaConsultaLeeLosEstadosYLosCamposCadaUnoPorSuLado) {
  struct TCaso {
    QByteArray datos;
    bool aprobado;
    QString estado;
    QString estadoProveedor, terminal, lote, cupon;
  };
  // Batch and receipt are accepted as number or text and padded with zeros to three and four
  // digits: 7 becomes "007" and 42 becomes "0042", while "12345" is already longer and stays
  // whole. CONFIRMED and APPROVED both come out as "APPROVED", and DECLINED and ERROR as
  // "RECHAZADO"; the provider's own word is kept in r.Estado.
  const std::vector<TCaso> casos = {
      {R"({"payment_status":"PAYMENT_REQUEST"})", false, "", "PAYMENT_REQUEST", "", "", ""},
      {R"({"payment_status":"CONFIRMED","terminal_id":"T-01","batch_number":7,"transaction_receipt":42})", true,
       "APPROVED", "CONFIRMED", "T-01", "007", "0042"},
      {R"({"payment_status":"APPROVED","batch_number":"12","transaction_receipt":"12345"})", true, "APPROVED",
       "APPROVED", "", "012", "12345"},
      {R"({"payment_status":"DECLINED"})", false, "RECHAZADO", "DECLINED", "", "", ""},
      {R"({"payment_status":"ERROR"})", false, "RECHAZADO", "ERROR", "", "", ""},
      // A batch that is no integer leaves the stored one; the rest is still read.
      {R"({"payment_status":"CONFIRMED","terminal_id":"T-09","batch_number":"siete","transaction_receipt":3})", true,
       "APPROVED", "CONFIRMED", "T-09", "previo", "0003"},
      {R"({"payment_status":"CONFIRMED","batch_number":7.5,"transaction_receipt":{"n":1}})", true, "APPROVED",
       "CONFIRMED", "", "previo", "previo"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.datos.toStdString());
    Encolar("GET", kRutaPago, R"({"payment_data":)" + c.datos + "}");
    TResultMediosDePago r;
    // "previo" serves both as the value planted beforehand and as the one expected afterwards. It
    // shows that an unusable batch or receipt, such as "siete", 7.5 or an object, leaves the field
    // as it was instead of blanking it.
    if (c.lote == "previo") r.Lote = "previo";
    if (c.cupon == "previo") r.Cupon = "previo";
    // Both outputs start with values no case expects, so the checks prove that the call overwrites
    // them. The amount received comes back as zero even for an approved payment, and the state
    // comes back empty while the payment is pending.
    Currency recibido(5);
    QString estado = "x";
    EXPECT_EQ(TPayway::ConsultarPago("77", recibido, estado, r), c.aprobado);
    EXPECT_EQ(estado, c.estado);
    EXPECT_EQ(recibido, Currency());
    EXPECT_EQ(r.Estado, c.estadoProveedor);
    EXPECT_EQ(r.Terminal, c.terminal);
    EXPECT_EQ(r.Lote, c.lote);
    EXPECT_EQ(r.Cupon, c.cupon);
  }
  const auto pedidos = Pedidos("GET", kRutaPago);
  // One request per case: a state that can be read, pending or declined included, is not asked
  // again within the same call.
  ASSERT_EQ(pedidos.size(), int(casos.size()));
  EXPECT_EQ(pedidos[0].Ruta, "/v1/paystore_terminals/terminal_payments/payments/77");
  EXPECT_EQ(pedidos[0].Consulta, "subnet_acquirer_id=2&cuit_cuil=20-12345678-6");
  EXPECT_EQ(pedidos[0].Cabecera("Authorization"), QByteArray("Bearer ") + kToken);
  bool registrada = false;
  for (const auto& canal : m_canal) registrada = registrada || canal->Contiene("PAYWAY Get: ");
  EXPECT_TRUE(registrada);
}

TEST_F(ClientePayway, LaConsultaMueveElAnilloYSoloUnaRespuestaIlegibleSeRepite) {
  const QByteArray pendiente = R"({"payment_data":{"payment_status":"PAYMENT_REQUEST"}})";
  TResultMediosDePago r;
  Currency recibido;
  QString estado;
  // Pending, pending, confirmed: three good slots.
  Encolar("GET", kRutaPago, pendiente);
  Encolar("GET", kRutaPago, pendiente);
  Encolar("GET", kRutaPago, R"({"payment_data":{"payment_status":"CONFIRMED"}})");
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_TRUE(TPayway::ConsultarPago("1", recibido, estado, r));
  // The percentage is taken over five slots, and those not yet used count as not good. Three good
  // answers therefore give 3 / 5 = 60, not 100. A pending answer is as good as a confirmed one
  // here, since it measures the connection and not the payment.
  EXPECT_DOUBLE_EQ(TPayway::Calidad().CalidadConexion(), 60);
  // A 5,001 ms answer is read, and counts bad.
  P().Encolar("payway", "GET", kRutaPago,
              {.Cuerpo = R"({"payment_data":{"payment_status":"CONFIRMED"}})", .AvanceRelojMs = 5001});
  EXPECT_TRUE(TPayway::ConsultarPago("1", recibido, estado, r));
  // The slow answer fills the fourth slot as bad, so the figure is still 3 of 5. The approval it
  // carried is kept: slowness affects the quality figure, not the result, and brings no pause.
  EXPECT_DOUBLE_EQ(TPayway::Calidad().CalidadConexion(), 60);
  EXPECT_TRUE(reloj->Pausas().empty());
  // A read time-out counts bad and pauses 1,000 ms; the query is not repeated.
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::TiempoAgotadoLectura, TMomentoFallo::TrasLaRespuesta);
  Encolar("GET", kRutaPago, pendiente);
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_EQ(reloj->Pausas(), std::vector<int>{1000});
  EXPECT_DOUBLE_EQ(TPayway::Calidad().CalidadConexion(), 60);  // 3 of 5
  // A name that does not resolve drops it to 0 at once.
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  // Five bad slots in a row would be needed to reach 0 by turning the ring. This failure does it
  // in one step, from 60.
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_DOUBLE_EQ(TPayway::Calidad().CalidadConexion(), 0);
  // 429 counts bad with its pause.
  reloj->OlvidarPausas();
  // The recorded pauses were forgotten just before, so the single 1,000 ms expected below belongs
  // to this answer alone.
  Encolar("GET", kRutaPago, "{}", 429);
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_EQ(reloj->Pausas(), std::vector<int>{1000});
  // An answer that cannot be read is asked again, at most three passes in all.
  P().OlvidarPeticiones();
  // Exactly three unreadable answers are queued. A fourth pass would find the queue empty and get
  // the demo gateway's answer, and the count below would be 4.
  P().Encolar("payway", "GET", kRutaPago, {.Cuerpo = "esto no es json alguno"}, 3);
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_EQ(Pedidos("GET", kRutaPago).size(), 3);
  P().OlvidarPeticiones();
  P().Encolar("payway", "GET", kRutaPago, {.Cuerpo = "esto no es json alguno"});
  Encolar("GET", kRutaPago, R"({"payment_data":{"payment_status":"APPROVED"}})");
  // A readable answer ends the passes at once: one unreadable plus one approved make two requests,
  // and the result is that of the second.
  EXPECT_TRUE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_EQ(Pedidos("GET", kRutaPago).size(), 2);
}

TEST_F(ClientePayway, LaCancelacionSeReintentaYSoloUndoneEsDeshecho) {
  // The result depends on the state in the answer and not on the HTTP status: all four answers are
  // 200, and the two that leave the payment confirmed or still pending count as not undone.
  for (const auto& [estado, deshecho] :
       {std::pair{"UNDONE", true}, {"AUTOMATIC_UNDONE", true}, {"CONFIRMED", false}, {"PAYMENT_REQUEST", false}}) {
    Encolar("PUT", kRutaCancelar, QByteArray(R"({"payment_data":{"payment_status":")") + estado + "\"}}");
    EXPECT_EQ(TPayway::CancelarPago("5"), deshecho) << estado;
  }
  // A cancellation is tried again on any failure, a lost answer included.
  P().OlvidarPeticiones();
  P().PerderRespuesta("payway", "PUT", kRutaCancelar);
  Encolar("PUT", kRutaCancelar, "");  // the lost one takes this
  Encolar("PUT", kRutaCancelar, R"({"payment_data":{"payment_status":"UNDONE"}})");
  EXPECT_TRUE(TPayway::CancelarPago("5"));
  // Two requests reached the gateway, where a payment would have stopped at one. Cancelling the
  // same payment again cannot charge it twice, so a lost answer is no reason to stop here.
  EXPECT_EQ(Pedidos("PUT", kRutaCancelar).size(), 2);
  Encolar("PUT", kRutaCancelar, R"({"otra":1})");
  EXPECT_FALSE(TPayway::CancelarPago("5"));
}

TEST_F(ClientePayway, LosPendientesSeBuscanEnUtcPaginaAPagina) {
  // Builds one page of search results. The page size of 2.9 is fractional on purpose: the
  // following searches must ask for "2", which tells truncation from rounding.
  auto pagina = [](int total, std::initializer_list<const char*> ids) {
    QByteArray c = "{\"total_pages\":" + QByteArray::number(total) + ",\"page_size\":2.9,\"content_response\":[";
    bool primero = true;
    for (const char* id : ids) {
      if (!primero) c += ',';
      primero = false;
      c += QByteArray(R"({"payment_data":{"payment_id":")") + id + "\"}}";
    }
    return c + "]}";
  };
  // total_pages says how many pages are asked for, so the third is requested and counted although
  // it comes empty.
  Encolar("POST", kRutaBusqueda, pagina(3, {"11", "12"}));
  Encolar("POST", kRutaBusqueda, pagina(3, {"13"}));
  Encolar("POST", kRutaBusqueda, pagina(3, {}));
  // The cancellation answers are used in the order the ids are met: 11 is undone, 12 answers
  // CONFIRMED and is logged as an error, 13 is undone. The failure of 12 does not stop the run.
  Encolar("PUT", kRutaCancelar, R"({"payment_data":{"payment_status":"UNDONE"}})");
  Encolar("PUT", kRutaCancelar, R"({"payment_data":{"payment_status":"CONFIRMED"}})");
  Encolar("PUT", kRutaCancelar, R"({"payment_data":{"payment_status":"UNDONE"}})");
  const QStringList log = TPayway::CancelarPagosPendientes();
  EXPECT_EQ(log, QStringList({"Cancelado exitosamente: 11", "Error al cancelar: 12", "Cancelado exitosamente: 13", "",
                              "=== RESUMEN ===", "Páginas procesadas: 3", "Terminal utilizado: T-01"}));
  // There are 500 ms after each cancellation, failed or not, and 1,000 ms between pages. Page 0
  // gives 500, 500 and then 1000; page 1 gives 500 and then 1000; the empty last page adds
  // nothing, since no page follows it.
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{500, 500, 1000, 500, 1000}));

  const auto busquedas = Pedidos("POST", kRutaBusqueda);
  ASSERT_EQ(busquedas.size(), 3);
  // The window is now minus a day to now, in UTC: at UTC-3 a local time marked "Z" would read
  // three hours behind.
  const QDateTime inicio(QDate(2025, 6, 2), QTime(10, 0));
  // Converts before formatting, because the quoted Z is only text and would label a local hour as
  // UTC. With the machine at UTC-3, 10:00 on 2 June becomes 2025-06-02T13:00:00.000Z, and the
  // window opens at that same hour on 1 June.
  const auto utc = [](const QDateTime& d) { return d.toUTC().toString("yyyy-MM-ddTHH:mm:ss.zzzZ"); };
  const QByteArray esperado =
      R"({"filters":[{"operation":"btw","field":"payment_date","values":[")" + utc(inicio.addDays(-1)).toUtf8() +
      R"(",")" + utc(inicio).toUtf8() +
      R"("]},{"operation":"eq","field":"req_terminal_id","values":["T-01"]},)"
      R"({"operation":"eq","field":"payment_status","values":["PAYMENT_REQUEST"]}],)"
      R"("paging":{"page_size":"10","page_number":"0"},"sorting":{"sort_order":"ASC","sort_by":"payment_id"}})";
  // Only the first search is compared whole. The first page is number 0 and asks for 10 results,
  // before any answer has given a page size.
  EXPECT_EQ(busquedas[0].Cuerpo, esperado);
  EXPECT_EQ(busquedas[0].Consulta, "cuit_cuil=20-12345678-6");
  // The next pages take the answer's page size, truncated.
  EXPECT_TRUE(busquedas[1].Cuerpo.contains(R"("paging":{"page_size":"2","page_number":"1"})"));
  EXPECT_TRUE(busquedas[2].Cuerpo.contains(R"("page_number":"2")"));
  // Each cancellation was asked after its page.
  const auto todas = P().Peticiones();
  // The requests are taken without a filter, since two separate lists would not show how searches
  // and cancellations interleave. The last segment of each path is enough to tell them apart.
  QStringList orden;
  for (const auto& p : todas) orden << QString::fromLatin1(p.Metodo) + " " + p.Ruta.section('/', -1);
  EXPECT_EQ(orden, QStringList({"POST searches", "PUT cancellations", "PUT cancellations", "POST searches",
                                "PUT cancellations", "POST searches"}));
}

TEST_F(ClientePayway, UnaPaginaQueFallaTresVecesQuedaEnElLog) {
  // Three answers cover the three attempts on the page. The two pauses of 1,000 ms fall between
  // attempts and none follows the last; the run then ends, with the failed page still counted as
  // one processed.
  P().Encolar("payway", "POST", kRutaBusqueda, {.Estado = 500, .Cuerpo = "<html>"}, 3);
  const QStringList log = TPayway::CancelarPagosPendientes("T-77");
  ASSERT_EQ(log.size(), 5);
  EXPECT_TRUE(log[0].startsWith("Error en página 0: ")) << log[0].toStdString();
  // The first line is checked only by its start because the rest is the error's own text. The
  // terminal passed as argument, T-77, replaces the configured T-01 both in the summary and in the
  // search filter.
  EXPECT_EQ(log.mid(1), QStringList({"", "=== RESUMEN ===", "Páginas procesadas: 1", "Terminal utilizado: T-77"}));
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000}));
  EXPECT_TRUE(Pedidos("POST", kRutaBusqueda)[0].Cuerpo.contains(R"("values":["T-77"])"));
}

TEST_F(ClientePayway, SinTerminalNiIdNoSeEnviaNada) {
  // A terminal made of blanks counts as none, so the values are trimmed before being tested.
  PaywayTerminalID = "   ";
  EXPECT_FALSE(TPayway::PaywayConfigurado());
  EXPECT_EQ(TPayway::CancelarPagosPendientes(), QStringList{"ERROR: No se ha configurado un Terminal ID"});
  EXPECT_EQ(TPayway::Reversar("5", "", 1, "", ""), "ERROR: No se ha configurado un Terminal ID");
  EXPECT_EQ(TPayway::CierreDeLote("", true), "ERROR: No se ha configurado un Terminal ID");
  // An explicit terminal gets this call past the terminal check, which comes first, and lets the
  // check on the payment id be seen. A blank id is refused like an empty one.
  EXPECT_EQ(TPayway::Reversar(" ", "", 1, "T-01", ""), "ERROR: Payment ID requerido");
  EXPECT_TRUE(P().Peticiones().isEmpty());
  PaywayTerminalID = "T-01";
  EXPECT_TRUE(TPayway::PaywayConfigurado());
  // The terminal is back in place, so the missing CUIT alone is what makes the client not
  // configured.
  CUITPayway.clear();
  EXPECT_FALSE(TPayway::PaywayConfigurado());
}

TEST_F(ClientePayway, SinDireccionNoEstaConfiguradoYNoSeEnviaNada) {
  // The token and the other settings are still valid, so what follows depends on the address
  // alone. Each call reports the failure in its own form: false, "-1", or a text or first log line
  // starting with "ERROR: ".
  UrlApiPayway.clear();
  EXPECT_FALSE(TPayway::PaywayConfigurado());
  EXPECT_FALSE(TPayway::ObtenerAccessToken());
  EXPECT_EQ(TPayway::CrearPago("CARD", 1, 10), "-1");
  TResultMediosDePago r;
  Currency recibido;
  QString estado;
  EXPECT_FALSE(TPayway::ConsultarPago("1", recibido, estado, r));
  EXPECT_FALSE(TPayway::CancelarPago("1"));
  EXPECT_TRUE(TPayway::Reversar("1", "", 1, "", "").startsWith("ERROR: "));
  EXPECT_TRUE(TPayway::CierreDeLote("", false).startsWith("ERROR: "));
  EXPECT_TRUE(TPayway::CancelarPagosPendientes().first().startsWith("ERROR: "));
  EXPECT_TRUE(P().Peticiones().isEmpty());
  // The whole series of calls leaves a single line about the missing address, so the warning is
  // not repeated on each call.
  EXPECT_EQ(m_canal[0]->Textos().filter("sin dirección de su API (UrlApiPayway)").size(), 1);
}

TEST_F(ClientePayway, ReversionYCierreLeenErroresDatosYLoDemas) {
  struct TCaso {
    QByteArray cuerpo;
    int estado;
    QString reversion, cierre;
  };
  // Each body is given to both routes, and the successful one carries reversal_data and
  // settlements_data together to show that each call reads its own part. Of several errors only
  // the first is reported, a numeric code is read as its digits, an empty list gives a generic
  // text, and anything else comes back whole after UNKNOWN_RESPONSE.
  const std::vector<TCaso> casos = {
      {R"({"errors":[]})", 400, "ERROR: Respuesta de error desconocida", "ERROR: Respuesta de error desconocida"},
      {R"({"errors":[{"code":"X","message":"Y"},{"code":"Z","message":"W"}]})", 409, "ERROR: X - Y", "ERROR: X - Y"},
      {R"({"errors":[{"code":4012,"message":"Lote vacío"}]})", 400, "ERROR: 4012 - Lote vacío",
       "ERROR: 4012 - Lote vacío"},
      {R"({"reversal_data":{"payment_id":"R-1"},"settlements_data":{"settlement_id":"S-1"}})", 201, "OK: R-1",
       "OK: S-1"},
      {R"({"otra":"cosa"})", 200, R"(UNKNOWN_RESPONSE: {"otra":"cosa"})", R"(UNKNOWN_RESPONSE: {"otra":"cosa"})"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.cuerpo.toStdString());
    Encolar("POST", kRutaReversion, c.cuerpo, c.estado);
    Encolar("POST", kRutaCierre, c.cuerpo, c.estado);
    EXPECT_EQ(TPayway::Reversar("500", "", 2, "", ""), c.reversion);
    // The status doubles as a switch for the receipt: only the case with 409, the second, closes
    // without printing, and that is the request checked further down for print_receipt=false.
    EXPECT_EQ(TPayway::CierreDeLote("T-02", c.estado != 409), c.cierre);
  }
  const auto reversiones = Pedidos("POST", kRutaReversion);
  ASSERT_EQ(reversiones.size(), int(casos.size()));
  EXPECT_EQ(reversiones[0].Consulta, "cuit_cuil=20-12345678-6");
  // Empty arguments fall back to the default menu text and the configured terminal, and an empty
  // reference leaves ecr_transaction_id out altogether, where a payment sends it as null. The
  // number of copies is a JSON number.
  EXPECT_EQ(reversiones[0].Cuerpo,
            R"({"reversal_request_data":{"subnet_acquirer_id":"2","payment_id":"500",)"
            R"("terminal_menu_text":"Reversal Mostrova","print_copies":2,"terminals_list":[{"terminal_id":"T-01"}]}})");
  const auto cierres = Pedidos("POST", kRutaCierre);
  ASSERT_EQ(cierres.size(), int(casos.size()));
  EXPECT_EQ(cierres[0].Consulta, "subnet_acquirer_id=2&cuit_cuil=20-12345678-6&terminal_id=T-02&print_receipt=true");
  EXPECT_EQ(cierres[1].Parametro("print_receipt"), "false");
  // A batch closing carries all its data in the query, so its body must be empty.
  EXPECT_TRUE(cierres[0].Cuerpo.isEmpty());

  P().OlvidarPeticiones();
  Encolar("POST", kRutaReversion, R"({"reversal_data":{"payment_id":"R-2"}})");
  EXPECT_EQ(TPayway::Reversar("501", "Reembolso", 1, "T-05", "REF-9"), "OK: R-2");
  EXPECT_EQ(Pedidos("POST", kRutaReversion)[0].Cuerpo,
            R"({"reversal_request_data":{"subnet_acquirer_id":"2","payment_id":"501","ecr_transaction_id":"REF-9",)"
            R"("terminal_menu_text":"Reembolso","print_copies":1,"terminals_list":[{"terminal_id":"T-05"}]}})");
}

// A reversal (and a batch closing) that may have reached the gateway is not sent again either;
// one that never left is, after its pause.
TEST_F(ClientePayway, UnaReversionQuePudoLlegarNoSeRepite) {
  for (const char* ruta : {kRutaReversion, kRutaCierre}) {
    SCOPED_TRACE(ruta);
    // This compares addresses, not texts. It works because ruta takes its value from the same two
    // arrays listed in the loop.
    const bool reversion = ruta == kRutaReversion;
    const auto enviar = [&] {
      return reversion ? TPayway::Reversar("9", "", 1, "", "") : TPayway::CierreDeLote("", true);
    };
    P().Limpiar();
    P().OlvidarPeticiones();
    reloj->OlvidarPausas();
    P().PerderRespuesta("payway", "POST", ruta);
    const QString perdida = enviar();
    EXPECT_TRUE(perdida.startsWith("ERROR: ")) << perdida.toStdString();
    // The gateway got the request and only the answer was lost, so there is one delivery, no pause
    // and an error for the caller, who cannot know whether the operation was done.
    EXPECT_EQ(Pedidos("POST", ruta).size(), 1);
    EXPECT_TRUE(reloj->Pausas().empty());

    // Two time-outs while connecting mean that nothing was sent, so the third attempt is allowed
    // and succeeds. The count of 2 below is the lost request plus this one, and the two pauses are
    // one for each failed attempt.
    PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::TiempoAgotadoConexion, TMomentoFallo::AntesDeEnviar,
                                    2);
    Encolar("POST", ruta, R"({"reversal_data":{"payment_id":"R-3"},"settlements_data":{"settlement_id":"S-3"}})");
    EXPECT_EQ(enviar(), reversion ? "OK: R-3" : "OK: S-3");
    EXPECT_EQ(Pedidos("POST", ruta).size(), 2);
    EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000}));

    PruebasHttp::DesarmarFallosPeticion();
    // All three attempts are refused, so the count stays at 2, and the caller gets the text of the
    // connection error after the prefix.
    PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::Conexion, TMomentoFallo::AntesDeEnviar, 3);
    EXPECT_TRUE(enviar().startsWith("ERROR: Connect to 127.0.0.1:"));
    EXPECT_EQ(Pedidos("POST", ruta).size(), 2);
    PruebasHttp::DesarmarFallosPeticion();
  }
}

// The gateway the demo plays: a payment made, queried pending, then paid, reversed and the
// batch closed; and a payment whose answer was lost found by the search and cancelled.
TEST_F(ClientePayway, ContraElDemoDeLaPasarela) {
  TPayway::EstablecerAccessToken(QString());
  ASSERT_TRUE(TPayway::ObtenerAccessToken());
  const QString id = TPayway::CrearPago("CARD", 1, 1500);
  ASSERT_NE(id, "-1");
  TResultMediosDePago r;
  Currency recibido;
  QString estado;
  EXPECT_FALSE(TPayway::ConsultarPago(id, recibido, estado, r));
  EXPECT_EQ(r.Estado, "PAYMENT_REQUEST");
  // The demo gateway works on the test's clock, so moving it by the default payment delay turns
  // the payment from pending to paid without any real waiting.
  reloj->Avanzar(TOpcionesDemoPagos().DemoraPagoMs);
  EXPECT_TRUE(TPayway::ConsultarPago(id, recibido, estado, r));
  EXPECT_EQ(r.Terminal, "T-01");
  EXPECT_EQ(r.Lote, "001");
  EXPECT_EQ(r.Cupon.size(), 4);
  EXPECT_TRUE(TPayway::Reversar(id, "", 1, "", "").startsWith("OK: "));
  EXPECT_TRUE(TPayway::CierreDeLote("", true).startsWith("OK: "));

  // The gateway registers this payment although its answer is lost, so the caller holds "-1" and
  // no id. The search for pending payments is what finds it again; the first payment is already
  // paid and reversed, so the first log line belongs to this one.
  P().PerderRespuesta("payway", "POST", kRutaPagos);
  EXPECT_EQ(TPayway::CrearPago("CARD", 1, 200), "-1");
  const QStringList log = TPayway::CancelarPagosPendientes();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log[0].startsWith("Cancelado exitosamente: ")) << log.join('|').toStdString();
  // One POST for each CrearPago: the payment with the lost answer was left to the search and not
  // sent again.
  EXPECT_EQ(Pedidos("POST", kRutaPagos).size(), 2);
}

// What the program reaches through the providers' calls once the clients are installed: the
// configured test, the token and the refund, which reverses the operation with one copy on the
// configured terminal and no reference; what else was installed stays.
TEST_F(ClientePayway, LaInstalacionLlevaLasLlamadasDelProgramaAlCliente) {
  // The installed providers are global to the program, so they are kept here and put back at the
  // end of the test.
  const TProveedoresPago previos = ProveedoresPago();
  TProveedoresPago otros = previos;
  otros.SaldoAfiliado = [](const QString&) { return 12.5; };
  InstalarProveedoresPago(otros);
  InstalarProveedoresPagos();
  EXPECT_DOUBLE_EQ(SaldoAfiliado("A"), 12.5);
  EXPECT_TRUE(::PaywayConfigurado());
  const std::optional<QString> token = ::PaywayObtenerAccessToken();
  ASSERT_TRUE(token.has_value());
  EXPECT_TRUE(token->startsWith("token-payway-"));
  Encolar("POST", kRutaReversion, R"({"reversal_data":{"payment_id":"R-7"}})");
  // The amount of 250.0 appears nowhere in the body expected below: the gateway is asked to
  // reverse the operation by its id, not to return a sum.
  EXPECT_EQ(::PaywayReversar("70000001", "Reembolso", 250.0), "OK: R-7");
  const auto reversiones = Pedidos("POST", kRutaReversion);
  ASSERT_EQ(reversiones.size(), 1);
  EXPECT_EQ(reversiones[0].Cuerpo,
            R"({"reversal_request_data":{"subnet_acquirer_id":"2","payment_id":"70000001",)"
            R"("terminal_menu_text":"Reembolso","print_copies":1,"terminals_list":[{"terminal_id":"T-01"}]}})");
  // The token obtained through the program's call is the one the client sends next, so both share
  // the same stored token.
  EXPECT_EQ(reversiones[0].Cabecera("Authorization"), "Bearer " + token->toUtf8());

  UrlApiPayway.clear();
  EXPECT_FALSE(::PaywayConfigurado());
  // Without an address the call gives no value at all, which the caller can tell from a token that
  // is merely empty.
  EXPECT_FALSE(::PaywayObtenerAccessToken().has_value());
  InstalarProveedoresPago(previos);
}

// The credentials are the installation's, and secrets: stored protected, never logged.
TEST(AjustesPayway, LasCredencialesSonSecretosDeLaInstalacion) {
  for (const char* clave : {"PaywayClientId", "PaywayClientSecret"}) {
    SCOPED_TRACE(clave);
    const TClaveConfiguracion* k = nullptr;
    for (const auto& c : CatalogoClaves())
      if (c.Nombre == QLatin1String(clave)) k = &c;
    // Stops this test here when the key is not in the catalogue, since the checks below read
    // through the pointer.
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Marcas & kClaveInstalacion);
    EXPECT_TRUE(k->Marcas & kClaveSecreta);
  }
}
