// The cloud client against a real HTTP server on 127.0.0.1 playing the cloud.
#include "sync/unube.h"

#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <QProcess>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

QByteArray ConGzip(const QByteArray& texto) {
  QProcess p;
  p.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
  p.waitForStarted();
  p.write(texto);
  p.closeWriteChannel();
  p.waitForFinished();
  return p.readAllStandardOutput();
}

const QByteArray kClave = "s3creta-Ñ";

class ClienteNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_servidor.Servidor().Post("/api/Users/login", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_logins;
      m_ultimoLogin = QByteArray::fromStdString(q.body);
      m_tipoLogin = QByteArray::fromStdString(q.get_header_value("Content-Type"));
      m_acceptLogin = QByteArray::fromStdString(q.get_header_value("Accept"));
      m_authLogin = q.has_header("Authorization");
      r.status = m_estadoLogin;
      r.set_content(m_respuestaLogin.toStdString(), "application/json");
    });
    m_servidor.Servidor().Get(R"(/api/(.*))", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      m_gets << QByteArray::fromStdString(q.target);
      m_auth << QByteArray::fromStdString(q.get_header_value("Authorization"));
      m_agente = QByteArray::fromStdString(q.get_header_value("User-Agent"));
      m_aceptaGzip = QByteArray::fromStdString(q.get_header_value("Accept-Encoding"));
      if (m_auth.last() != m_tokenValido && !m_sinToken) {
        r.status = 401;
        return;
      }
      r.status = m_estadoGet;
      r.set_content(m_cuerpoGet.toStdString(), m_tipoGet.toStdString());
      if (!m_codificacionGet.isEmpty()) r.set_header("Content-Encoding", m_codificacionGet.toStdString());
    });
    m_servidor.Servidor().Put("/api/Operadores/updatePassword", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_puts;
      m_ultimoPut = QByteArray::fromStdString(q.body);
      m_auth << QByteArray::fromStdString(q.get_header_value("Authorization"));
      r.status = m_estadoPut;
      r.set_content(m_cuerpoPut.toStdString(), "application/json");
    });
    m_servidor.Iniciar();
    UrlApiNube = m_servidor.Url(QStringLiteral("/api/"));
    EstablecerIntentarLoginOnline(true);
    EstablecerCredencialesNube(QStringLiteral("ana@demo"), QString::fromUtf8(kClave));
    EstablecerTokenApi(QString());
  }
  void TearDown() override {
    m_servidor.Detener();
    EstablecerIntentarLoginOnline(false);
    EstablecerCredencialesNube(QString(), QString());
    EstablecerTokenApi(QString());
    EntornoDatos::TearDown();
  }
  void LoginDa(int estado, const QByteArray& cuerpo) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_estadoLogin = estado;
    m_respuestaLogin = cuerpo;
  }
  // No log line of any channel carries the password or a token.
  void SinSecretosEnLog() {
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(QString::fromUtf8(kClave))) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QStringLiteral("tok-"))) << linea.toStdString();
      }
  }
  bool LogContiene(const QString& texto) {
    for (const auto& canal : m_canal)
      if (canal->Contiene(texto)) return true;
    return false;
  }

  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  int m_logins = 0, m_puts = 0;
  int m_estadoLogin = 200, m_estadoGet = 200, m_estadoPut = 200;
  QByteArray m_respuestaLogin = R"({"id":"tok-1","ttl":7200,"userId":7.9})";
  QByteArray m_ultimoLogin, m_tipoLogin, m_acceptLogin, m_ultimoPut, m_agente, m_aceptaGzip;
  bool m_authLogin = false;
  QList<QByteArray> m_gets, m_auth;
  QByteArray m_tokenValido = "tok-1";
  bool m_sinToken = false;
  QByteArray m_cuerpoGet = R"([{"id":1,"sDescripcion":"Café"}])";
  QByteArray m_codificacionGet;
  // The test server gzips JSON bodies itself when asked to; other types go as they are.
  QByteArray m_tipoGet = "application/json";
  QByteArray m_cuerpoPut;
};

