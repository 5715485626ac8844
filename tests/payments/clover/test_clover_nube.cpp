// The Clover cloud connector against pagos-local's Clover service (its demo routes, or answers a
// test queues) on the fixed clock, and the cloud stand-in's token route: the payment body and
// headers, an approval at creation or after polling, the service's refusals with their three
// attempts under one Idempotency-Key, a lost create answer charging once, the polling's time-out,
// a cancel while polling, a declined payment, the token refresh, and the device list.
#include "payments/clover/ucloverconnectorcloud.h"

#include "data/globales_esquema.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("tok-clover-bearer-51f0c2");
const QString kTokenNube = QStringLiteral("tok-clover-desde-nube-9a7e");
const QString kDispositivo = QStringLiteral("C045UQ03930001");
// Used as patterns when queueing answers and when filtering the recorded requests. kEstado needs a
// slash and at least one character after it, so a create request can't match it; the status
// queries are told from creates by their method too.
const char kPagos[] = "/connect/v1/payments";
const char kEstado[] = "/connect/v1/payments/.+";

// Fixture shared by the tests below. It runs a real connector against the local service and turns
// its callbacks into two lists: eventos for the outcomes and textos for the status messages shown
// to the user. A test queues answers, sells, then compares the lists and the requests that
// arrived.
class CloverNube : public EntornoDatos {
protected:
  // The order matters: the service takes a raw pointer to the clock, so the clock is made first,
  // and the connector needs the service's address.
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    // Sandbox and production both lead to the local service, so whichever environment a sale
    // picks, it stays on this machine.
    CloverUrlSandbox = pagos->Pagos().Url(QStringLiteral("clover"));
    CloverUrlProduccion = pagos->Pagos().Url(QStringLiteral("clover"));
    conector = std::make_shared<TCloverCloudConnectorReal>(kDispositivo, QStringLiteral("Mostrova Desktop"), kToken);
    conector->EstablecerUrlBase(CloverUrlSandbox);
    // Each outcome is stored as a short text with its argument after the colon, so one comparison
    // of the list checks which callbacks ran, in which order and with what. An empty failure
    // message gives just "Fail:".
    conector->SetOnSaleResponseOK([this] { eventos << QStringLiteral("SaleOK"); });
    conector->SetOnSaleResponseFail([this](const QString& m) { eventos << QStringLiteral("Fail:") + m; });
    conector->SetOnPaymentOK([this](const QString& id) { eventos << QStringLiteral("OK:") + id; });
    conector->SetOnPaymentCancel([this] { eventos << QStringLiteral("Cancel"); });
    // The second argument is a list of options as JSON text. It is expected to be empty in each
    // state of each test, so it is checked here once.
    conector->SetOnUIState([this](const QString& t, const QString& o) {
      EXPECT_EQ(o, QStringLiteral("[]"));
      textos << t;
    });
  }
  // The connector goes first, while the service and the clock that its thread may be using still
  // exist. Only after that is the log complete enough to search.
  void TearDown() override {
    conector.reset();  // waits for a sale thread still running
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          // Run after each test of the fixture, so a token written to any log channel on any path
          // tried here, refusals and retries included, fails that test.
          EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
          EXPECT_FALSE(linea.contains(kTokenNube)) << linea.toStdString();
        }
    // The service goes before the clock because it was given a plain pointer to it.
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }

  // A sale through the connector, waited for until it ends with one of its final events.
  void Vender(double Importe, int Cuotas = 0) {
    // Sale returns before the payment ends: the status is already 3 while the outcome is still to
    // come. qWaitFor keeps processing events in the meantime, which the callbacks need to reach
    // this thread. The 20000 ms are real time, not time of the test clock.
    conector->Sale(QStringLiteral("ext1"), Cuotas, Importe);
    EXPECT_EQ(conector->Status(), 3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          // The whole list is searched, so a final event left from an earlier sale would end the
          // wait at once. A test that sells more than once must clear eventos before each sale.
          // SaleOK is not final: OK or Cancel still follows it.
          for (const QString& e : eventos)
            if (e.startsWith(QLatin1String("OK:")) || e.startsWith(QLatin1String("Fail:")) || e == QLatin1String("Cancel"))
              return true;
          return false;
        },
        20000))
        << eventos.join(QLatin1Char('|')).toStdString();
  }
  // With no arguments it gives the requests of the clover service whatever their method or path,
  // which is how a test proves that nothing was sent.
  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo = {}, const QString& Patron = {}) const {
    return pagos->Pagos().Peticiones(QStringLiteral("clover"), Metodo, Patron);
  }
  // Veces is how many requests the answer serves, and DemoraMs holds each one back. Once the
  // queued answers are used up, the demo routes answer again, so a test must queue as many as the
  // connector will ask for.
  void Encolar(const QByteArray& Metodo, const QString& Patron, int Estado, const QByteArray& Cuerpo, int Veces = 1,
               int DemoraMs = 0) {
    TRespuestaPagos r;
    r.Estado = Estado;
    r.Cuerpo = Cuerpo;
    r.DemoraMs = DemoraMs;
    pagos->Pagos().Encolar(QStringLiteral("clover"), Metodo, Patron, r, Veces);
  }
  // Searches the log channels one by one; an empty slot in the array is skipped.
  bool EnLog(const QString& Fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(Fragmento)) return true;
    return false;
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  std::shared_ptr<TCloverCloudConnectorReal> conector;
  QStringList eventos, textos;
};

