// The SuperPos client against the loopback device (pagos-local's demo routes, or answers a test
// queues): the operation posted with its token, type and amount, the statuses that accept or
// refuse it and their texts, the status answer read and which statuses are final, the cancel,
// and the token kept out of the log.
#include "payments/superpos/usuperpos.h"

#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

// Exercises TSuperPos from both ends of the exchange: the requests the loopback device recorded,
// and the result, error text, remote id, state and txe the client is left with. The fixture starts
// a new device for each of its tests; a queued answer serves one matching request, and with none
// queued the demo routes reply. The teardown searches the captured log for this token, so each
// fixture test also checks that its own calls kept it out.
const QString kToken = QStringLiteral("token-superpos-8b2e");

class SuperPosCliente : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    host = pagos->Pagos().Url(QStringLiteral("superpos")).mid(QStringLiteral("http://").size());
  }
  // The log is searched before the base teardown runs, and empty channel slots are skipped. The
  // device goes before the clock it points to; if a test has already destroyed the device,
  // resetting the empty pointer does nothing.
  void TearDown() override {
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    }
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }
  // Searches the channels in order and stops at the first one that holds the fragment, so a caller
  // need not know which channel the client writes to.
  bool EnLog(const char* fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(QString::fromUtf8(fragmento))) return true;
    return false;
  }
  // With no method given the requests are not narrowed to one verb, which is what lets a test show
  // that nothing at all was sent.
  QList<TPeticionPagos> Peticiones(const QByteArray& metodo = {}) {
    return pagos->Pagos().Peticiones(QStringLiteral("superpos"), metodo);
  }
  // The path is a regular expression, so "/operation/.*" matches whatever id the client puts in
  // the URL.
  void Encolar(const QByteArray& metodo, const char* patron, int estado, const QByteArray& cuerpo = {}) {
    pagos->Pagos().Encolar("superpos", metodo, QString::fromLatin1(patron), {.Estado = estado, .Cuerpo = cuerpo});
  }

  // Declared before the device so that it is destroyed after it: members are destroyed in reverse
  // order.
  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  // Kept as a string of its own, so it still names the address once the device is gone.
  QString host;
};