TEST_F(ClienteNube, LoginEnviaElCuerpoEnOrdenYGuardaVencimientoYUsuario) {
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(12, 0)));
  QString error;
  EXPECT_EQ(ObtenerToken(QStringLiteral("ana@demo"), QString::fromUtf8(kClave), error), QStringLiteral("tok-1"));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(m_ultimoLogin, QByteArray(R"({"username":"ana@demo","password":")") + kClave +
                               R"(","realm":"demo","ttl":7200})");
  EXPECT_EQ(m_tipoLogin, "application/json");
  EXPECT_EQ(m_acceptLogin, "application/json");
  EXPECT_FALSE(m_authLogin);
  EXPECT_EQ(VencimientoTokenApi(), QDateTime(QDate(2024, 3, 10), QTime(14, 0)));
  EXPECT_EQ(UsuarioIdApi(), 7);

  // Without an at sign the realm is empty; a reply without id is no token and no error.
  LoginDa(200, R"({"ttl":7200})");
  reloj.Avanzar(60000);
  EXPECT_EQ(ObtenerToken(QStringLiteral("ana"), QStringLiteral("x"), error), QString());
  EXPECT_TRUE(m_ultimoLogin.contains(R"("realm":"")"));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(VencimientoTokenApi(), QDateTime(QDate(2024, 3, 10), QTime(12, 1)));
  EXPECT_EQ(UsuarioIdApi(), 0);
  SinSecretosEnLog();
}