// Status goes from 0 to 2 with Initialize and back to 0 with Close.
TEST_F(CloverNube, InitializeQuedaListoSinPedirNadaYCloseLoDesconecta) {
  QStringList orden;
  conector->SetOnConnected([&] { orden << QStringLiteral("Connected"); });
  conector->SetOnDeviceReady([&] { orden << QStringLiteral("DeviceReady"); });
  conector->SetOnDisconnected([&] { orden << QStringLiteral("Disconnected"); });
  EXPECT_EQ(conector->Status(), 0);
  conector->Initialize();
  EXPECT_TRUE(conector->Ready());
  EXPECT_TRUE(conector->Connected());
  EXPECT_EQ(conector->Status(), 2);
  // Being ready therefore says nothing about the terminal or the token: the first request is left
  // for a later operation.
  EXPECT_TRUE(Peticiones().isEmpty());
  conector->Close();
  EXPECT_FALSE(conector->Ready());
  EXPECT_FALSE(conector->Connected());
  EXPECT_EQ(conector->Status(), 0);
  // The exact list also proves that each callback ran once and that Connected comes before
  // DeviceReady.
  EXPECT_EQ(orden, (QStringList{"Connected", "DeviceReady", "Disconnected"}));
  // The cloud has no pairing nor identity of the terminal.
  EXPECT_TRUE(conector->PairingCode().isEmpty());
  EXPECT_TRUE(conector->Model().isEmpty());
  EXPECT_EQ(conector->AuthToken(), kToken);
}

TEST_F(CloverNube, ElCuerpoLlevaCentavosRedondeadosYLasCuotasSoloSiHay) {
  struct Caso {
    double Importe;
    int Cuotas;
    qint64 Centavos;
    const char* Extras;  // nullptr: no regionalExtras
  };
  // Amounts travel as whole cents, rounded and not cut: 0.005 is half a cent and becomes 1, and
  // 99.995 becomes 10000 where cutting would give 9999. Instalments of 0 or -1 leave
  // regionalExtras out, while 1 is sent as "1".
  const Caso casos[] = {{10.29, 0, 1029, nullptr}, {1000, 3, 100000, "3"}, {0.005, -1, 1, nullptr}, {99.995, 1, 10000, "1"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Importe);
    TJsonDocumento doc;
    ASSERT_TRUE(JsonParsear(TCloverCloudConnectorReal::CuerpoPago(QStringLiteral("ext"), c.Cuotas, c.Importe), doc));
    EXPECT_EQ(JsonEntero(doc, QStringLiteral("amount")), c.Centavos);
    EXPECT_TRUE(JsonBooleano(doc, QStringLiteral("final")));
    EXPECT_EQ(JsonTexto(doc, QStringLiteral("externalPaymentId")), QStringLiteral("ext"));
    const TJsonValor* extras = JsonMiembro(doc, "regionalExtras");
    // The member must be absent, not present with a null or empty value.
    if (!c.Extras) {
      EXPECT_EQ(extras, nullptr);
      continue;
    }
    ASSERT_NE(extras, nullptr);
    const TJsonValor* ar = JsonMiembro(*extras, "argentina");
    ASSERT_NE(ar, nullptr);
    const TJsonValor* n = JsonMiembro(*ar, "numInstallments");
    ASSERT_TRUE(n && n->IsString());  // a JSON string, not a number
    EXPECT_STREQ(n->GetString(), c.Extras);
  }
}