TEST_F(SuperPosCliente, ElPagoLlevaTokenImporteReferenciaYTipo) {
  struct Caso {
    bool QR;
    double Importe;
    const char* Tipo;
    const char* Monto;
  };
  // The expected amounts are text, not numbers: 1500.5 has to appear as 1500.50, and parsing the
  // JSON would lose that last zero. For the same reason the body is matched as raw bytes below.
  for (const Caso& c : {Caso{true, 1500.5, "QR", "1500.50"}, Caso{false, 0.1 + 0.2, "CARD", "0.30"}}) {
    SCOPED_TRACE(c.Tipo);
    // Without this the second pass would find two POST requests and fail the count of one.
    pagos->Pagos().OlvidarPeticiones();
    TSuperPos cliente(host, kToken);
    QString error;
    ASSERT_TRUE(cliente.EnviarPago(QStringLiteral("REF-1"), c.QR, c.Importe, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // No answer was queued, so the id comes from the demo route, whose ids start with "sp-".
    EXPECT_TRUE(cliente.RemoteId().startsWith(QStringLiteral("sp-"))) << cliente.RemoteId().toStdString();
    const auto enviados = Peticiones("POST");
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_EQ(enviados[0].Ruta, QStringLiteral("/operation"));
    EXPECT_EQ(enviados[0].Cabecera("Content-Type"), QByteArray("application/json"));
    const QByteArray cuerpo = enviados[0].Cuerpo;
    EXPECT_TRUE(cuerpo.contains("\"access_token\":\"" + kToken.toUtf8() + "\"")) << cuerpo.constData();
    EXPECT_TRUE(cuerpo.contains(QByteArray("\"amount\":") + c.Monto)) << cuerpo.constData();
    EXPECT_TRUE(cuerpo.contains("\"reference\":\"REF-1\"")) << cuerpo.constData();
    EXPECT_TRUE(cuerpo.contains(QByteArray("\"type\":\"") + c.Tipo + "\"")) << cuerpo.constData();
  }
}

TEST_F(SuperPosCliente, ElPagoSoloSeAceptaCon202O204) {
  struct Caso {
    int Estado;
    QByteArray Cuerpo;
    bool Aceptado;
    QString RemoteId;
    QString Error;
  };
  // The HTTP status decides, not the body: 200 is refused and its R-78 dropped, while 204 is
  // accepted with no id at all.
  const Caso casos[] = {
      {202, R"({"remoteId":"R-77"})", true, "R-77", ""},
      {204, {}, true, "", ""},                      // accepted, no operation named
      {202, R"({"remoteId":12345})", true, "12345", ""},  // a number is its text
      {200, R"({"remoteId":"R-78"})", false, "", ""},     // not the device's acceptance
      {401, R"({"message":"x"})", false, "", "ACCESS_TOKEN invalido"},
      {500, {}, false, "", "Error desconocido. Reintente en unos momentos."},
      {400, R"({"message":"amount"})", false, "", "Error de validación-Verifique campo message."},
      {404, {}, false, "", ""},  // only the cancel has a text for 404
      {503, {}, false, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Estado);
    Encolar("POST", "/operation", c.Estado, c.Cuerpo);
    TSuperPos cliente(host, kToken);
    // The stale id and error show that each attempt overwrites both. After a 204, for example,
    // "anterior" and "previo" must both have become empty, so an earlier operation's id cannot be
    // taken for this one's.
    cliente.EstablecerRemoteId(QStringLiteral("anterior"));
    QString error = QStringLiteral("previo");
    EXPECT_EQ(cliente.EnviarPago(QStringLiteral("REF-2"), false, 10, error), c.Aceptado);
    EXPECT_EQ(cliente.RemoteId(), c.RemoteId);
    EXPECT_EQ(error, c.Error);
  }
}

TEST_F(SuperPosCliente, SinHostOTokenNoSeEnviaNada) {
  // The second pair has a token of two spaces, which counts as missing although the string is not
  // empty.
  for (const auto& [h, t] : {std::pair{QString(), kToken}, std::pair{host, QStringLiteral("  ")}}) {
    TSuperPos cliente(h, t);
    QString error;
    EXPECT_FALSE(cliente.Configurado());
    EXPECT_FALSE(cliente.EnviarPago(QStringLiteral("REF"), true, 10, error));
    EXPECT_FALSE(cliente.ConsultarEstado(error));
    EXPECT_FALSE(cliente.CancelarOperacion(error));
  }
  EXPECT_TRUE(Peticiones().isEmpty());
  // The settings are what the default client reads.
  SuperPosHost = host;
  SuperPosAccessToken = kToken;
  EXPECT_TRUE(TSuperPos().Configurado());
  // These settings are globals, so clearing them checks the unconfigured default client and also
  // keeps the values from reaching later tests.
  SuperPosHost.clear();
  SuperPosAccessToken.clear();
  EXPECT_FALSE(TSuperPos().Configurado());
}

TEST_F(SuperPosCliente, ElEstadoSeLeeYSoloCiertosSonFinales) {
  struct Caso {
    QByteArray Cuerpo;
    bool Final;
    int Estado;
    int Txe;
  };
  // Status is read from text or from a number, as "5" and 100 show. A txe that is absent or not
  // numeric reads as 0, and so does the status "abc", which is then not final.
  const Caso casos[] = {
      {R"({"status":"0","txe":"0"})", false, 0, 0},
      {R"({"status":"1"})", false, 1, 0},
      {R"({"status":"2"})", false, 2, 0},
      {R"({"status":"6","txe":"x"})", false, 6, 0},
      {R"({"status":"3"})", true, 3, 0},
      {R"({"status":"4"})", true, 4, 0},
      {R"({"status":"5","txe":"991","message":"Aprobada"})", true, 5, 991},
      {R"({"status":100})", true, 100, 0},
      {R"({"status":"7"})", true, 7, 0},  // unknown: final for the client, the wait goes on
      {R"({"status":"abc"})", false, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cuerpo.constData());
    Encolar("GET", "/operation/.*", 200, c.Cuerpo);
    TSuperPos cliente(host, kToken);
    // The space in the id checks the escaping: "R 1" must reach the device as R%201.
    cliente.EstablecerRemoteId(QStringLiteral("R 1"));
    QString error;
    // The result says whether the state is final, not whether the query worked: status 1 is read
    // correctly and still gives false.
    EXPECT_EQ(cliente.ConsultarEstado(error), c.Final);
    EXPECT_EQ(cliente.Estado(), c.Estado);
    EXPECT_EQ(cliente.Txe(), c.Txe);
  }
  const auto consultas = Peticiones("GET");
  ASSERT_FALSE(consultas.isEmpty());
  EXPECT_EQ(consultas[0].Ruta, QStringLiteral("/operation/R%201"));
  EXPECT_EQ(consultas[0].Parametro(QStringLiteral("access_token")), kToken);
  EXPECT_TRUE(EnLog("SuperPos: GET http://"));
  EXPECT_TRUE(EnLog("access_token=***"));
}

TEST_F(SuperPosCliente, UnaConsultaFallidaNoCambiaElEstado) {
  TSuperPos cliente(host, kToken);
  cliente.EstablecerRemoteId(QStringLiteral("R-9"));
  // Leaves the client at state 6 and txe 5, both non-zero, so a failed query that reset or
  // overwrote them would show. The false that follows means only that 6 is not final.
  Encolar("GET", "/operation/.*", 200, R"({"status":"6","txe":"5"})");
  QString error;
  EXPECT_FALSE(cliente.ConsultarEstado(error));
  // The 404 carries a status of 5, which would be final if its body were read. The last body is
  // valid JSON but an array, not an object.
  for (const auto& [estado, cuerpo] : {std::pair{404, QByteArray(R"({"status":"5"})")},
                                       std::pair{200, QByteArray("no es json")},
                                       std::pair{200, QByteArray(R"(["status"])")}}) {
    SCOPED_TRACE(estado);
    Encolar("GET", "/operation/.*", estado, cuerpo);
    EXPECT_FALSE(cliente.ConsultarEstado(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(cliente.Estado(), 6);
    EXPECT_EQ(cliente.Txe(), 5);
  }
  // The GET's failure text is the HTTP client's own.
  Encolar("GET", "/operation/.*", 404);
  EXPECT_FALSE(cliente.ConsultarEstado(error));
  EXPECT_EQ(error, QStringLiteral("Unexpected response status code: 404"));
}

TEST_F(SuperPosCliente, LaCancelacionYSusTextos) {
  TSuperPos cliente(host, kToken);
  QString error;
  ASSERT_TRUE(cliente.EnviarPago(QStringLiteral("REF-3"), true, 99.99, error));
  // The cancel takes no id: it uses the one the payment left in the client, copied here to compare
  // with the path.
  const QString id = cliente.RemoteId();
  EXPECT_TRUE(cliente.CancelarOperacion(error)) << error.toStdString();
  const auto puts = Peticiones("PUT");
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].Ruta, QStringLiteral("/cancel/") + id);
  EXPECT_EQ(puts[0].Parametro(QStringLiteral("access_token")), kToken);
  EXPECT_TRUE(puts[0].Cuerpo.isEmpty());
  // The demo device now reports the operation cancelled at the device.
  EXPECT_TRUE(cliente.ConsultarEstado(error));
  EXPECT_EQ(cliente.Estado(), int(TSuperPos::kCancelada));

  struct Caso {
    int Estado;
    bool Cancelada;
    QString Error;
  };
  const Caso casos[] = {
      {200, true, ""},
      {204, true, ""},
      {401, false, "ACCESS_TOKEN invalido"},
      {500, false, "Error desconocido. Reintente en unos momentos."},
      {400, false, "Error de validación-Verifique campo message."},
      {404, false,
       "Número de referencia no encontrada: El número de referencia no se encuentra procesada en la plataforma"},
      {409, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Estado);
    // The queued status takes the place of the demo route, so cancelling the same operation again
    // still gives each case its own answer.
    Encolar("PUT", "/cancel/.*", c.Estado);
    EXPECT_EQ(cliente.CancelarOperacion(error), c.Cancelada);
    // The error variable is shared by the cases, so 409 with an empty text also proves that the
    // text left by the 404 was cleared.
    EXPECT_EQ(error, c.Error);
  }
}

TEST_F(SuperPosCliente, ElDispositivoCaidoNoLevantaExcepciones) {
  const QString caido = host;
  // Destroying the device closes its port, and the calls below then fail to connect. Each must
  // report that as false with a text, since an exception leaving the client would fail the test.
  pagos.reset();  // nothing listens there any more
  TSuperPos cliente(caido, kToken);
  cliente.EstablecerRemoteId(QStringLiteral("R-1"));
  QString error;
  EXPECT_FALSE(cliente.EnviarPago(QStringLiteral("REF"), false, 1, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(cliente.ConsultarEstado(error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(cliente.CancelarOperacion(error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(SuperPosTextos, LosEstadosQueTerminanLaEspera) {
  // State 7 does not end the wait here, although ConsultarEstado returns true for it. A wait loop
  // therefore has to ask EstadoTerminal and not rely on that result alone.
  for (int e : {0, 1, 2, 6, 7, 99}) EXPECT_FALSE(TSuperPos::EstadoTerminal(e)) << e;
  for (int e : {3, 4, 5, 100}) EXPECT_TRUE(TSuperPos::EstadoTerminal(e)) << e;
  EXPECT_EQ(TSuperPos::TextoEstado(3), QStringLiteral("Rechazada (La plataforma rechazo el pago)"));
  // A terminal state may have no text, so callers must cope with an empty one.
  EXPECT_EQ(TSuperPos::TextoEstado(5), QString());
}

}  // namespace
