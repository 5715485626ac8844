// One SOAP call over a real HTTP(S) server on 127.0.0.1 playing the tax authority: the request as
// it leaves, the answers and failures as the caller sees them, verified TLS and the loopback guard.
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/usoap.h"
#include "einvoice/uservicios_afip.h"
#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"
#include "tests/support/servidor_crudo.h"
#include "tests/support/servidor_http.h"
#include "tests/support/textos_gtest.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

const char kRespuestaLogin[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Body><loginCmsResponse xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">"
    "<loginCmsReturn>&lt;loginTicketResponse/&gt;</loginCmsReturn></loginCmsResponse></soapenv:Body></soapenv:Envelope>";

const char kFalla[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Body><soapenv:Fault><faultcode xmlns:ns1=\"http://xml.apache.org/axis/\">ns1:coe.notAuthorized</faultcode>"
    "<faultstring>Computador no autorizado a acceder al servicio</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";

// What the fake login service saw of each request.
struct SoapTransportePeticion {
  std::string Ruta, TipoContenido, Accion, Cuerpo;
};

class SoapTransporte : public ::testing::Test {
protected:
  void SetUp() override {
    RestablecerAjustes();
    OlvidarServiciosSoap();
    RegistrarServicioLoginCMS(true);
  }
  void TearDown() override {
    RestablecerAjustes();
    OlvidarServiciosSoap();
  }

  // Answers kRespuestaLogin at the login path of the server, or whatever respuesta does.
  void Servir(TServidorHttpPrueba& servidor,
              std::function<void(httplib::Response&)> respuesta = [](httplib::Response& res) {
                res.set_content(kRespuestaLogin, "text/xml; charset=utf-8");
              }) {
    servidor.Servidor().Post(".*", [this, respuesta](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> candado(m_candado);
        m_peticiones.push_back({req.path, req.get_header_value("Content-Type"), req.get_header_value("SOAPAction"), req.body});
      }
      respuesta(res);
    });
    servidor.Iniciar();
  }
  std::vector<SoapTransportePeticion> Peticiones() {
    std::lock_guard<std::mutex> candado(m_candado);
    return m_peticiones;
  }
  static loginCmsResponse Ingresar() {
    loginCms_Type p;
    p.in0 = QStringLiteral("ZmlybWE=");
    return CrearProxyLoginCMS()->loginCms(p);
  }
  // The transport failure of a login, or an empty text when it raised none (or another one).
  static ETransportExecption FalloDeIngreso() {
    try {
      Ingresar();
    } catch (const ETransportExecption& e) {
      return e;
    } catch (const std::exception& e) {
      return ETransportExecption(QStringLiteral("otra excepción: ") + MensajeDe(e));
    }
    return ETransportExecption(QString());
  }

private:
  std::mutex m_candado;
  std::vector<SoapTransportePeticion> m_peticiones;
};

}  // namespace

TEST_F(SoapTransporte, UnaLlamadaEsUnPOSTConSuAccionYSuSobre) {
  TServidorHttpPrueba servidor;
  Servir(servidor);
  ServidorWSAAProduccion = servidor.Url(QString());
  const loginCmsResponse r = Ingresar();
  EXPECT_EQ(r.loginCmsReturn, "<loginTicketResponse/>");
  const auto peticiones = Peticiones();
  ASSERT_EQ(peticiones.size(), 1u);
  EXPECT_EQ(peticiones[0].Ruta, "/ws/services/LoginCms");
  EXPECT_EQ(peticiones[0].TipoContenido, "text/xml; charset=utf-8");
  EXPECT_EQ(peticiones[0].Accion, "\"\"");  // the empty action, in its quotes
  EXPECT_NE(peticiones[0].Cuerpo.find("<loginCms xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\"><in0>ZmlybWE=</in0>"),
            std::string::npos);

  // An action of its own travels in the quotes as it is.
  TServicioSoap servicio;
  servicio.Nombre = QStringLiteral("Prueba");
  servicio.EspacioNombres = QString::fromLatin1(kEspacioLoginCMS);
  TOperacionSoap op;
  op.Nombre = QStringLiteral("loginCms");
  op.AccionSoap = QStringLiteral("http://ar.gov.afip.dif.FEV1/FEDummy");
  servicio.Operaciones = {op};
  const TProxySoap proxy(servicio, servidor.Url(QStringLiteral("/otra")));
  loginCmsResponse otra;
  proxy.Llamar(QStringLiteral("loginCms"), loginCms_Type(), otra);
  ASSERT_EQ(Peticiones().size(), 2u);
  EXPECT_EQ(Peticiones()[1].Ruta, "/otra");
  EXPECT_EQ(Peticiones()[1].Accion, "\"http://ar.gov.afip.dif.FEV1/FEDummy\"");
  // An operation the service does not have is refused before anything is sent.
  EXPECT_THROW(proxy.Llamar(QStringLiteral("FEDummy"), loginCms_Type(), otra), Excepcion);
  EXPECT_EQ(Peticiones().size(), 2u);
}