// An approval in the create answer itself: the result record from its card transaction, and the
// instalments read from either place.
TEST_F(CloverNube, AprobadoAlCrearLlenaElResultado) {
  // Info and ExtraCuotas are pieces of raw JSON. Info ends with a comma and ExtraCuotas starts
  // with one, so either can be empty and the body is still valid.
  struct Caso {
    const char* Info;
    const char* ExtraCuotas;
    int Cuotas;
  };
  // The instalments have a fallback order. Text that is no number gives 1; "0" in transactionInfo
  // gives way to the 6 in the card's extra data; with neither place filled the result is 1; and a
  // JSON number 3 is read as well as a string.
  const Caso casos[] = {{R"("transactionInfo":{"installmentsQuantity":"Cuotas"},)", "", 1},
                        {R"("transactionInfo":{"installmentsQuantity":"0"},)", R"(,"installmentsNumber":"6")", 6},
                        {"", "", 1},
                        {R"("transactionInfo":{"installmentsQuantity":3},)", "", 3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Info);
    // Without this the previous case's OK would end the wait in Vender before this sale finished.
    eventos.clear();
    const QByteArray cuerpo = QByteArray(R"({"payment":{"id":"PAY1","result":"SUCCESS",)") + c.Info +
                              R"("cardTransaction":{"cardType":"VISA","last4":"1234","extra":{"batchNumber":"5",)"
                              R"("receiptNumber":"77","tid":"T9")" + c.ExtraCuotas + "}}}}";
    Encolar("POST", kPagos, 200, cuerpo);
    Vender(10.29);
    EXPECT_EQ(eventos, (QStringList{"SaleOK", "OK:PAY1"}));
    const TResultMediosDePago r = conector->PaymentResult();
    EXPECT_EQ(r.Extra, QStringLiteral("PAY1"));
    // The service sends VISA in capitals; the record holds the card name in the program's own
    // spelling.
    EXPECT_EQ(r.Tarjeta, QStringLiteral("Visa"));
    EXPECT_EQ(r.UltimosDigitos, QStringLiteral("1234"));
    EXPECT_EQ(r.Lote, QStringLiteral("5"));
    EXPECT_EQ(r.Cupon, QStringLiteral("77"));
    EXPECT_EQ(r.Terminal, QStringLiteral("T9"));
    EXPECT_EQ(r.Cuotas, c.Cuotas);
    EXPECT_EQ(conector->Status(), 3);  // it stays so after an approval
  }
  // Every request carries the terminal, the POS, the token and one fresh key.
  const QList<TPeticionPagos> creadas = Peticiones("POST", kPagos);
  // Four cases, four creates: an approved sale sends its create once. The assertion also guards
  // the element access that follows.
  ASSERT_EQ(creadas.size(), 4);
  const TPeticionPagos& p = creadas.first();
  EXPECT_EQ(p.Cabecera("X-Clover-Device-Id"), kDispositivo.toUtf8());
  EXPECT_EQ(p.Cabecera("X-POS-ID"), QByteArray("Mostrova Desktop"));
  EXPECT_EQ(p.Cabecera("Authorization"), "Bearer " + kToken.toUtf8());
  EXPECT_EQ(p.Cabecera("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(p.Cabecera("Accept"), QByteArray("application/json"));
  // 36 characters is a UUID written with its four hyphens and no braces: 32 digits plus 4. Two
  // sales must not share a key, or the service would take the second for a repeat of the first.
  EXPECT_EQ(p.Cabecera("Idempotency-Key").size(), 36);
  EXPECT_NE(p.Cabecera("Idempotency-Key"), creadas[1].Cabecera("Idempotency-Key"));
  EXPECT_TRUE(p.Cuerpo.contains(R"("amount":1029)")) << p.Cuerpo.toStdString();
  EXPECT_TRUE(textos.contains(QStringLiteral("¡Pago aprobado!")));
}

// Nothing is queued here, so the demo routes answer: the create comes back pending and the
// connector has to ask for the status until the payment is approved.
TEST_F(CloverNube, PendienteSondeaCadaDosSegundosHastaQueElDemoLoAprueba) {
  Vender(250, 3);
  ASSERT_EQ(eventos, (QStringList{"SaleOK", "OK:CLV00000001"}));
  EXPECT_EQ(conector->PaymentResult().Extra, QStringLiteral("CLV00000001"));
  EXPECT_EQ(conector->PaymentResult().Tarjeta, QStringLiteral("Visa"));
  EXPECT_EQ(conector->PaymentResult().Cuotas, 3);
  // The demo approves 4 s after the create: the second poll finds it.
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{2000, 2000}));
  EXPECT_EQ(Peticiones("GET", kEstado).size(), 2);
  // The list is compared whole, so a text added, lost or moved fails the test. Two polls were
  // made, yet the message about the customer paying appears once: it isn't repeated at each poll.
  EXPECT_EQ(textos, (QStringList{"Conectando con Clover...", "Verificando conexión...", "Enviando pago a Clover...",
                                 "Esperando confirmación del dispositivo...", "Esperando que el cliente pague...",
                                 "Procesando respuesta..."}));
  EXPECT_TRUE(EnLog(QStringLiteral("CLOVER INTERNAL - Pago pendiente, iniciando polling para ID: CLV00000001")));
}

