// The Unicobros client against the loopback gateway (pagos-local's demo routes, or answers a test
// queues), on the fixed clock: the terminal list, a payment sent, the terminal's operation
// cancelled, the coupon read and its outcome in the connection ring, and the credentials the
// company load hands over.
#include "payments/unicobros/uunicobros.h"

#include "payments/core/uinstalarpagos_yappyunicobros.h"
#include "platform/httpcliente_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

using PruebasHttp::TMomentoFallo;

// These two values are distinctive enough that finding either one in a log line can only mean the
// client wrote a credential there.
const QString kApiKey = QStringLiteral("clave-api-unicobros-5d1");
const QString kToken = QStringLiteral("token-acceso-unicobros-e42");
// Both route constants are regular expressions, hence the escaped dot. The second accepts one path
// segment as the terminal, so the same pattern serves the POST that sends a payment and the DELETE
// that cancels it.
const char kCupon[] = "/2\\.0/transactions/coupons/.*";
const char kOperacion[] = "/p/pos/[^/]+/operation";

class UnicobrosCliente : public EntornoDatos {
protected:
  // Credentials and the connection ring are static in the client, so each test sets them afresh
  // instead of inheriting what the test before left. The clock is built before the gateway, which
  // takes a raw pointer to it.
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    TUnicobrosReal::EstablecerCredenciales(kApiKey, kToken);
    TUnicobrosReal::Calidad().Reiniciar();
    UnicobrosDeviceCompany = QStringLiteral("EMP7");
    UnicobrosDevice = QStringLiteral("SN-0042");
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
  }
  // Injected faults are disarmed first so that none outlives its test. The log check then runs
  // after every test of this fixture, whatever the test was about: no captured line may hold the
  // key or the token.
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) {
          EXPECT_FALSE(linea.contains(kApiKey)) << linea.toStdString();
          EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
        }
    // The gateway goes before the clock because it was given the clock's raw pointer. The static
    // credentials and ring are emptied afterwards, so later fixtures start without them.
    pagos.reset();
    reloj.reset();
    TUnicobrosReal::EstablecerCredenciales(QString(), QString());
    TUnicobrosReal::Calidad().Reiniciar();
    EntornoDatos::TearDown();
  }
  // Searches every open channel for the fragment. Nothing in these tests clears the log between
  // steps, so a match may come from an earlier step of the same test; a fragment proves a step
  // only if no earlier step could have written it.
  bool EnLog(const char* fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(QString::fromUtf8(fragmento))) return true;
    return false;
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}, const QString& patron = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("unicobros"), metodo, patron);
  }
  // A coupon answer with one element.
  static QByteArray Cupon(const QString& estado, const QByteArray& total = "1000", const QString& tarjeta = {}) {
    // The total goes in unquoted, so the JSON number carries exactly the digits the test wrote,
    // such as 1000.004. The instalment count of 3.7 is there to show how the client makes it
    // whole. Only a null card takes the default number; an empty but non-null one would be sent as
    // empty.
    return QStringLiteral(
               R"({"data":[{"id":"cup-9","status":"%1","total":%2,"installment_count":3.7,)"
               R"("source":{"name":"MASTERCARD"},"updated":"2025-06-02T13:00:00.000Z","card_number":"%3"}]})")
        .arg(estado, QString::fromLatin1(total), tarjeta.isNull() ? QStringLiteral("5399XXXXXXXX1234") : tarjeta)
        .toUtf8();
  }
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
};

// A page of n terminals named with the prefix.
QByteArray Pagina(int n, const QString& prefijo) {
  QStringList docs;
  // Serials run downwards, so Pagina(15, "B") gives B15 to B01 and a sorted result can't come from
  // arrival order. Padding to two digits makes text order agree with numeric order.
  for (int i = 0; i < n; ++i)
    docs << QStringLiteral(R"({"terminalSN":"%1%2"})").arg(prefijo).arg(n - i, 2, 10, QLatin1Char('0'));
  return (QStringLiteral(R"({"data":{"docs":[)") + docs.join(QLatin1Char(',')) + QStringLiteral("]}}")).toUtf8();
}

