// Device registration, "me", the waiters' login and the operator check, through the real
// server and the project's HTTP client.
#include "data/globales.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttptokens.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "tests/support/servidor_api_prueba.h"

#include <gtest/gtest.h>

namespace {

class Dispositivos : public EntornoApi {
protected:
  QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
  TRespuestaHttp Registrar(const QByteArray& cuerpo) { return Post(QStringLiteral("/api/register-device"), cuerpo); }
  static TCabecerasHttp Mac(const QByteArray& mac) { return {qMakePair(QByteArray("x-device-mac"), mac)}; }
  const QByteArray kCuerpo = R"({"macAddress":"AA:BB","manufacturer":"Acme","model":"T1","deviceName":"Caja","appType":"mozos",)"
                             R"("appVersion":"1.0","androidVersion":"13"})";
};

TEST_F(Dispositivos, PrimeroPendienteLuegoTodaviaPendiente) {
  const TRespuestaHttp r = Registrar(kCuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo, R"({"status": "pending", "message": "Device approval required")" "}\r\n");
  EXPECT_EQ(Valor(QStringLiteral("SELECT status || '/' || device_name FROM whitelist WHERE macAddress = 'AA:BB'")),
            QStringLiteral("pending/Caja"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT manufacturer || model || android_version || request_count FROM pending_devices")),
            QStringLiteral("AcmeT1131"));
  Ejecutar(QStringLiteral("UPDATE whitelist SET last_seen = 5"));
  const QByteArray segundo = QByteArray(kCuerpo).replace("1.0", "2.0");
  EXPECT_EQ(Registrar(segundo).Cuerpo, R"({"status": "pending", "message": "Device authorization still pending")" "}\r\n");
  EXPECT_EQ(Valor(QStringLiteral("SELECT app_version FROM whitelist")), QStringLiteral("2.0"));
  EXPECT_NE(Valor(QStringLiteral("SELECT last_seen FROM whitelist")), QStringLiteral("5"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist")), QStringLiteral("1"));
  // The device is still refused by the device check; "me" tells it so.
  const TRespuestaHttp me = Get(QStringLiteral("/api/me"), Mac("AA:BB"));
  EXPECT_EQ(me.Codigo, 200);
  EXPECT_TRUE(me.Cuerpo.contains("Device authorization pending"));
  EXPECT_EQ(Get(QStringLiteral("/api/me")).Codigo, 401);
}

// Where the shop hides the approval bar a new device still waits for a supervisor: the address
// is a header anyone writes, so registering alone never opens the shop's data.
TEST_F(Dispositivos, SinBarraDeAprobacionTambienQuedaPendiente) {
  MostrarBarraDeMesas = false;
  const QByteArray sinNombre = R"({"macAddress":"CC","manufacturer":"Acme","model":"T2"})";
  EXPECT_EQ(Registrar(sinNombre).Cuerpo, R"({"status": "pending", "message": "Device approval required")" "}\r\n");
  EXPECT_EQ(Valor(QStringLiteral("SELECT status || '/' || IFNULL(device_name, 'NULL') FROM whitelist")), QStringLiteral("pending/"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM pending_devices WHERE macAddress = 'CC'")), QStringLiteral("1"));
  const TRespuestaHttp me = Get(QStringLiteral("/api/me"), Mac("CC"));
  EXPECT_FALSE(me.Cuerpo.startsWith(R"({"id":0)"));
  EXPECT_TRUE(me.Cuerpo.contains("Device authorization pending"));
  MostrarBarraDeMesas = true;
}

TEST_F(Dispositivos, RechazadoNoCambiaNadaYCuerposMalos) {
  Ejecutar(QStringLiteral("INSERT INTO whitelist (macAddress, status, rejected_at, last_seen) VALUES ('AA:BB', 'rejected', NULL, 7)"));
  const TRespuestaHttp r = Registrar(kCuerpo);
  EXPECT_EQ(r.Codigo, 403);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  ASSERT_TRUE(JsonMiembro(doc, "rejected_at")->IsNumber());
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("rejected_at")), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT last_seen FROM whitelist")), QStringLiteral("7"));
  struct Caso {
    QByteArray Cuerpo;
    const char* Texto;
  };
  const Caso casos[] = {
      {"{no", "JSON inválido"},
      {QByteArray(100, '[') + QByteArray(100, ']'), "JSON inválido"},
      {R"({"macAddress":"X","model":"T"})", "Faltan datos obligatorios"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    const TRespuestaHttp m = Registrar(c.Cuerpo);
    EXPECT_EQ(m.Codigo, 400);
    EXPECT_TRUE(QString::fromUtf8(m.Cuerpo).contains(QString::fromUtf8(c.Texto)));
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM whitelist")), QStringLiteral("1"));
}

TEST_F(Dispositivos, UnAlmacenamientoFallidoResponde500) {
  Ejecutar(QStringLiteral("DROP TABLE pending_devices"));
  Ejecutar(QStringLiteral("CREATE TABLE pending_devices (macAddress TEXT PRIMARY KEY, manufacturer TEXT, model TEXT, "
                          "device_name TEXT, app_type TEXT, app_version TEXT, android_version TEXT, first_seen BIGINT, "
                          "last_seen BIGINT, request_count INTEGER CHECK (request_count > 5))"));
  const TRespuestaHttp r = Registrar(kCuerpo);
  EXPECT_EQ(r.Codigo, 500);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  EXPECT_EQ(JsonTexto(doc, QStringLiteral("status")), QStringLiteral("error"));
}

class Logins : public Dispositivos {};

TEST_F(Logins, LoginEmiteUnTokenQueAbreLasRutasVerificadas) {
  Rutas().InstalarGET(QStringLiteral("pedidos"), TAccesoRuta::Dispositivo,
                      [](TSolicitudHttp&) -> TRespuestaRuta { return {200, QStringLiteral("[]")}; });
  EXPECT_EQ(Get(QStringLiteral("/api/pedidos")).Codigo, 401);
  const TRespuestaHttp r = Post(QStringLiteral("/api/login"), R"({"usuario":"7","password":"4821","ttl":60000})");
  EXPECT_EQ(r.Codigo, 200);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  const QString token = JsonTexto(doc, QStringLiteral("id"));
  EXPECT_EQ(token.size(), 32);
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("ttl")), 60000);
  EXPECT_EQ(JsonEntero(doc, QStringLiteral("userId")), 7);
  EXPECT_TRUE(JsonTexto(doc, QStringLiteral("created")).endsWith(u'Z'));
  const TRespuestaHttp datos =
      Get(QStringLiteral("/api/pedidos"), {qMakePair(QByteArray("Authorization"), ("Bearer " + token).toUtf8())});
  EXPECT_EQ(datos.Codigo, 200);
  EXPECT_EQ(datos.Cuerpo, "[]\r\n");
}

TEST_F(Logins, CredencialesRechazadasYTtl) {
  struct Caso {
    QByteArray Cuerpo;
    QByteArray Respuesta;
  };
  const QByteArray invalidas = R"({"error": true, "message": "Invalid credentials"})" "\r\n";
  const Caso casos[] = {
      {R"({"usuario":"7","password":""})", invalidas},
      {R"({"usuario":"7","password":"0000"})", invalidas},
      {R"({"usuario":"juan","password":"x"})", invalidas},  // a waiter without a pairing code
      {R"({"usuario":"nadie","password":"4821"})", invalidas},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cuerpo.constData());
    const TRespuestaHttp r = Post(QStringLiteral("/api/login"), c.Cuerpo);
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_EQ(r.Cuerpo, c.Respuesta);
  }
  EXPECT_EQ(CantidadAuthTokens(), 0);
  // A ttl that is not a positive integer: one hour; one longer than a waiter's shift: 12 hours.
  struct Ttl {
    QByteArray Pedido;
    qint64 Dado;
  };
  const Ttl ttls[] = {{"-5", 3600000},         {"\"x\"", 3600000},          {"99999999999", 43200000},
                      {"2147483647", 43200000}, {"\"86400000\"", 43200000}, {"1800000", 1800000}};
  for (const Ttl& t : ttls) {
    const TRespuestaHttp r = Post(QStringLiteral("/api/login"), R"({"usuario":"7","password":"4821","ttl":)" + t.Pedido + "}");
    TJsonDocumento doc;
    ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
    EXPECT_EQ(JsonEntero(doc, QStringLiteral("ttl")), t.Dado) << t.Pedido.constData();
  }
}

TEST_F(Logins, ValidateLoginSoloParaDispositivosAutorizados) {
  Ejecutar(QStringLiteral("INSERT INTO whitelist (macAddress, status) VALUES ('OK', 'authorized'), ('PE', 'pending')"));
  EstablecerColumnasSecretas({QStringLiteral("sClave"), QStringLiteral("sTokenApi")});
  const QString ruta = QStringLiteral("/api/validateLogin?sOperador=%27%20admin%20%27&passwordHash=h4sh");
  const TRespuestaHttp sinMac = Get(ruta);
  EXPECT_EQ(sinMac.Codigo, 401);
  EXPECT_TRUE(sinMac.Cuerpo.contains("Device not registered"));
  const TRespuestaHttp pendiente = Get(ruta, Mac("PE"));
  EXPECT_TRUE(pendiente.Cuerpo.contains("Device authorization pending"));
  EXPECT_FALSE(pendiente.Cuerpo.contains("operator"));
  const TRespuestaHttp r = Get(ruta, Mac("OK"));
  EXPECT_EQ(r.Codigo, 200);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, doc));
  EXPECT_TRUE(JsonBooleano(doc, QStringLiteral("success")));
  const TJsonValor& op = *JsonMiembro(doc, "operator");
  EXPECT_EQ(JsonTexto(op, QStringLiteral("soperador")), QStringLiteral("Admin"));
  EXPECT_TRUE(JsonMiembro(op, "inivel")->IsNumber());
  EXPECT_DOUBLE_EQ(JsonNumero(op, QStringLiteral("rlimitedescuento")), 12.5);
  EXPECT_TRUE(JsonMiembro(op, "deletedon")->IsNull());
  EXPECT_FALSE(r.Cuerpo.toLower().contains("sclave"));
  EXPECT_FALSE(r.Cuerpo.toLower().contains("stokenapi"));
  EXPECT_FALSE(r.Cuerpo.contains("secreto"));
  RestablecerColumnasSecretas();
  struct Caso {
    const char* Consulta;
    const char* Mensaje;
  };
  const Caso casos[] = {
      {"sOperador=Admin", "Missing parameters"},
      {"sOperador=Nadie&passwordHash=x", "Operador no encontrado"},
      {"sOperador=Baja&passwordHash=x", "Operador inactivo"},
      {"sOperador=Admin&passwordHash=mal", "Contraseña incorrecta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Consulta);
    const TRespuestaHttp m = Get(QStringLiteral("/api/validateLogin?") + QLatin1String(c.Consulta), Mac("OK"));
    EXPECT_TRUE(QString::fromUtf8(m.Cuerpo).contains(QString::fromUtf8(c.Mensaje)));
  }
  EXPECT_EQ(LineasDeLog(QStringLiteral("ValidateLogin - Login exitoso para: admin")).size(), 1);
}

}  // namespace