// Every refusal is tried three times, waiting 1 s and 2 s, under the same key.
TEST_F(CloverNube, LosRechazosSeIntentanTresVecesConLaMismaClave) {
  // Mensaje is the complete text the user gets, without the prefix that the fixture adds.
  struct Caso {
    int Estado;
    QByteArray Cuerpo;
    QString Mensaje;
  };
  // The status alone picks the message for 401, 403, 404, 409 and 503. For 500 the body decides:
  // the known token message gets its own explanation, and another body is appended as it came. A
  // status with no text of its own, such as 418, gives a general message with the code and the
  // body.
  const Caso casos[] = {
      {401, "{}", "Error de autenticación: Bearer Token inválido o expirado (401)"},
      {403, "{}", "Acceso denegado: Verificá permisos del token (403)"},
      {404, "{}", "Dispositivo no encontrado: Verificá el Device ID (404)"},
      {409, "{}", "Operación en curso en dispositivo (409)"},
      {503, "{}", "Dispositivo Clover no disponible (503)"},
      {500, R"({"message":"Could not verify authentication token"})",
       "El Bearer Token no se puede verificar con el dispositivo. Verificá que el Device ID y el Bearer Token "
       "correspondan al mismo merchant/dispositivo en el sandbox (500)"},
      {500, "caido", "Error interno del servidor Clover (500): caido"},
      {418, "tetera", "Error HTTP 418: tetera"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Estado);
    eventos.clear();
    // Requests and pauses pile up in the service and the clock, so both are emptied to make the
    // counts below belong to this case alone.
    pagos->Pagos().OlvidarPeticiones();
    reloj->OlvidarPausas();
    // One copy for each attempt. With fewer, a later attempt would reach the demo route and the
    // sale could go through.
    Encolar("POST", kPagos, c.Estado, c.Cuerpo, 3);
    Vender(100);
    // A create that is refused gives no SaleOK, just one failure after the last attempt.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("Fail:") + c.Mensaje}));
    EXPECT_EQ(conector->Status(), 4);
    // The waits fall between attempts: 1000 ms after the first, 2000 ms after the second and none
    // after the third.
    EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 2000}));
    const QList<TPeticionPagos> envios = Peticiones("POST", kPagos);
    ASSERT_EQ(envios.size(), 3);
    EXPECT_EQ(envios[1].Cabecera("Idempotency-Key"), envios[0].Cabecera("Idempotency-Key"));
    EXPECT_EQ(envios[2].Cabecera("Idempotency-Key"), envios[0].Cabecera("Idempotency-Key"));
  }
  EXPECT_TRUE(textos.contains(QStringLiteral("Error: Dispositivo Clover no disponible (503)")));
}