TEST_F(UnicobrosCliente, LaListaDeTerminalesSigueMientrasLaPaginaTengaQuince) {
  pagos->Pagos().Encolar("unicobros", "GET", "/p/pos/?", {.Cuerpo = Pagina(15, "B")});
  // A null serial does not count as a terminal, but the element keeps the page short.
  QByteArray segunda = Pagina(13, "A");
  // The closing brackets occur once in the page, so the null element lands at the end of docs: 14
  // elements, 13 of them with a serial.
  segunda.replace("]}}", R"(,{"terminalSN":null}]}})");
  pagos->Pagos().Encolar("unicobros", "GET", "/p/pos/?", {.Cuerpo = segunda});
  // The old entry shows that a successful read replaces the caller's list and doesn't append to
  // it.
  QStringList lista = {QStringLiteral("vieja")};
  TUnicobrosReal cliente;
  ASSERT_TRUE(cliente.ObtenerDispositivos(lista));
  // The extra one is the "<Ninguna>" entry, which stays first. The serials after it are sorted
  // across pages: A01 leads although the B page arrived first.
  ASSERT_EQ(lista.size(), 1 + 15 + 13);
  EXPECT_EQ(lista[0], QStringLiteral("<Ninguna>"));
  EXPECT_EQ(lista[1], QStringLiteral("A01"));
  EXPECT_EQ(lista.last(), QStringLiteral("B15"));
  const QList<TPeticionPagos> p = Peticiones("GET");
  // Fifteen elements on page 0 lead to a request for page 1; the 14 there end the reading. Pages
  // count from 0.
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("page")), QStringLiteral("0"));
  EXPECT_EQ(p[1].Parametro(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(p[0].Cabecera("x-api-key"), kApiKey.toUtf8());
  EXPECT_EQ(p[0].Cabecera("x-access-token"), kToken.toUtf8());
  EXPECT_EQ(p[0].Cabecera("accept"), "application/json");

  // A page of 14 ends it; a failed page gives false and leaves the list as it was.
  pagos->Pagos().Encolar("unicobros", "GET", "/p/pos/?", {.Cuerpo = Pagina(14, "C")});
  ASSERT_TRUE(cliente.ObtenerDispositivos(lista));
  EXPECT_EQ(lista.size(), 15);
  pagos->Pagos().Encolar("unicobros", "GET", "/p/pos/?", {.Cuerpo = Pagina(15, "D")});
  pagos->Pagos().Encolar("unicobros", "GET", "/p/pos/?", {.Estado = 500, .Cuerpo = "{}"});
  // Page 0 is full and good, and page 1 fails with 500. Had the D serials already been stored, the
  // size would be 16 and not the earlier 15, so the client must gather all pages before touching
  // the caller's list.
  EXPECT_FALSE(cliente.ObtenerDispositivos(lista));
  EXPECT_EQ(lista.size(), 15);
  // Two requests for the first reading, one for the second and two for the failed one; the 500 is
  // not asked again.
  EXPECT_EQ(Peticiones("GET").size(), 5);
}

TEST_F(UnicobrosCliente, EstaConfiguradoPideClavesDispositivoYDireccion) {
  TUnicobrosReal cliente;
  EXPECT_TRUE(cliente.EstaConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral("<Ninguna>"), QStringLiteral("EMP")));
  // A device, company or token made only of spaces counts as missing, just as an empty key does.
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral(" "), QStringLiteral("EMP")));
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral("SN-1"), QStringLiteral(" ")));
  TUnicobrosReal::EstablecerCredenciales(kApiKey, QStringLiteral("  "));
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));
  TUnicobrosReal::EstablecerCredenciales(QString(), kToken);
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));
  // Good credentials are put back so that the refusals below can only come from the missing
  // address.
  TUnicobrosReal::EstablecerCredenciales(kApiKey, kToken);
  // Without the API's address: not configured, and no operation sends anything.
  UrlApiUnicobros.clear();
  EXPECT_FALSE(cliente.EstaConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));
  QStringList lista;
  EXPECT_FALSE(cliente.ObtenerDispositivos(lista));
  EXPECT_FALSE(TUnicobrosReal::EnviarPago(QStringLiteral("EMP7SN-0042"), QStringLiteral("R"), 10).Aceptado);
  EXPECT_FALSE(TUnicobrosReal::CancelarPago(QStringLiteral("EMP7SN-0042")));
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("R")).Aprobado);
  EXPECT_TRUE(Peticiones().isEmpty());
}

