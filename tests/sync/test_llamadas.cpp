// The small cloud calls against a server on 127.0.0.1, and the shared small routines.
#include "sync/ullamadas.h"
#include "sync/unube.h"
#include "sync/utareas.h"

#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Runs the small cloud calls against an HTTP server inside the test process and checks each from
// several sides: what it returns or stores in globals, what the server received, and what was
// logged. SetUp leaves an outdated token in place, so the first call through conToken is refused
// and has to log in. The server's handlers run on other threads and update the counters and bodies
// under m_mutex; the tests read them once the call has returned. The legend and sending-thread
// tests at the end need no server.
class LlamadasNube : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    auto& s = m_servidor.Servidor();
    // Any credentials are accepted, and the reply carries the one token that conToken lets
    // through. m_logins tells a retry after a refusal from a call that already held a good token.
    s.Post("/api/Users/login", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_logins;
      r.set_content(R"({"id":"tok-nuevo","userId":3})", "application/json");
    });
    // The request is counted and its body kept before the token is checked, so a refused attempt
    // counts too: a call that starts with the outdated token adds 2 to m_pedidos. m_estado matters
    // only once the token is right.
    auto conToken = [this](const httplib::Request& q, httplib::Response& r, const std::string& cuerpo) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_pedidos;
      m_cuerpos << QByteArray::fromStdString(q.body);
      if (q.get_header_value("Authorization") != "tok-nuevo") {
        r.status = 401;
        return;
      }
      r.status = m_estado;
      r.set_content(cuerpo, "application/json");
    };
    s.Get("/api/Empresas/obtenerTokenClima", [conToken](const httplib::Request& q, httplib::Response& r) {
      conToken(q, r, R"({"token":"clima-1"})");
    });
    s.Post("/api/Empresas/obtenerBilletes", [conToken](const httplib::Request& q, httplib::Response& r) {
      conToken(q, r, R"([ {"valor": 1000}, {"valor": 2000} ])");
    });
    // This route checks no token and leaves m_pedidos alone. Its HTTP status stays 200, so only
    // the body in m_respuestaPedido can tell the caller that the change was refused.
    s.Post("/api/Orders/notificarCambioDeEstado", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      m_cuerpos << QByteArray::fromStdString(q.body);
      r.set_content(m_respuestaPedido.toStdString(), "application/json");
    });
    s.Post("/web/api/mail/sendInvoice", [conToken](const httplib::Request& q, httplib::Response& r) {
      conToken(q, r, "{}");
    });
    m_servidor.Iniciar();
    // The cloud base ends in /api/ while the mail base stops at /web, so the mail call has to add
    // /api/mail/sendInvoice itself to reach its route.
    UrlApiNube = m_servidor.Url(QStringLiteral("/api/"));
    ServidorCorreo = m_servidor.Url(QStringLiteral("/web"));
    EstablecerIntentarLoginOnline(true);
    EstablecerCredencialesNube(QStringLiteral("ana@demo"), QStringLiteral("clave"));
    EstablecerTokenApi(QStringLiteral("tok-vencido"));
  }
  void TearDown() override {
    m_servidor.Detener();
    // The login switch, the credentials and the token outlive the fixture; left set, they would
    // carry over into later tests.
    EstablecerIntentarLoginOnline(false);
    EstablecerCredencialesNube(QString(), QString());
    EstablecerTokenApi(QString());
    EntornoDatos::TearDown();
  }
  bool LogContiene(const QString& texto) {
    for (const auto& canal : m_canal)
      if (canal->Contiene(texto)) return true;
    return false;
  }

  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  int m_logins = 0, m_pedidos = 0, m_estado = 200;
  QList<QByteArray> m_cuerpos;
  QByteArray m_respuestaPedido = R"({"estado":"OK","mensaje":"Pedido actualizado"})";
};

TEST_F(LlamadasNube, DescargasDiariasReintentanConLoginYNoRepitenElMismoDia) {
  // Ten minutes before midnight, so that a 20 minute step later in the test lands on 2024-07-10 at
  // 00:10.
  TRelojFijo reloj(QDateTime(QDate(2024, 7, 9), QTime(23, 50)));
  // The outer spaces and the capital are deliberate: the body checked below must carry the country
  // trimmed and in lower case.
  sPais = QStringLiteral(" Argentina ");
  ObtenerTokenClima();
  EXPECT_EQ(TokenClima, QStringLiteral("clima-1"));
  EXPECT_EQ(TokenClimaUltimoDescargado, QStringLiteral("2024-07-09"));
  EXPECT_EQ(m_pedidos, 2);  // the expired token, then the new login
  EXPECT_EQ(m_logins, 1);
  EXPECT_TRUE(LogContiene(QStringLiteral("ana@demo: ObtenerTokenClima ERROR (unauthorized) ")));

  ObtenerBilletes();
  // The server sends this array with spaces inside it; the stored text is the compact form of the
  // same JSON.
  EXPECT_EQ(Billetes, QStringLiteral(R"([{"valor":1000},{"valor":2000}])"));
  EXPECT_EQ(m_cuerpos.last(), R"({"pais":"argentina"})");
  // Only one more request: the token from the login above is still held, so there is no second
  // refusal.
  EXPECT_EQ(m_pedidos, 3);

  // The same day (a second start): nothing is fetched again.
  ObtenerTokenClima();
  ObtenerBilletes();
  EXPECT_EQ(m_pedidos, 3);
  // The next day both are fetched again.
  reloj.Avanzar(20 * 60 * 1000);
  // One request for each download, since the token is still good: 3 + 2 = 5.
  ObtenerTokenClima();
  ObtenerBilletes();
  EXPECT_EQ(m_pedidos, 5);
  EXPECT_EQ(BilletesUltimoDescargado, QStringLiteral("2024-07-10"));
}