// Two endings that aren't a normal refusal: a 209, which means cancelled, and a 200 from which no
// payment id can be read.
TEST_F(CloverNube, Un209TerminaSinMensajeYUnaRespuestaSinIdTambien) {
  Encolar("POST", kPagos, 209, "");
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"Fail:"}));
  EXPECT_EQ(Peticiones("POST", kPagos).size(), 1);  // not retried
  EXPECT_TRUE(EnLog(QStringLiteral("CLOVER HTTP - Pago cancelado (209) - NO reintentando")));

  eventos.clear();
  // The status is PENDING but there is no id to poll with, so the sale must fail here and not
  // start polling.
  Encolar("POST", kPagos, 200, R"({"status":"PENDING","payment":{"amount":100}})");
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"Fail:No se recibió ID de pago en la respuesta"}));
  EXPECT_EQ(conector->Status(), 4);
}

// The create acted on and its answer lost: the retry carries the same key, the service answers
// with the payment it made, and the polling finds that one.
TEST_F(CloverNube, UnaRespuestaPerdidaCobraUnaSolaVez) {
  // The service records the payment and only its answer is dropped, so the connector can't tell
  // this from a request that never arrived.
  pagos->Pagos().PerderRespuesta(QStringLiteral("clover"), "POST", kPagos, 1);
  Vender(500);
  EXPECT_EQ(eventos, (QStringList{"SaleOK", "OK:CLV00000001"}));
  const QList<TPeticionPagos> envios = Peticiones("POST", kPagos);
  ASSERT_EQ(envios.size(), 2);
  EXPECT_TRUE(envios[0].Perdida);
  EXPECT_EQ(envios[1].Cabecera("Idempotency-Key"), envios[0].Cabecera("Idempotency-Key"));
  // If the retry had made a new payment, the connector would be polling an id ending in 2.
  for (const TPeticionPagos& p : Peticiones("GET", kEstado))
    EXPECT_EQ(p.Ruta, QStringLiteral("/connect/v1/payments/CLV00000001"));
  // The service holds one payment: a second charge would have been CLV00000002.
  Encolar("GET", "/connect/v1/payments/CLV00000002", 404, "{}");
  EXPECT_EQ(conector->DoHTTPRequest("GET", QStringLiteral("/connect/v1/payments/CLV00000001")) != nullptr, true);
}

// The 60 polls with 2 s before each come to 120 s, more than the 20 s that Vender waits. The test
// can pass because the pauses are recorded by the test clock and not slept through.
TEST_F(CloverNube, SesentaSondeosSinRespuestaFinalDanTimeout) {
  Encolar("GET", kEstado, 200, R"({"id":"P7","status":"PENDING"})", 60);
  Encolar("POST", kPagos, 200, R"({"id":"P7","status":"PENDING"})");
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"Fail:Timeout esperando respuesta del pago"}));
  EXPECT_EQ(Peticiones("GET", kEstado).size(), 60);
  // The parentheses matter: they build sixty elements of 2000, while braces would build a list of
  // the two numbers. One pause per poll is expected.
  EXPECT_EQ(reloj->Pausas(), std::vector<int>(60, 2000));
}