TEST_F(UnicobrosCliente, EnviarPagoEscribeSuCuerpoYGuardaLaIntencion) {
  // The intention id is a global that outlives a call. Clearing it first means the later
  // comparison proves that EnviarPago stored the new id.
  paymentIntentId.clear();
  const QString terminal = TUnicobrosReal::TerminalConfigurado();
  // The terminal's name in the route is the company followed by the device, with nothing between
  // them.
  EXPECT_EQ(terminal, QStringLiteral("EMP7SN-0042"));
  const TEnvioPagoUnicobros envio = TUnicobrosReal::EnviarPago(terminal, QStringLiteral("TX-1"), 1000.5);
  ASSERT_TRUE(envio.Aceptado) << envio.Error.toStdString();
  EXPECT_EQ(envio.IdIntencionDePago, QStringLiteral("uni-op-1"));
  EXPECT_EQ(paymentIntentId, envio.IdIntencionDePago);
  const QList<TPeticionPagos> p = Peticiones("POST");
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Ruta, QStringLiteral("/p/pos/EMP7SN-0042/operation"));
  // The body is compared byte for byte, which fixes the order of the keys and the short form of
  // the amount: 1000.5, not 1000.50.
  EXPECT_EQ(p[0].Cuerpo, R"({"total":1000.5,"currency":"ARS","reference":"TX-1"})");
  EXPECT_EQ(p[0].Cabecera("content-type"), "application/json");
  EXPECT_TRUE(EnLog("Unicobros [Enviar Pago OK]: (paymentIntentId: uni-op-1)"));

  // The gateway's refusal: its message.
  pagos->Pagos().Encolar("unicobros", "POST", kOperacion,
                         {.Estado = 400, .Cuerpo = R"({"error":"POS_BUSY","message":"Terminal ocupada"})"});
  TEnvioPagoUnicobros rechazo = TUnicobrosReal::EnviarPago(terminal, QStringLiteral("TX-2"), 10);
  EXPECT_FALSE(rechazo.Aceptado);
  EXPECT_EQ(rechazo.Error, QStringLiteral("Terminal ocupada"));
  // A gateway that answers with an error has been reached, so a refusal must not be reported as
  // lack of connection.
  EXPECT_FALSE(rechazo.SinConexion);
  EXPECT_TRUE(EnLog("Unicobros [Enviar Pago Error]: Terminal ocupada)"));
}