TEST_F(SoapTransporte, FallasDelIntercambio) {
  const QString prefijo = QStringLiteral("Failed to post and process response: ");
  {
    SCOPED_TRACE("HTTP 500 con una falla: el error SOAP, sin reintento");
    TServidorHttpPrueba servidor;
    Servir(servidor, [](httplib::Response& res) {
      res.status = 500;
      res.set_content(kFalla, "text/xml; charset=utf-8");
    });
    ServidorWSAAProduccion = servidor.Url(QString());
    try {
      Ingresar();
      ADD_FAILURE() << "sin falla";
    } catch (const ESOAPException& e) {
      EXPECT_EQ(e.CodigoFalla(), "ns1:coe.notAuthorized");
      EXPECT_EQ(e.TextoFalla(), "Computador no autorizado a acceder al servicio");
      EXPECT_EQ(e.Mensaje(), "ns1:coe.notAuthorized - Computador no autorizado a acceder al servicio");
    }
    EXPECT_EQ(Peticiones().size(), 1u);
  }
  {
    SCOPED_TRACE("HTTP 500 sin falla");
    TServidorHttpPrueba servidor;
    Servir(servidor, [](httplib::Response& res) {
      res.status = 500;
      res.set_content("<html>Internal error</html>", "text/html");
    });
    ServidorWSAAProduccion = servidor.Url(QString());
    const ETransportExecption e = FalloDeIngreso();
    EXPECT_EQ(e.Mensaje(), prefijo + "El servidor respondió HTTP 500 Internal Server Error sin una falla SOAP.");
    EXPECT_EQ(e.Tipo(), TTipoFallo::EstadoHttp);
    EXPECT_EQ(e.CodigoHttp(), 500);
  }
  {
    SCOPED_TRACE("HTTP 503 con un sobre sin falla");
    TServidorHttpPrueba servidor;
    Servir(servidor, [](httplib::Response& res) {
      res.status = 503;
      res.set_content(kRespuestaLogin, "text/xml");
    });
    ServidorWSAAProduccion = servidor.Url(QString());
    const ETransportExecption e = FalloDeIngreso();
    EXPECT_EQ(e.Mensaje(), prefijo + "El servidor respondió HTTP 503 Service Unavailable.");
    EXPECT_EQ(e.CodigoHttp(), 503);
  }
  {
    SCOPED_TRACE("HTTP 200 que no es un sobre");
    TServidorHttpPrueba servidor;
    Servir(servidor, [](httplib::Response& res) { res.set_content("{\"ok\": true}", "application/json"); });
    ServidorWSAAProduccion = servidor.Url(QString());
    const ETransportExecption e = FalloDeIngreso();
    EXPECT_TRUE(e.Mensaje().startsWith(prefijo + "La respuesta no es XML legible")) << e.Mensaje().toStdString();
    EXPECT_EQ(e.Tipo(), TTipoFallo::General);
  }
  {
    SCOPED_TRACE("la conexión se cierra sin respuesta");
    TServidorCrudoPrueba servidor{QByteArray()};
    servidor.Iniciar();
    ServidorWSAAProduccion = servidor.Url(QString());
    const ETransportExecption e = FalloDeIngreso();
    EXPECT_TRUE(e.Mensaje().startsWith(prefijo + "Error de comunicación con 127.0.0.1")) << e.Mensaje().toStdString();
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion);  // the client's kind, kept
    EXPECT_EQ(servidor.Peticiones(), 1);
  }
  {
    SCOPED_TRACE("una respuesta más lenta que AfipTiempoRespuestaMs");
    TServidorHttpPrueba servidor;
    std::atomic<bool> soltar{false};
    Servir(servidor, [&soltar](httplib::Response& res) {
      for (int i = 0; i < 100 && !soltar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content(kRespuestaLogin, "text/xml");
    });
    ServidorWSAAProduccion = servidor.Url(QString());
    AfipTiempoRespuestaMs = 300;
    const ETransportExecption e = FalloDeIngreso();
    soltar = true;
    EXPECT_EQ(e.Mensaje(), prefijo + QStringLiteral("Read timed out from 127.0.0.1:%1.").arg(servidor.Puerto()));
    EXPECT_EQ(e.Tipo(), TTipoFallo::TiempoAgotadoLectura);
    EXPECT_EQ(Peticiones().size(), 5u);  // one for each of the five recording servers: no retry
  }
}