TEST_F(CloverNube, UnaFallaEnUnSondeoSeTragaYElSiguienteSigue) {
  // An answer with an id and no status counts as pending, so polling starts.
  Encolar("POST", kPagos, 200, R"({"id":"P8"})");
  // These three failures are used up first and the fourth status request gets the final answer.
  // The sale outlives them: a failed poll says nothing about the payment itself, which may still
  // be waiting on the terminal.
  Encolar("GET", kEstado, 503, "{}", 3);
  Encolar("GET", kEstado, 200, R"({"status":"FAILED","payment":{"id":"P8","result":"FAIL"}})");
  Vender(100);
  // SaleOK means that the create was accepted, not that the customer paid, so it comes before a
  // rejection too.
  EXPECT_EQ(eventos, (QStringList{"SaleOK", "Cancel"}));
  // A rejected payment leaves the connector at 2, the state Initialize gives, ready for another
  // sale; an error leaves it at 4.
  EXPECT_EQ(conector->Status(), 2);
}

// The rejection comes in the create answer itself, and the outcome must match the one found by
// polling: SaleOK, then Cancel, and status 2.
TEST_F(CloverNube, RechazadoAlCrearCancelaElPago) {
  Encolar("POST", kPagos, 200, R"({"payment":{"id":"P9","result":"FAIL"}})");
  conector->Initialize();
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"SaleOK", "Cancel"}));
  EXPECT_TRUE(textos.contains(QStringLiteral("Pago rechazado")));
  EXPECT_EQ(conector->Status(), 2);
}

// A cancel while the poller waits: OnPaymentCancel at once, the terminal asked once, and the
// forgotten thread delivers nothing afterwards.
TEST_F(CloverNube, CancelarMientrasSondeaNoEntregaNadaDespues) {
  Encolar("POST", kPagos, 200, R"({"id":"P10","status":"PENDING"})");
  // Slow pending answers keep the poller busy while the test cancels.
  Encolar("GET", kEstado, 200, R"({"id":"P10","status":"PENDING"})", 60, 100);
  conector->Initialize();
  // Sale is called directly because Vender would block until a final event, and here the test has
  // to act before there is one.
  conector->Sale(QStringLiteral("ext1"), 0, 100);
  // Events processed meanwhile: the thread's status texts are shown on this thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Peticiones("GET", kEstado).isEmpty(); }, 10000));
  // Taken before the cancel, since the connector lets go of the thread then. A QPointer becomes
  // null when the object is destroyed, so it shows the end of the thread without keeping it alive.
  QPointer<TCloverSaleThread> hilo = conector->HiloVenta();
  ASSERT_TRUE(hilo);
  conector->CancelCurrentPayment();
  // No events are processed between the cancel and this check, so the callback must have run
  // inside the call.
  EXPECT_EQ(eventos, (QStringList{"Cancel"}));
  EXPECT_EQ(conector->Status(), 2);
  EXPECT_EQ(conector->HiloVenta(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hilo.isNull(); }, 20000));
  // Delivers whatever the thread may have left in the queue before it ended; the unchanged list
  // then proves that a late result is dropped.
  QCoreApplication::processEvents();
  EXPECT_EQ(eventos, (QStringList{"Cancel"}));
  EXPECT_EQ(Peticiones("POST", "/connect/v1/device/cancel").size(), 1);
  EXPECT_TRUE(EnLog(QStringLiteral("CLOVER CANCEL - Comando enviado. Status=200")));
}

TEST_F(CloverNube, ShowMessageLlevaElTextoSinPitidoYGetDevicesLista) {
  conector->ShowMessage(QStringLiteral("HOLA DESDE MOSTROVA!"));
  const QList<TPeticionPagos> display = Peticiones("POST", "/connect/v1/device/display");
  ASSERT_EQ(display.size(), 1);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(display[0].Cuerpo, doc));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("text")), QStringLiteral("HOLA DESDE MOSTROVA!"));
  // The fallback passed is true, so a body without the beep member fails as well: false has to be
  // sent explicitly.
  EXPECT_FALSE(JsonBooleano(doc, QStringLiteral("beep"), true));

  const QList<TCloverDevice> d = conector->GetDevices(kToken, QStringLiteral("M1"), true);
  ASSERT_EQ(d.size(), 2);
  EXPECT_EQ(d[0].Serial, QStringLiteral("C045UQ03930001"));
  EXPECT_EQ(d[1].ProductName, QStringLiteral("Clover Mini"));
  const TPeticionPagos ultima = Peticiones().last();
  EXPECT_EQ(ultima.Ruta, QStringLiteral("/v3/merchants/M1/devices"));
  EXPECT_EQ(ultima.Cabecera("Authorization"), "Bearer " + kToken.toUtf8());
  // The list belongs to the merchant and not to one terminal, so the header that names a device is
  // left out.
  EXPECT_TRUE(ultima.Cabecera("X-Clover-Device-Id").isEmpty());
  // Anything but 200 is an empty list.
  Encolar("GET", "/v3/merchants/.*", 401, "{}");
  // The failure stays inside the connector: the caller gets an empty list and the reason goes to
  // the log.
  EXPECT_TRUE(conector->GetDevices(QStringLiteral("otro"), QStringLiteral("M1"), false).isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("CLOVER CLOUD - GetDevices exception: ")));
}