TEST_F(UnicobrosCliente, UnEnvioSinRespuestaNoSeRepiteYUnNombreSinResolverEsSinConexion) {
  // The gateway acts on the payment and the answer is lost: one POST, the failure's text.
  pagos->Pagos().PerderRespuesta("unicobros", "POST", kOperacion);
  const TEnvioPagoUnicobros perdido =
      TUnicobrosReal::EnviarPago(QStringLiteral("EMP7SN-0042"), QStringLiteral("TX-3"), 50);
  EXPECT_FALSE(perdido.Aceptado);
  EXPECT_FALSE(perdido.Error.isEmpty());
  // A lost answer leaves the payment's fate unknown: the gateway may already hold the operation.
  // It is therefore kept apart from SinConexion, which in this test stands for a request that
  // never left.
  EXPECT_FALSE(perdido.SinConexion);
  // Waits for the gateway to record the request before counting, since the client can return with
  // its error first. The count of one then shows that the POST wasn't repeated, which could have
  // charged twice.
  EXPECT_TRUE(pagos->Pagos().EsperarPeticiones(1, 5000, "unicobros", "POST", kOperacion));
  EXPECT_EQ(Peticiones("POST").size(), 1);

  // The fault strikes before sending, so the gateway sees nothing and the count of POST requests
  // below stays at one from the payment before.
  PruebasHttp::ArmarFalloPeticion("POST", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  const TEnvioPagoUnicobros sinRed =
      TUnicobrosReal::EnviarPago(QStringLiteral("EMP7SN-0042"), QStringLiteral("TX-4"), 50);
  EXPECT_FALSE(sinRed.Aceptado);
  EXPECT_TRUE(sinRed.SinConexion);
  EXPECT_TRUE(sinRed.Error.toUpper().contains(QStringLiteral("HOST NAME RESOLUTION")));
  EXPECT_EQ(Peticiones("POST").size(), 1);
}

TEST_F(UnicobrosCliente, CancelarIntentaTresVecesOHastaDiezSegundos) {
  const QString terminal = QStringLiteral("EMP7SN-0042");
  // Confirmed at the first attempt.
  pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":true})"});
  EXPECT_TRUE(TUnicobrosReal::CancelarPago(terminal));
  EXPECT_EQ(Peticiones("DELETE").size(), 1);
  EXPECT_TRUE(EnLog("Unicobros [Cancelado OK]"));

  // Never confirmed: three attempts, 1,000 ms apart; an error between them is logged.
  pagos->Pagos().OlvidarPeticiones();
  // Pauses are forgotten along with the requests, so the exact list compared below holds only
  // those of this cancellation.
  reloj->OlvidarPausas();
  pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})"});
  // A body that can't be parsed uses up one attempt and is logged, but doesn't end the loop: the
  // third request still goes out.
  pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = "no es json"});
  pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})"});
  EXPECT_FALSE(TUnicobrosReal::CancelarPago(terminal));
  EXPECT_EQ(Peticiones("DELETE").size(), 3);
  // Three attempts give three pauses, so the client also waits after the last one, before it
  // returns false.
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000, 1000}));
  EXPECT_TRUE(EnLog("Unicobros [Cancelado EXCEPTION]: ("));

  // A slow gateway: after 10 s on the clock no attempt starts.
  pagos->Pagos().OlvidarPeticiones();
  // The answer itself moves the clock 9,000 ms; with the 1,000 ms pause after it the total reaches
  // 10,000, so a second attempt is not started although only one of the three was used.
  pagos->Pagos().Encolar("unicobros", "DELETE", kOperacion, {.Cuerpo = R"({"result":false})", .AvanceRelojMs = 9000});
  EXPECT_FALSE(TUnicobrosReal::CancelarPago(terminal));
  EXPECT_EQ(Peticiones("DELETE").size(), 1);
}

TEST_F(UnicobrosCliente, ElCuponSeLeeSegunSuEstado) {
  // Each row pairs a gateway status with the outcome read from it. An empty result with no
  // approval, as for 604 and PENDING, is neither approved nor rejected, so a caller must not treat
  // "not approved" as a refusal.
  const struct {
    const char* Estado;
    bool Aprobado;
    const char* Resultado;
  } casos[] = {{"303", true, "APPROVED"},   {"200", true, "APPROVED"},   {"604", false, ""},
               {"610", false, "RECHAZADO"}, {"401", false, "RECHAZADO"}, {"PENDING", false, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Estado);
    pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QString::fromLatin1(c.Estado))});
    const TCuponUnicobros cupon = TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1"));
    EXPECT_EQ(cupon.Aprobado, c.Aprobado);
    EXPECT_EQ(cupon.Estado, QLatin1String(c.Resultado));
    // The coupon's id is handed over only on approval, though every answer here carries cup-9. The
    // card, instalments, date and digits below are filled in whatever the outcome.
    EXPECT_EQ(cupon.IdCupon, c.Aprobado ? QStringLiteral("cup-9") : QString());
    // The raw status is kept in lower case: PENDING is read back as "pending".
    EXPECT_EQ(cupon.Resultado.Estado, QString::fromLatin1(c.Estado).toLower());
    EXPECT_EQ(cupon.Resultado.Tarjeta, QStringLiteral("MASTERCARD"));
    // The answer says 3.7; the fraction is dropped, where rounding would give 4.
    EXPECT_EQ(cupon.Resultado.Cuotas, 3);
    EXPECT_EQ(cupon.Resultado.FechaAcreditacion, QStringLiteral("2025-06-02T13:00:00.000Z"));
    EXPECT_EQ(cupon.Resultado.UltimosDigitos, QStringLiteral("1234"));
  }
  const TPeticionPagos p = Peticiones("GET").last();
  EXPECT_EQ(p.Ruta, QStringLiteral("/2.0/transactions/coupons/TX-1"));
  EXPECT_EQ(p.Cabecera("content-type"), "application/json");
  EXPECT_EQ(p.Cabecera("accept"), "application/json");
  EXPECT_TRUE(EnLog("Unicobros Get: "));
}

