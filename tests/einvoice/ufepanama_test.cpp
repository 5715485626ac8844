// The Panama e-invoice provider's client against its stand-in on loopback: the attempts, their
// pauses and log lines, the gateways, and the lookup of a document by its CUFE.
#include "einvoice/ufepanama.h"

#include "platform/excepcion.h"
#include "tests/support/proveedor_fepanama_prueba.h"
#include "tests/support/servidor_crudo.h"
#include "tests/support/textos_gtest.h"

namespace {

using UfePanama = EntornoFEPanama;

const QString kDocumento = QStringLiteral(R"({"dGen":{"dVerForm":"1.0","dNombEm":"Añil & Cía"}})");

TResultadoEndpoint Enviar(const QString& Request = kDocumento) {
  TResultadoEndpoint r;
  EnviarDocumentoPanamaFE(Request, kOperacionRecepcionFEPanama, r);
  return r;
}

}  // namespace

// The headers go in their order, an empty key as an empty value, and the body byte for byte; the
// keys never reach the log.
TEST_F(UfePanama, CabecerasEnOrdenYCuerpoTalCual) {
  TServidorCrudoPrueba crudo("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"Data\":[]}");
  crudo.Iniciar();
  ServidorFEPanamaProduccion = crudo.Url(QStringLiteral("/"));
  DatosFEPanama.subscriptionKey.clear();
  const TResultadoEndpoint r = Enviar();
  EXPECT_EQ(r.CodigoEstado, 200);
  EXPECT_EQ(r.TextoRespuesta, QStringLiteral("{\"Data\":[]}"));
  const QList<QByteArray> recibidas = crudo.Recibidas();
  ASSERT_EQ(recibidas.size(), 1);
  const QByteArray& q = recibidas[0];
  EXPECT_TRUE(q.startsWith("POST /mdl18/feRecepFEDGI HTTP/1.1\r\n")) << q.toStdString();
  const QList<QByteArray> esperadas = {"Content-Type: application/json\r\n", "Accept: application/json\r\n",
                                       "api-key: " + kApiKey.toUtf8() + "\r\n", "ocp-apim-subscription-key:"};
  qsizetype desde = 0;
  for (const QByteArray& e : esperadas) {
    const qsizetype en = q.indexOf(e, desde);
    EXPECT_GE(en, desde) << e.toStdString() << " in\n" << q.toStdString();
    if (en >= 0) desde = en + e.size();
  }
  EXPECT_TRUE(q.contains("\r\nocp-apim-subscription-key:\r\n") || q.contains("\r\nocp-apim-subscription-key: \r\n"))
      << q.toStdString();
  EXPECT_TRUE(q.endsWith("\r\n\r\n" + kDocumento.toUtf8())) << q.toStdString();
  EXPECT_EQ(LineasDelLog(QStringLiteral("PANAMA: ")),
            (QStringList{QStringLiteral("PANAMA: Intento 1/3 - URL: ") + crudo.Url(QStringLiteral("/mdl18/feRecepFEDGI")),
                         QStringLiteral("PANAMA: Intento 1 exitoso - Código: 200")}));
}

// Any status is an answer after one attempt; a transport failure is tried three times with two
// pauses and ends in 500 with the third error quoted.
TEST_F(UfePanama, IntentosPausasYResultado) {
  Proveedor->Responder("feRecepFEDGI", 400, R"({"Code":"400","Message":"dRuc inválido"})");
  TResultadoEndpoint r = Enviar();
  EXPECT_EQ(r.CodigoEstado, 400);
  EXPECT_EQ(r.TextoRespuesta, QStringLiteral(R"({"Code":"400","Message":"dRuc inválido"})"));
  EXPECT_EQ(Proveedor->Peticiones().size(), 1u);
  EXPECT_TRUE(Pausas.empty());
  EXPECT_EQ(LineasDelLog(QStringLiteral("PANAMA: ")).size(), 2);
  EXPECT_EQ(LineasDelLog(QStringLiteral("PANAMA: Intento 1 exitoso - Código: 400")).size(), 1);

  // The provider gone: three failures.
  LimpiarLog();
  Proveedor->Detener();
  r = Enviar();
  EXPECT_EQ(r.CodigoEstado, 500);
  const QStringList fallos = LineasDelLog(QStringLiteral("PANAMA: Intento "));
  ASSERT_EQ(fallos.size(), 6) << fallos.join(QLatin1Char('\n')).toStdString();
  const QString tercero = fallos[5].mid(fallos[5].indexOf(QStringLiteral(" - Error: ")) + 10);
  EXPECT_TRUE(fallos[5].startsWith(QStringLiteral("PANAMA: Intento 3 falló - Error: "))) << fallos[5].toStdString();
  EXPECT_FALSE(tercero.isEmpty());
  EXPECT_EQ(r.TextoRespuesta, QStringLiteral("Error al enviar Factura Electronica después de 3 intentos. Último error: ") + tercero);
  EXPECT_EQ(LineasDelLog(QStringLiteral("PANAMA: Esperando 3 segundos antes de reintentar...")).size(), 2);
  EXPECT_EQ(Pausas, (std::vector<int>{3000, 3000}));
  EXPECT_EQ(LineasDelLog(QStringLiteral("PANAMA: FALLO DEFINITIVO - ")), QStringList{QStringLiteral("PANAMA: FALLO DEFINITIVO - ") + r.TextoRespuesta});
}