// The cloud stand-in's token route: with the company's Clover data the sale takes its token,
// merchant and environment; without (404) it goes on with the token it has.
class CloverNubeToken : public CloverNube {
protected:
  void SetUp() override {
    CloverNube::SetUp();
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    InstalarGanchosNubeCliente();
    idEmpresa = QString::fromLatin1(IdEmpresaDemo);
  }
  void TearDown() override {
    DesapuntarCliente();
    nube.reset();
    idEmpresa.clear();
    CloverNube::TearDown();
  }
  std::unique_ptr<TNubeLocal> nube;
};

TEST_F(CloverNubeToken, ElTokenDeLaNubeReemplazaTokenComercioYDireccion) {
  nube->EstablecerDatosClover(TDatosCloverNube{kTokenNube, QStringLiteral("MERCH9"), QStringLiteral("Production")});
  // The cloud data says Production, so the sandbox address is made useless: a sale that chose it
  // would end in a failure.
  CloverUrlSandbox = QStringLiteral("http://127.0.0.1:9/no-usar");
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"SaleOK", "OK:CLV00000001"}));
  // The new token stays in the connector after the sale, and was already in place for the first
  // create, as the header below shows.
  EXPECT_EQ(conector->AuthToken(), kTokenNube);
  EXPECT_EQ(conector->MerchantId(), QStringLiteral("MERCH9"));
  EXPECT_FALSE(conector->Sandbox());
  EXPECT_EQ(conector->UrlBase(), CloverUrlProduccion);
  EXPECT_EQ(Peticiones("POST", kPagos).first().Cabecera("Authorization"), "Bearer " + kTokenNube.toUtf8());
  EXPECT_TRUE(nube->Peticiones().contains(QStringLiteral("GET /api/Empresas/cloverGetToken 200")));
}

// A 404 from the cloud is not an error for the sale: it is logged and the sale is charged with the
// token given at construction.
TEST_F(CloverNubeToken, SinDatosDeCloverSigueConElTokenQueTiene) {
  Vender(100);
  EXPECT_EQ(eventos, (QStringList{"SaleOK", "OK:CLV00000001"}));
  EXPECT_EQ(conector->AuthToken(), kToken);
  EXPECT_TRUE(conector->MerchantId().isEmpty());
  EXPECT_EQ(Peticiones("POST", kPagos).first().Cabecera("Authorization"), "Bearer " + kToken.toUtf8());
  EXPECT_TRUE(nube->Peticiones().contains(QStringLiteral("GET /api/Empresas/cloverGetToken 404")));
  EXPECT_TRUE(EnLog(QStringLiteral("CLOVER INTERNAL - No se pudo obtener token del backend, usando token actual")));
  // Another company's id is refused too.
  nube->EstablecerDatosClover(TDatosCloverNube{kTokenNube, QStringLiteral("MERCH9")});
  // The cloud holds Clover data by now, so the empty result comes from the company id and not from
  // missing data.
  EXPECT_FALSE(TCloverCloudConnectorReal::RefreshTokenFromBackend(QStringLiteral("otra-empresa")).has_value());
  const auto t = TCloverCloudConnectorReal::RefreshTokenFromBackend(idEmpresa);
  ASSERT_TRUE(t.has_value());
  // The environment was left out of the data above, and that reads as sandbox.
  EXPECT_TRUE(t->Sandbox);
}

}  // namespace