TEST_F(UnicobrosCliente, ElTotalDelCuponYLasUltimasCifras) {
  // Bruto holds the amount in ten-thousandths, so 1000.004 becomes 10000040 with no binary
  // rounding. Against 1000.00, differences of 0.004 and 0.005 are accepted and one of 0.01 is not.
  // The card's last digits are whatever follows its first 12 characters: 16 characters give four,
  // 17 give five ("00123"), and 12 or fewer give none.
  const struct {
    QByteArray Total;
    QString Tarjeta;
    qint64 Bruto;
    bool Aceptado;  // for an expected 1000.00
    const char* Ultimas;
  } casos[] = {{"1000.004", "1234567890123456", 10000040, true, "3456"},
               {"1000.01", "123456789012", 10000100, false, ""},
               {"999.995", "12345", 9999950, true, ""},
               {"1000", "4509XXXXXXXX00123", 10000000, true, "00123"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Total.toStdString());
    pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("300"), c.Total, c.Tarjeta)});
    const TCuponUnicobros cupon = TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1"));
    // Uses ASSERT because the amount and digits checked next would mean little on a coupon that
    // wasn't approved. Status 300 is approved too, besides the 303 and 200 of the previous test.
    ASSERT_TRUE(cupon.Aprobado);
    EXPECT_EQ(cupon.Total.Bruto(), c.Bruto);
    EXPECT_DOUBLE_EQ(cupon.Resultado.MontoAcreditado, double(c.Bruto) / 10000);
    EXPECT_EQ(TUnicobrosReal::ImporteAceptado(cupon.Total, 1000.00), c.Aceptado);
    EXPECT_EQ(cupon.Resultado.UltimosDigitos, QLatin1String(c.Ultimas));
  }
}

TEST_F(UnicobrosCliente, SinVentanaVisibleNoSeLeeNadaYUnaRespuestaIlegibleSePideTresVeces) {
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("200"))});
  // The second argument is asked whether the window is still visible. As it says no, even an
  // approved answer must leave the coupon blank, with no card and a zero total, so that nothing is
  // acted on for a window that has gone.
  const TCuponUnicobros oculto = TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1"), [] { return false; });
  EXPECT_FALSE(oculto.Aprobado);
  EXPECT_TRUE(oculto.Resultado.Tarjeta.isEmpty());
  EXPECT_TRUE(oculto.Total.EsCero());

  pagos->Pagos().OlvidarPeticiones();
  // The final 3 queues the same answer three times. It is valid JSON, but data is not a list, so
  // each read fails and the query is made again until the third attempt.
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = R"({"data":"no es una lista"})"}, 3);
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  EXPECT_EQ(Peticiones("GET").size(), 3);
  // A body of ten characters or fewer is not read, and not asked again.
  pagos->Pagos().OlvidarPeticiones();
  // This body is exactly ten characters long, the longest that is still ignored. The longer one
  // above was read and retried, while this one ends the query after a single request.
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = R"({"data":1})"});
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  EXPECT_EQ(Peticiones("GET").size(), 1);
}