TEST_F(LlamadasNube, DescargaDiariaFallidaConservaLoAnterior) {
  Billetes = QStringLiteral("[1]");
  BilletesUltimoDescargado = QStringLiteral("2000-01-01");
  // With a token the server accepts, no request here can fail with 401, so the two counted below
  // come from the 500 alone: the failed request is tried once more.
  EstablecerTokenApi(QStringLiteral("tok-nuevo"));
  m_estado = 500;
  ObtenerBilletes();
  EXPECT_EQ(Billetes, QStringLiteral("[1]"));
  // The date stays old along with the value. If it moved to today, the same-day check would hold
  // back another attempt until tomorrow.
  EXPECT_EQ(BilletesUltimoDescargado, QStringLiteral("2000-01-01"));
  EXPECT_EQ(m_pedidos, 2);
}

TEST_F(LlamadasNube, CambioDeEstadoDelPedido) {
  idEmpresa = QStringLiteral("emp-1");
  QString mensaje;
  EXPECT_TRUE(NotificarCambioDeEstado(QStringLiteral("ord-9"), 3, mensaje));
  EXPECT_EQ(mensaje, QStringLiteral("Pedido actualizado"));
  EXPECT_EQ(m_cuerpos.last(), R"({"idempresa":"emp-1","idorder":"ord-9","iestado":3})");
  EXPECT_TRUE(LogContiene(QStringLiteral("Enviar...\r\n{\"idempresa\"")));

  // Without "estado" the reply counts as a refusal even though the HTTP status is 200, and the
  // server's text still reaches the caller through mensaje.
  m_respuestaPedido = R"({"mensaje":"Pedido inexistente"})";
  mensaje.clear();
  EXPECT_FALSE(NotificarCambioDeEstado(QStringLiteral("ord-9"), 3, mensaje));
  EXPECT_EQ(mensaje, QStringLiteral("Pedido inexistente"));
  idEmpresa.clear();
}

TEST_F(LlamadasNube, EnvioDeComprobantePorMail) {
  EstablecerTokenApi(QString());  // no token held: the call logs in first
  EXPECT_TRUE(EnviarComprobantePorMail(QStringLiteral("JVBERi0="), QStringLiteral("cliente@correo.test")));
  EXPECT_EQ(m_cuerpos.last(), R"({"file":"JVBERi0=","email":"cliente@correo.test"})");
  m_estado = 500;
  EXPECT_FALSE(EnviarComprobantePorMail(QStringLiteral("JVBERi0="), QStringLiteral("cliente@correo.test")));
  EXPECT_TRUE(LogContiene(QStringLiteral("No se puede enviar correo, error: Error en el servidor: ")));
}

}  // namespace

// The text after the prefix is split at its first " X ", so "LEYENDA=Sin sal X Milanesa X 2" gives
// "Sin sal" and "Milanesa X 2", with the later separator kept in the rest. The prefix must be in
// capitals and the separator must be present, but the legend itself may be empty.
TEST(RutinasCompartidas, Leyenda) {
  struct Caso { QString texto; bool ok; QString leyenda, resto; };
  const Caso leyendas[] = {
      {QStringLiteral("LEYENDA=Sin sal X Milanesa X 2"), true, QStringLiteral("Sin sal"), QStringLiteral("Milanesa X 2")},
      {QStringLiteral("LEYENDA=Sin sal"), false, {}, {}},
      {QStringLiteral("leyenda=Sin sal X Milanesa"), false, {}, {}},
      {QStringLiteral("LEYENDA= X Agua"), true, QString(), QStringLiteral("Agua")},
  };
  for (const Caso& c : leyendas) {
    // New strings on each round, so a refused text also shows that neither output was written.
    QString leyenda, resto;
    EXPECT_EQ(ParsearLeyenda(c.texto, leyenda, resto), c.ok) << c.texto.toStdString();
    EXPECT_EQ(leyenda, c.leyenda);
    EXPECT_EQ(resto, c.resto);
  }
}

TEST(RutinasCompartidas, HiloDeEnvio) {
  QString tablaRecibida;
  // The hook stands in for the real save and throws after noting its arguments, to show that an
  // exception raised inside the thread ends there. It holds a reference to a local string, so it
  // must be replaced before the test returns.
  InstalarGanchoAgregarRegistroRemotoYLocal([&](const QString& tabla, const QString& clave, TMemTable&) {
    tablaRecibida = tabla + QLatin1Char('/') + clave;
    throw Excepcion(QStringLiteral("la nube rechazó la fila"));
  });
  {
    TPostThread hilo(QStringLiteral("Ventas"), QStringLiteral("id"), std::make_unique<TMemTable>());
    hilo.start();
    // Waiting for the thread to end also makes it sound to read Terminado and tablaRecibida from
    // here without a lock.
    ASSERT_TRUE(hilo.wait(10000));
    EXPECT_TRUE(hilo.Terminado);  // also after a failure
  }
  EXPECT_EQ(tablaRecibida, QStringLiteral("Ventas/id"));
  InstalarGanchoAgregarRegistroRemotoYLocal({});
}