// The first attempt fails (the provider's certificate not trusted yet), the second is answered.
TEST_F(UfePanama, UnFalloYDespuesLaRespuesta) {
  THttpCliente::EstablecerArchivoCA(QString());
  AlPausar = [this] { THttpCliente::EstablecerArchivoCA(Proveedor->ArchivoCA()); };
  Proveedor->Responder("feRecepFEDGI", 201, R"({"ok":true})");
  const TResultadoEndpoint r = Enviar();
  EXPECT_EQ(r.CodigoEstado, 201);
  EXPECT_EQ(r.TextoRespuesta, QStringLiteral(R"({"ok":true})"));
  EXPECT_EQ(Pausas, std::vector<int>{3000});
  const QStringList intentos = LineasDelLog(QStringLiteral("PANAMA: Intento "));
  ASSERT_EQ(intentos.size(), 4) << intentos.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(intentos[1].startsWith(QStringLiteral("PANAMA: Intento 1 falló - Error: ")));
  EXPECT_EQ(intentos[3], QStringLiteral("PANAMA: Intento 2 exitoso - Código: 201"));
  EXPECT_TRUE(LineasDelLog(QStringLiteral("PANAMA: FALLO DEFINITIVO")).isEmpty());
}

// bFEEnProduccion chooses the gateway; an empty one sends nothing and fails at once.
TEST_F(UfePanama, LaPasarelaDeCadaAmbiente) {
  bFEEnProduccion = false;
  ServidorFEPanamaPruebas = Proveedor->Pasarela() + QStringLiteral("/");
  ServidorFEPanamaProduccion = QStringLiteral("https://127.0.0.1:9");
  EXPECT_EQ(DireccionOperacionFEPanama(QStringLiteral("feConsFE")), Proveedor->Pasarela() + QStringLiteral("/mdl18/feConsFE"));
  EXPECT_EQ(Enviar().CodigoEstado, 200);
  ASSERT_EQ(Proveedor->Peticiones().size(), 1u);
  EXPECT_EQ(Proveedor->Peticiones()[0].Ruta, "/mdl18/feRecepFEDGI");

  // A host without scheme goes over HTTPS.
  ServidorFEPanamaPruebas = QStringLiteral("fe-pruebas.proveedor.example");
  EXPECT_EQ(DireccionOperacionFEPanama(QStringLiteral("feRecepFEDGI")),
            QStringLiteral("https://fe-pruebas.proveedor.example/mdl18/feRecepFEDGI"));

  LimpiarLog();
  ServidorFEPanamaPruebas.clear();
  const TResultadoEndpoint r = Enviar();
  EXPECT_EQ(r.CodigoEstado, 500);
  EXPECT_EQ(r.TextoRespuesta, kServidorFEPanamaNoConfigurado);
  EXPECT_EQ(Proveedor->Peticiones().size(), 1u);
  EXPECT_TRUE(LineasDelLog(QStringLiteral("PANAMA: Intento")).isEmpty());
  EXPECT_TRUE(Pausas.empty());
}

// The lookup: its request written by the JSON writer, the two members of the answer; in the test
// environment nothing is sent and the result stays as it was.
TEST_F(UfePanama, ConsultaPorCUFE) {
  TfeConsFEResult r{QStringLiteral("antes"), QStringLiteral("antes")};
  bFEEnProduccion = false;
  ConsultarFEPanama(QStringLiteral("FE0120000"), r);
  EXPECT_EQ(r.dFecProc, QStringLiteral("antes"));
  EXPECT_EQ(r.dProtAut, QStringLiteral("antes"));
  EXPECT_TRUE(Proveedor->Peticiones().empty());

  bFEEnProduccion = true;
  Proveedor->Responder("feConsFE", 200, R"({"Data":[{"dProtAut":"P-77","dFecProc":"2025-03-14T10:00:00-05:00"}]})");
  const QString cufe = QStringLiteral(R"(FE01"2\x)");
  ConsultarFEPanama(cufe, r);
  EXPECT_EQ(r.dFecProc, QStringLiteral("2025-03-14T10:00:00-05:00"));
  EXPECT_EQ(r.dProtAut, QStringLiteral("P-77"));
  ASSERT_EQ(Proveedor->Peticiones().size(), 1u);
  EXPECT_EQ(Proveedor->Peticiones()[0].Ruta, "/mdl18/feConsFE");
  EXPECT_EQ(Proveedor->Peticiones()[0].Cuerpo, QByteArray(R"({"gCompanyCode":"EMP-PA-01","dCUFE":"FE01\"2\\x"})"));

  // Another status: both empty, no error.
  Proveedor->Responder("feConsFE", 404, R"({"Message":"no existe"})");
  ConsultarFEPanama(cufe, r);
  EXPECT_TRUE(r.dFecProc.isEmpty());
  EXPECT_TRUE(r.dProtAut.isEmpty());
}

// A 200 answer that cannot be read raises; what was read before the gap stays.
TEST_F(UfePanama, ConsultaIlegibleFalla) {
  const struct {
    const char* cuerpo;
    const char* fecha;
  } casos[] = {
      {R"({"Data":[]})", ""},
      {R"({"Code":"200"})", ""},
      {R"(<html>Service Unavailable</html>)", ""},
      {R"({"Data":[{"dProtAut":"P-1"}]})", ""},
      {R"({"Data":[{"dFecProc":"2025-03-14T10:00:00-05:00"}]})", "2025-03-14T10:00:00-05:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuerpo);
    Proveedor->Responder("feConsFE", 200, c.cuerpo);
    TfeConsFEResult r{QStringLiteral("x"), QStringLiteral("x")};
    EXPECT_THROW(ConsultarFEPanama(QStringLiteral("FE01"), r), Excepcion);
    EXPECT_EQ(r.dFecProc, QString::fromUtf8(c.fecha));
    EXPECT_TRUE(r.dProtAut.isEmpty());
  }
}