TEST_F(UnicobrosCliente, CadaConsultaDelCuponMueveElAnillo) {
  TCalidadConexion& calidad = TUnicobrosReal::Calidad();
  // A first answer that took 5,001 ms: approved, and a bad sample.
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("200")), .AvanceRelojMs = 5001});
  EXPECT_TRUE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  // The ring starts as all zeros and a bad sample is also a zero, so the slots look untouched;
  // only the index, now 1, shows that a sample was recorded.
  EXPECT_EQ(calidad.ResultadosConexion(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(calidad.IndiceConexion(), 1);
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("100"))});
  TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1"));
  EXPECT_EQ(calidad.ResultadosConexion(), (std::array<int, 5>{0, 1, 0, 0, 0}));
  // One good slot out of five gives 20 per cent. Slots not yet filled count as bad, so the figure
  // starts at zero and climbs as good answers arrive.
  EXPECT_DOUBLE_EQ(TUnicobrosReal::CalcularCalidadConexion(), 20);
  // A slow answer marks the connection as bad but doesn't cause a pause; only the failures below
  // do.
  EXPECT_TRUE(reloj->Pausas().empty());

  // A read time-out: bad, then a pause; 429 likewise.
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::TiempoAgotadoLectura, TMomentoFallo::TrasLaRespuesta);
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("200"))});
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Estado = 429, .Cuerpo = "{}"});
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  // The index goes from 2 to 4 over two queries, so each failure adds one sample and neither query
  // is repeated within the call.
  EXPECT_EQ(calidad.IndiceConexion(), 4);
  EXPECT_EQ(reloj->Pausas(), (std::vector<int>{1000, 1000}));
  EXPECT_TRUE(EnLog("Unicobros RESPONSE: "));

  // The host name not resolved: every slot bad, no pause.
  PruebasHttp::DesarmarFallosPeticion();
  PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
  pagos->Pagos().Encolar("unicobros", "GET", kCupon, {.Cuerpo = Cupon(QStringLiteral("200"))});
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-1")).Aprobado);
  // The good sample in slot 1 has become 0 as well: a name that can't be resolved wipes the whole
  // ring, where other failures mark one slot.
  EXPECT_EQ(calidad.ResultadosConexion(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  // The index now equals the ring's size, one past the last slot, so it must not be used as a slot
  // number without wrapping it first.
  EXPECT_EQ(calidad.IndiceConexion(), 5);
  // The two pauses are those of the time-out and the 429.
  EXPECT_EQ(reloj->Pausas().size(), 2u);
}

TEST_F(UnicobrosCliente, ElPagoDeDemostracionSeApruebaTrasSuDemora) {
  const QString terminal = TUnicobrosReal::TerminalConfigurado();
  // The result is ignored: this only makes sure the terminal holds no operation before the first
  // payment is sent.
  TUnicobrosReal::CancelarPago(terminal);
  ASSERT_TRUE(TUnicobrosReal::EnviarPago(terminal, QStringLiteral("TX-DEMO"), 1234.5).Aceptado);
  // The terminal holds one operation at a time.
  EXPECT_FALSE(TUnicobrosReal::EnviarPago(terminal, QStringLiteral("TX-OTRA"), 5).Aceptado);
  EXPECT_FALSE(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-DEMO")).Aprobado);
  // The delay is taken from the demo's own default options, so this test follows if that default
  // changes. Before it passes, the coupon is not approved.
  reloj->Avanzar(TOpcionesDemoPagos().DemoraPagoMs);
  const TCuponUnicobros cupon = TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-DEMO"));
  ASSERT_TRUE(cupon.Aprobado);
  EXPECT_TRUE(TUnicobrosReal::ImporteAceptado(cupon.Total, 1234.5));
  EXPECT_EQ(cupon.Resultado.UltimosDigitos, QStringLiteral("4242"));
  // A payment cancelled before it is paid is rejected.
  ASSERT_TRUE(TUnicobrosReal::EnviarPago(terminal, QStringLiteral("TX-CANC"), 10).Aceptado);
  EXPECT_TRUE(TUnicobrosReal::CancelarPago(terminal));
  EXPECT_EQ(TUnicobrosReal::ConsultarCupon(QStringLiteral("TX-CANC")).Estado, QStringLiteral("RECHAZADO"));
}

// The company load hands the installed client the company's key and token.
class CredencialesUnicobros : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    // The installed providers are saved before the test changes them; they are global, and
    // TearDown puts this copy back.
    guardados = ProveedoresPago();
    Ejecutar(
        QStringLiteral("CREATE TABLE Configuracion (id TEXT, idEmpresa TEXT, idPV INTEGER, idSucursal INTEGER, "
                       "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    // The company id e1 here is the id of the row in Empresas, which ties this configuration to
    // the company whose credentials are loaded.
    Ejecutar(QStringLiteral("INSERT INTO Configuracion (id, idEmpresa, idPV, idSucursal) VALUES ('c1', 'e1', 3, 1)"));
    Ejecutar(QStringLiteral(
        "CREATE TABLE Registro (id TEXT, idEmpresa TEXT, code INTEGER, message TEXT, sOperadorCreacion TEXT, "
        "fCreacion TEXT, sHostname TEXT, sOS TEXT, sInstancia TEXT, idPV INTEGER, sVersion TEXT, InsertedOn TEXT, "
        "UpdatedOn TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral(
        "CREATE TABLE Empresas (id TEXT, sRazonSocial TEXT, sCUIT TEXT, sDominio TEXT, sDomicilio TEXT, "
        "sLocalidad TEXT, sProvincia TEXT, sPais TEXT, sCondicionIVA TEXT, sNombreFantasia TEXT, sLogo TEXT, "
        "mpAccess_token TEXT, mpClient_id TEXT, mpClient_secret TEXT, sSimboloMoneda TEXT, sUnicobrosApiKey TEXT, "
        "sUnicobrosAccessToken TEXT, DeletedOn TEXT)"));
    // The insert names no columns, so its 18 values must keep the order of the table above; the
    // key and token come just before the final DeletedOn. A column added or moved there must be
    // matched here.
    Ejecutar(QStringLiteral("INSERT INTO Empresas VALUES ('e1', 'Kiosco Sur SA', '20 12345678 9', 'kiosco', "
                            "'Calle 1', 'Rosario', 'Santa Fe', 'Argentina', 'Responsable Inscripto', 'Sur', '', "
                            "NULL, '', '', ' ', ") +
             QuotedStr(kApiKey) + QStringLiteral(", ") + QuotedStr(kToken) + QStringLiteral(", NULL)"));
  }
  // Providers, credentials hook and client credentials are all global, so each is undone here; a
  // hook left in place would let a later company load change the client's credentials.
  void TearDown() override {
    InstalarProveedoresPago(guardados);
    InstalarGanchoCredencialesUnicobros({});
    TUnicobrosReal::EstablecerCredenciales(QString(), QString());
    EntornoDatos::TearDown();
  }
  TProveedoresPago guardados;
};

TEST_F(CredencialesUnicobros, LaCargaDeLaEmpresaLlegaAlClienteInstalado) {
  // The clock is declared before the gateway that points to it, so it is destroyed after it.
  TRelojProveedores reloj;
  TPagosPrueba pagos(&reloj);
  // Starting from empty credentials makes the company load the only source for the ones the client
  // sends later.
  TUnicobrosReal::EstablecerCredenciales(QString(), QString());
  // What another provider installed stays.
  TProveedoresPago otros = ProveedoresPago();
  // A stand-alone Payway entry is installed first; if the next installer replaced the whole set
  // instead of adding its own entries, PaywayConfigurado would no longer give true.
  otros.PaywayConfigurado = [] { return true; };
  InstalarProveedoresPago(otros);
  InstalarProveedoresYappyUnicobros();
  ASSERT_TRUE(ClienteUnicobros());
  EXPECT_TRUE(PaywayConfigurado());
  // The same device and company give true after the load, so the credentials are what is missing
  // here.
  EXPECT_FALSE(UnicobrosConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));

  CargarDatosPOSEmpresas();
  EXPECT_EQ(sUnicobrosApiKey, kApiKey);
  EXPECT_TRUE(UnicobrosConfigurado(QStringLiteral("SN-1"), QStringLiteral("EMP")));
  QStringList lista;
  // Goes through the installed client, not a local one, to prove that the loaded credentials reach
  // the object the program uses. Nothing is queued, so the demo's two terminals answer, after the
  // "<Ninguna>" entry.
  EXPECT_TRUE(ClienteUnicobros()->ObtenerDispositivos(lista));
  const QList<TPeticionPagos> p = pagos.Pagos().Peticiones(QStringLiteral("unicobros"));
  ASSERT_FALSE(p.isEmpty());
  EXPECT_EQ(p[0].Cabecera("x-api-key"), kApiKey.toUtf8());
  EXPECT_EQ(p[0].Cabecera("x-access-token"), kToken.toUtf8());
  EXPECT_EQ(lista, (QStringList{QStringLiteral("<Ninguna>"), QStringLiteral("UNI-DEMO-0001"),
                                QStringLiteral("UNI-DEMO-0002")}));
  // This fixture's TearDown has no log check, so the test makes its own, covering the company load
  // as well as the request.
  for (const auto& c : m_canal)
    if (c)
      for (const QString& linea : c->Textos()) {
        EXPECT_FALSE(linea.contains(kApiKey)) << linea.toStdString();
        EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
      }
}

}  // namespace