TEST_F(SoapTransporte, HTTPSVerificadoConLaCADeAfipSolamente) {
  QTemporaryDir dir;
  const TCertificadosPrueba certificados = TCertificadosPrueba::Generar(dir.path());
  TServidorHttpPrueba servidor(certificados);
  Servir(servidor);
  ServidorWSAAProduccion = servidor.Url(QString());

  ArchivoCAAfip.clear();
  const ETransportExecption sinCA = FalloDeIngreso();
  EXPECT_TRUE(sinCA.Mensaje().startsWith("Failed to post and process response: Error de comunicación con 127.0.0.1"))
      << sinCA.Mensaje().toStdString();
  EXPECT_EQ(sinCA.Tipo(), TTipoFallo::Conexion);

  ArchivoCAAfip = certificados.Ca;
  EXPECT_EQ(Ingresar().loginCmsReturn, "<loginTicketResponse/>");
  // The program's own CA, which verifies every other service, is left as it was.
  EXPECT_EQ(THttpCliente::ArchivoCA(), QString());
}

TEST_F(SoapTransporte, ConSoloLoopbackNadaSaleDe127001) {
  ASSERT_EQ(qEnvironmentVariable("MOSTROVA_SOLO_LOOPBACK"), "1");  // the test runner's
  // Were anything to leave, it would go through this proxy on loopback, which counts it.
  TServidorCrudoPrueba intermediario{QByteArray("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")};
  intermediario.Iniciar();
  const QByteArray proxy = intermediario.Url(QString()).toUtf8();
  qputenv("https_proxy", proxy);
  qputenv("HTTPS_PROXY", proxy);
  qputenv("http_proxy", proxy);
  ServidorWSAAProduccion = QStringLiteral("https://wsaa.afip.gov.ar");
  const ETransportExecption e = FalloDeIngreso();
  qunsetenv("https_proxy");
  qunsetenv("HTTPS_PROXY");
  qunsetenv("http_proxy");
  EXPECT_EQ(e.Mensaje(), "Failed to post and process response: Con MOSTROVA_SOLO_LOOPBACK=1 los servicios de AFIP "
                         "solo se alcanzan en 127.0.0.1 o localhost, no en «wsaa.afip.gov.ar»: apunte la "
                         "configuración al servidor de prueba.");
  EXPECT_EQ(intermediario.Peticiones(), 0);

  struct Caso {
    const char* url;
    bool admitida;
  } casos[] = {
      {"http://127.0.0.1:8080/ws/services/LoginCms", true},
      {"https://localhost/x", true},
      {"https://LOCALHOST:1/", true},
      {"https://wsaa.afip.gov.ar/ws/services/LoginCms", false},
      {"https://127.0.0.1.nip.io/", false},
      {"https://127.0.0.1@aws.afip.gov.ar/", false},
      {"https://localhost.afip.gov.ar/", false},
      {"https://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"127.0.0.1:8080", false},
      {"", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.url);
    bool admitida = true;
    try {
      ComprobarDestinoAfip(QString::fromUtf8(c.url));
    } catch (const ETransportExecption&) {
      admitida = false;
    }
    EXPECT_EQ(admitida, c.admitida);
  }
  // Without the guard only the form of the address is checked.
  qunsetenv("MOSTROVA_SOLO_LOOPBACK");
  EXPECT_NO_THROW(ComprobarDestinoAfip(QStringLiteral("https://wsaa.afip.gov.ar/ws/services/LoginCms")));
  EXPECT_THROW(ComprobarDestinoAfip(QStringLiteral("wsaa.afip.gov.ar")), ETransportExecption);
  qputenv("MOSTROVA_SOLO_LOOPBACK", "1");
}