TEST_F(ClienteNube, LoginRechazadoInactivoSinVerificarHtmlYErrores) {
  struct Caso {
    const char* nombre;
    int estado;
    QByteArray cuerpo;
    QString token;          // returned (when nothing raises)
    QString error;          // the error text
    bool lanza;
    bool inactivo, sinVerificar;
    int intentos;
  };
  const Caso casos[] = {
      {"rechazado", 401, R"({"error":{"message":"login failed","code":"LOGIN_FAILED"}})", kLoginFallido,
       QStringLiteral("ERROR READING DATA 4xx: login failed"), false, false, false, 1},
      {"inactivo", 401, R"({"error":{"message":"Usuario inactivo","code":"LOGIN_FAILED_INACTIVO"}})", {},
       QStringLiteral("ERROR READING DATA 4xx: Usuario inactivo"), true, true, false, 1},
      {"sin verificar", 401,
       R"({"error":{"message":"login failed","code":"LOGIN_FAILED_EMAIL_NOT_VERIFIED"}})", kLoginFallido,
       QStringLiteral("ERROR READING DATA 4xx: login failed"), false, false, true, 1},
      {"html", 200, "<!DOCTYPE html><html><body>Mantenimiento</body></html>", {},
       QStringLiteral("Error en la respuesta del servidor"), false, false, false, 1},
      {"servidor", 503, R"({"error":{"message":"caido"}})", {}, QStringLiteral("ERROR READING DATA 5xx: caido"),
       true, false, false, 1},
      {"json roto", 200, "{\"id\":", {}, QStringLiteral("Error de JSON: "), false, false, false, 1},
      {"otro estado", 302, "", {}, {}, false, false, false, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LoginDa(c.estado, c.cuerpo);
    m_logins = 0;
    QString error;
    QString token = QStringLiteral("sin cambiar");
    try {
      token = ObtenerToken(QStringLiteral("ana@demo"), QString::fromUtf8(kClave), error);
      EXPECT_FALSE(c.lanza);
      EXPECT_EQ(token, c.token);
    } catch (const Excepcion& e) {
      EXPECT_TRUE(c.lanza);
      EXPECT_EQ(e.Mensaje(), QStringLiteral("Error en conexion al servidor: ") + c.error);
      EXPECT_EQ(token, QStringLiteral("sin cambiar"));
    }
    EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_EQ(UsuarioNoActivoApi(), c.inactivo);
    EXPECT_EQ(EmailNoVerificadoApi(), c.sinVerificar);
    EXPECT_EQ(m_logins, c.intentos);
  }
  SinSecretosEnLog();
}

TEST_F(ClienteNube, SinLoginOnlineNoSeEnviaNada) {
  EstablecerIntentarLoginOnline(false);
  QString error;
  EXPECT_EQ(ObtenerToken(QStringLiteral("ana@demo"), QStringLiteral("x"), error), QString());
  EXPECT_EQ(m_logins, 0);
  QString datos;
  EXPECT_THROW(ObtenerDatosDesdeApi(QStringLiteral("Productos"), datos), Excepcion);
  EXPECT_EQ(m_logins, 0);
  EXPECT_TRUE(m_gets.isEmpty());
}

TEST_F(ClienteNube, LoginCaidoAlConectarDaErrorSinLanzar) {
  m_servidor.Detener();
  QString error;
  EXPECT_EQ(ObtenerToken(QStringLiteral("ana@demo"), QStringLiteral("x"), error), QString());
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(ClienteNube, DescargaIniciaSesionYReintentaTras401) {
  // The held token was revoked: the first GET gets 401, the client logs in and tries again.
  EstablecerTokenApi(QStringLiteral("tok-viejo"));
  QString datos;
  ObtenerDatosDesdeApi(QStringLiteral("Productos?filter[where][idtabla]=Productos&access_token=tok-viejo"), datos);
  EXPECT_EQ(datos, QString::fromUtf8(m_cuerpoGet));
  EXPECT_EQ(m_logins, 1);
  ASSERT_EQ(m_auth.size(), 2);
  EXPECT_EQ(m_auth[0], "tok-viejo");
  EXPECT_EQ(m_auth[1], "tok-1");  // the token itself, no scheme word
  EXPECT_EQ(m_aceptaGzip, "gzip");
  EXPECT_EQ(TokenApi(), QStringLiteral("tok-1"));
  EXPECT_TRUE(LogContiene(QStringLiteral("ana@demo: ObtenerDatosDesdeApi/Productos?filter[where][idtabla]=Productos&access_token=*** ERROR: ")));
  SinSecretosEnLog();

  // A token that the cloud never accepts: three tries, an empty result, nothing raised.
  m_tokenValido = "ninguno";
  m_logins = 0;
  m_gets.clear();
  EXPECT_NO_THROW(ObtenerDatosDesdeApi(QStringLiteral("Productos"), datos));
  EXPECT_TRUE(datos.isEmpty());
  EXPECT_EQ(m_gets.size(), 3);
  EXPECT_EQ(m_logins, 3);
}

TEST_F(ClienteNube, CuerposGzipCortosYPlanos) {
  const QByteArray json = R"([{"id":"a1","sNombre":"Güemes"},{"id":"a2","sNombre":"Ñuñoa"}])";
  struct Caso { const char* nombre; QByteArray cuerpo; QByteArray tipo; QString esperado; };
  const Caso casos[] = {
      {"gzip del servidor", json, "application/json", QString::fromUtf8(json)},
      {"gzip propio", ConGzip(json), "application/octet-stream", QString::fromUtf8(json)},
      {"plano", json, "application/octet-stream", QString::fromUtf8(json)},
      {"corto", "[ ]       ", "application/octet-stream", QStringLiteral("[]")},
      {"vacio", "", "application/octet-stream", QStringLiteral("[]")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m_cuerpoGet = c.cuerpo;
    m_tipoGet = c.tipo;
    QString datos;
    ObtenerDatosDesdeApi(QStringLiteral("Clientes"), datos);
    EXPECT_EQ(datos, c.esperado);
  }
}

TEST_F(ClienteNube, DescargaConFalloDelServidorLanza) {
  m_estadoGet = 500;
  QString datos = QStringLiteral("x");
  try {
    ObtenerDatosDesdeApi(QStringLiteral("Productos"), datos);
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Error al descargar: Unexpected response status code: 500"));
  }
  EXPECT_TRUE(datos.isEmpty());
  EXPECT_EQ(m_gets.size(), 1);
}

TEST_F(ClienteNube, ValorTablaUsaElRecursoYNuncaLanza) {
  QString resultado;
  ObtenerValorTablaDesdeApi(QString(), QStringLiteral("VentasItems"), QStringLiteral("[idtabla]=VentasItems"), resultado);
  EXPECT_EQ(resultado, QString::fromUtf8(m_cuerpoGet));
  ASSERT_EQ(m_gets.size(), 1);
  EXPECT_EQ(m_gets[0], "/api/Ventasitems?filter[where][idtabla]=VentasItems");

  m_estadoGet = 500;
  m_gets.clear();
  EXPECT_NO_THROW(ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=X"), resultado));
  EXPECT_TRUE(resultado.isEmpty());
  EXPECT_EQ(m_gets.size(), 3);

  // A rejected token is dropped, and the next attempt logs in again.
  m_estadoGet = 200;
  m_gets.clear();
  m_logins = 0;
  EstablecerTokenApi(QStringLiteral("tok-viejo"));
  ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=X"), resultado);
  EXPECT_EQ(resultado, QString::fromUtf8(m_cuerpoGet));
  EXPECT_EQ(m_gets.size(), 2);
  EXPECT_EQ(m_logins, 1);
  SinSecretosEnLog();
}

TEST_F(ClienteNube, UrlExternaSinTokenConAgenteYCuerpoComprimidoONo) {
  m_sinToken = true;
  const QByteArray json = R"({"razonSocial":"Panadería Sur S.A."})";
  QString datos;
  m_cuerpoGet = ConGzip(json);
  m_tipoGet = "application/octet-stream";
  ObtenerDatosDesdeUrl(m_servidor.Url(QStringLiteral("/api/padron?cuit=20123456789&apikey=zz")), datos);
  EXPECT_EQ(datos, QString::fromUtf8(json));
  EXPECT_EQ(m_auth.last(), "");
  EXPECT_EQ(m_agente, "Mozilla/5.0");
  EXPECT_EQ(m_logins, 0);
  m_cuerpoGet = json;  // plain: neither the server nor we compressed it
  ObtenerDatosDesdeUrl(m_servidor.Url(QStringLiteral("/api/padron")), datos);
  EXPECT_EQ(datos, QString::fromUtf8(json));

  m_estadoGet = 404;
  EXPECT_THROW(ObtenerDatosDesdeUrl(m_servidor.Url(QStringLiteral("/api/padron?apikey=zz")), datos), Excepcion);
  EXPECT_TRUE(LogContiene(QStringLiteral("ObtenerDatosDesdeUrl/") + m_servidor.Url(QStringLiteral("/api/padron?apikey=***"))));
  EXPECT_FALSE(LogContiene(QStringLiteral("apikey=zz")));
}

TEST_F(ClienteNube, CambioDeClaveExactoYSusFallos) {
  EstablecerTokenApi(QStringLiteral("tok-1"));
  const QByteArray exacto = R"({"passwordChange":{"affectedRows":1,"count":1,"rows":[]}})";
  struct Caso {
    const char* nombre;
    int estado;
    QByteArray cuerpo;
    bool resultado;
    QString error;
    int intentos;
  };
  const Caso casos[] = {
      {"cambiada", 200, exacto, true, {}, 1},
      {"distinta", 200, R"({"passwordChange":{"affectedRows":0,"count":1,"rows":[]}})", false,
       QStringLiteral("No se pudo realizar el cambio intente nuevamente"), 1},
      {"solicitud", 400, R"({"error":{"message":"clave anterior incorrecta"}})", false,
       QStringLiteral("Error en solicitud: clave anterior incorrecta"), 1},
      {"servidor", 500, "caido", false, QStringLiteral("Error en el servidor: Error no identificado.caido"), 1},
      {"html", 200, "<!DOCTYPE html><p>error</p>", false, QStringLiteral("Error en la respuesta del servidor"), 3},
      {"otro estado", 302, "", false, {}, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m_estadoPut = c.estado;
    m_cuerpoPut = c.cuerpo;
    m_puts = 0;
    QString error;
    EXPECT_EQ(ActualizarPasswordOperador(QStringLiteral("ana@correo.test"), QStringLiteral("vieja"),
                                         QStringLiteral("nueva"), error), c.resultado);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(m_puts, c.intentos);
  }
  EXPECT_EQ(m_ultimoPut, R"({"emailVerify":"ana@correo.test","oldPassword":"vieja","newPassword":"nueva"})");
  EXPECT_EQ(m_auth.last(), "tok-1");
  EXPECT_EQ(m_logins, 0);
}

}  // namespace

TEST(TextosNube, DescripcionRecursoYRutaParaLog) {
  struct Caso { QString entrada, esperado; };
  const Caso descripciones[] = {
      {QStringLiteral(R"({"error":{"message":"login failed","code":"X"}})"), QStringLiteral("login failed")},
      {QStringLiteral(R"({"error":{"code":"X"}})"), QStringLiteral(R"(Error no identificado.{"error":{"code":"X"}})")},
      {QStringLiteral("<html>502</html>"), QStringLiteral("Error no identificado.<html>502</html>")},
  };
  for (const Caso& c : descripciones) EXPECT_EQ(DescripcionErrorEnApi(c.entrada), c.esperado);
  const Caso recursos[] = {
      {QStringLiteral("VentasItems"), QStringLiteral("Ventasitems")},
      {QStringLiteral("MovCaja"), QStringLiteral("Movcaja")},
      {QString(), QString()},
  };
  for (const Caso& c : recursos) EXPECT_EQ(NombreRecursoApi(c.entrada), c.esperado);
  const Caso rutas[] = {
      {QStringLiteral("Productos"), QStringLiteral("Productos")},
      {QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=abc"), QStringLiteral("Sucursales/TodosLosPuntoDeVenta?hardid=abc")},
      {QStringLiteral("x?access_token=t&Password=p&api_key=k&n=1"), QStringLiteral("x?access_token=***&Password=***&api_key=***&n=1")},
  };
  for (const Caso& c : rutas) EXPECT_EQ(RutaParaLog(c.entrada), c.esperado);
}
