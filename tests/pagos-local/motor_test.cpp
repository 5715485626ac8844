// The loopback providers' engine over real loopback HTTP and HTTPS: queued answers per route, the
// record of every request, lost answers, delays and the test clock.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/conexion.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

struct TIntercambio {
  int Codigo = 0;
  QByteArray Cuerpo;
  QString Error;  // the failure's message; empty when answered
  bool NoEnviada = false;
};

TIntercambio Enviar(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {},
                    const TCabecerasHttp& cabeceras = {}) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = url;
  p.Cuerpo = cuerpo;
  p.Cabeceras = cabeceras;
  TIntercambio r;
  try {
    const TRespuestaHttp h = THttpCliente().Enviar(p);
    r.Codigo = h.Codigo;
    r.Cuerpo = h.Cuerpo;
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
    r.NoEnviada = PeticionNoEnviada(e);
  }
  return r;
}

class MotorPagos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
  }
  void TearDown() override {
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }
  TPagosLocal& P() { return pagos->Pagos(); }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
};

}  // namespace

// A route's queued answers go out in order, before the provider's own routes, which answer again
// once the queue is empty; a provider without routes answers 404 then. Another method, or a path
// the pattern does not take whole, leaves the queue alone.
TEST_F(MotorPagos, LasRespuestasEncoladasSalenEnOrdenPorRuta) {
  P().Encolar("payway", "POST", "/v1/pagos", {.Estado = 201, .Cuerpo = R"({"n":1})"});
  P().Encolar("payway", "POST", "/v1/pagos", {.Estado = 200, .Cuerpo = R"({"n":2})"}, 2);
  P().Encolar("yappy", "GET", "/v1/transaction/.*", {.Cuerpo = R"({"body":{"status":"EXPIRED"}})"});
  const QString payway = UrlApiPayway + "/v1/pagos";

  EXPECT_EQ(Enviar("GET", payway).Codigo, 404);             // another method
  EXPECT_EQ(Enviar("POST", payway + "/otra").Codigo, 404);  // the pattern takes the whole path
  const TIntercambio primera = Enviar("POST", payway);
  EXPECT_EQ(primera.Codigo, 201);
  EXPECT_EQ(primera.Cuerpo, R"({"n":1})");
  EXPECT_EQ(Enviar("POST", payway + "?cuit_cuil=1").Cuerpo, R"({"n":2})");  // the query is not the path
  EXPECT_EQ(Enviar("POST", payway).Cuerpo, R"({"n":2})");
  const TIntercambio agotada = Enviar("POST", payway);
  EXPECT_EQ(agotada.Codigo, 404);
  EXPECT_EQ(agotada.Cuerpo, R"({"error":"ruta desconocida"})");

  // Yappy's own route refuses a query without a session, once its queued answer is spent.
  EXPECT_EQ(Enviar("GET", UrlApiYappy + "/v1/transaction/YPD1").Cuerpo, R"({"body":{"status":"EXPIRED"}})");
  EXPECT_EQ(Enviar("GET", UrlApiYappy + "/v1/transaction/YPD1").Codigo, 401);

  // Limpiar forgets what is queued.
  P().Encolar("payway", "POST", "/v1/pagos", {.Cuerpo = "{}"});
  P().Limpiar();
  EXPECT_EQ(Enviar("POST", payway).Codigo, 404);
}

// Each request is kept whole, numbered in order of arrival across providers, with its answer; the
// printed record holds the method, the path and the status only.
TEST_F(MotorPagos, CadaPeticionQuedaRegistradaEntera) {
  P().Encolar("unicobros", "POST", "/p/pos/.*/operation", {.Estado = 202, .Cuerpo = "{}"});
  reloj->Avanzar(1500);
  const QDateTime momento = Ahora();
  Enviar("GET", UrlApiPayway + "/v1/oauth/accesstoken?grant_type=client_credentials", {},
         {{"Authorization", "Basic aWQ6c2VjcmV0bw=="}});
  Enviar("POST", UrlApiUnicobros + "/p/pos/EMP1DEV9/operation", R"({"total":1000.5,"currency":"ARS"})",
         {{"Content-Type", "application/json"}, {"x-api-key", "clave-api"}});

  const QList<TPeticionPagos> todas = P().Peticiones();
  ASSERT_EQ(todas.size(), 2);
  const TPeticionPagos& token = todas[0];
  EXPECT_EQ(token.Numero, 1);
  EXPECT_EQ(token.Proveedor, "payway");
  EXPECT_EQ(token.Metodo, "GET");
  EXPECT_EQ(token.Ruta, "/v1/oauth/accesstoken");
  EXPECT_EQ(token.Consulta, "grant_type=client_credentials");
  EXPECT_EQ(token.Parametro("grant_type"), "client_credentials");
  EXPECT_EQ(token.Cabecera("authorization"), "Basic aWQ6c2VjcmV0bw==");
  EXPECT_EQ(token.Momento, momento);
  EXPECT_EQ(token.Estado, 200);  // the Payway demo's token route answered it
  const TPeticionPagos& envio = todas[1];
  EXPECT_EQ(envio.Numero, 2);
  EXPECT_EQ(envio.Ruta, "/p/pos/EMP1DEV9/operation");
  EXPECT_EQ(envio.Cuerpo, R"({"total":1000.5,"currency":"ARS"})");
  EXPECT_EQ(envio.Cabecera("X-API-KEY"), "clave-api");
  EXPECT_EQ(envio.Estado, 202);
  EXPECT_FALSE(envio.Perdida);
  EXPECT_EQ(P().Peticiones("unicobros", "POST", "/p/pos/[^/]+/operation").size(), 1);
  EXPECT_TRUE(P().Peticiones("unicobros", "GET").isEmpty());

  EXPECT_EQ(P().Registro(),
            (QStringList{"GET /payway/v1/oauth/accesstoken 200", "POST /unicobros/p/pos/EMP1DEV9/operation 202"}));
  P().OlvidarPeticiones();
  EXPECT_TRUE(P().Peticiones().isEmpty());
  Enviar("GET", UrlApiPayway + "/x");
  EXPECT_EQ(P().Peticiones().first().Numero, 3);  // the numbers go on
}

// A lost answer: the request is acted on, and the client gets no byte back; it cannot tell that
// the request did not reach the provider.
TEST_F(MotorPagos, UnaRespuestaPerdidaDejaLaPeticionHecha) {
  const TCabecerasHttp claves = {{"api-key", "k"}, {"secret-key", "s"}, {"Content-Type", "application/json"}};
  const TIntercambio sesion =
      Enviar("POST", UrlApiYappy + "/v1/session/device",
             R"({"body":{"device":{"id":"CAJA1","name":"","user":""},"group_id":"G1"}})", claves);
  ASSERT_EQ(sesion.Codigo, 200);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(sesion.Cuerpo, doc));
  const QByteArray token = JsonTexto(*JsonMiembro(doc, "body"), "token").toUtf8();
  TCabecerasHttp conToken = claves;
  conToken.append({"authorization", token});
  const QByteArray qr = R"({"body":{"charge_amount":{"sub_total":10,"tax":0,"tip":0,"discount":0,"total":10}}})";

  // The provider's own route, its second QR request from now.
  P().PerderRespuesta("yappy", "POST", "/v1/qr/generate/DYN", 2);
  EXPECT_EQ(Enviar("POST", UrlApiYappy + "/v1/qr/generate/DYN", qr, conToken).Codigo, 200);
  const TIntercambio perdida = Enviar("POST", UrlApiYappy + "/v1/qr/generate/DYN", qr, conToken);
  EXPECT_EQ(perdida.Codigo, 0);
  EXPECT_TRUE(perdida.Error.startsWith("Error de comunicación con 127.0.0.1")) << perdida.Error.toStdString();
  EXPECT_FALSE(perdida.NoEnviada);
  // The lost one made its code: the next one is numbered after it.
  const TIntercambio siguiente = Enviar("POST", UrlApiYappy + "/v1/qr/generate/DYN", qr, conToken);
  EXPECT_TRUE(siguiente.Cuerpo.contains("\"transactionId\":\"YPD00000004\"")) << siguiente.Cuerpo.toStdString();
  const QList<TPeticionPagos> qrs = P().Peticiones("yappy", "POST", "/v1/qr/.*");
  ASSERT_EQ(qrs.size(), 3);
  EXPECT_TRUE(qrs[1].Perdida);
  EXPECT_EQ(qrs[1].Estado, 0);
  EXPECT_EQ(P().Registro()[2], "POST /yappy/v1/qr/generate/DYN sin respuesta");

  // A queued answer may be lost too.
  P().Encolar("payway", "POST", "/v1/pagos", {.Cuerpo = R"({"payment_data":{"payment_id":"9"}})", .Perder = true});
  EXPECT_FALSE(Enviar("POST", UrlApiPayway + "/v1/pagos").Error.isEmpty());
  EXPECT_TRUE(P().Peticiones("payway").last().Perdida);
}

// An answer may take real time (cut short when the stand-in stops) or move the test clock.
TEST_F(MotorPagos, DemorasYRelojDePrueba) {
  P().Encolar("payway", "GET", "/lento", {.Cuerpo = "{}", .DemoraMs = 300});
  const auto antes = std::chrono::steady_clock::now();
  EXPECT_EQ(Enviar("GET", UrlApiPayway + "/lento").Codigo, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(300));

  const QDateTime inicio = Ahora();
  P().Encolar("payway", "GET", "/reloj", {.Cuerpo = "{}", .AvanceRelojMs = 5001});
  EXPECT_EQ(Enviar("GET", UrlApiPayway + "/reloj").Codigo, 200);
  EXPECT_EQ(inicio.msecsTo(Ahora()), 5001);

  // A long delay does not hold the stop: the waiting client gets no answer, at once.
  P().Encolar("payway", "GET", "/eterno", {.Cuerpo = "{}", .DemoraMs = 60000});
  auto cliente = std::async(std::launch::async, [url = UrlApiPayway + "/eterno"] { return Enviar("GET", url); });
  for (int i = 0; i < 200 && P().Peticiones("payway", "GET", "/eterno").isEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto parada = std::chrono::steady_clock::now();
  P().Detener();
  EXPECT_LT(std::chrono::steady_clock::now() - parada, std::chrono::seconds(5));
  EXPECT_NE(cliente.get().Codigo, 200);
}

// A test waits for the requests of a route a worker sends, without sleeping a fixed time.
TEST_F(MotorPagos, EsperarPeticionesDeUnaRuta) {
  auto cliente = std::async(std::launch::async, [url = UrlApiYappy + "/v1/transaction/X"] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Enviar("GET", url);
    Enviar("GET", url);
  });
  EXPECT_TRUE(P().EsperarPeticiones(2, 10000, "yappy", "GET", "/v1/transaction/.*"));
  cliente.get();
  EXPECT_FALSE(P().EsperarPeticiones(3, 50, "yappy", "GET", "/v1/transaction/.*"));
  EXPECT_FALSE(P().EsperarPeticiones(1, 50, "payway"));
}

// Over HTTPS with the tests' CA: served, and a lost answer is lost there too.
TEST_F(MotorPagos, ConTlsYLaCADeLasPruebas) {
  pagos.reset();
  pagos = std::make_unique<TPagosPrueba>(reloj.get(), TTransportePagos::Https);
  EXPECT_TRUE(UrlApiYappy.startsWith("https://127.0.0.1:")) << UrlApiYappy.toStdString();
  P().Encolar("payway", "GET", "/v1/estado", {.Cuerpo = R"({"ok":true})"});
  P().PerderRespuesta("payway", "GET", "/v1/perdida");
  const TIntercambio seguro = Enviar("GET", UrlApiPayway + "/v1/estado");
  EXPECT_EQ(seguro.Codigo, 200) << seguro.Error.toStdString();
  EXPECT_EQ(seguro.Cuerpo, R"({"ok":true})");
  const TIntercambio perdida = Enviar("GET", UrlApiPayway + "/v1/perdida");
  EXPECT_EQ(perdida.Codigo, 0);
  EXPECT_FALSE(perdida.NoEnviada);
  EXPECT_TRUE(P().Peticiones("payway", "GET", "/v1/perdida").first().Perdida);

  // Plain HTTP to the TLS port, and TLS without the CA, are refused.
  QString plano = UrlApiPayway;
  plano.replace("https://", "http://");
  EXPECT_NE(Enviar("GET", plano + "/v1/estado").Codigo, 200);
  THttpCliente::EstablecerArchivoCA(QString());
  const TIntercambio sinCA = Enviar("GET", UrlApiPayway + "/v1/estado");
  EXPECT_EQ(sinCA.Codigo, 0);
  EXPECT_TRUE(sinCA.NoEnviada);
}

// Any address of 127.0.0.0/8, and none outside it.
TEST(MotorPagosDireccion, SoloDireccionesDeLoopback) {
  TPagosLocal otra;
  otra.Iniciar(0, QStringLiteral("127.0.0.2"));
  EXPECT_EQ(otra.UrlBase(), QStringLiteral("http://127.0.0.2:%1").arg(otra.Puerto()));
  EXPECT_EQ(Enviar("GET", otra.Url("yappy") + "/v1/transaction/X").Codigo, 401);
  for (const char* ip : {"0.0.0.0", "192.168.0.10", "localhost", ""}) {
    TPagosLocal p;
    EXPECT_THROW(p.Iniciar(0, QString::fromLatin1(ip)), Excepcion) << ip;
  }
  TPagosLocal malTls;
  EXPECT_THROW(malTls.UsarTls("/no/existe.pem", "/no/existe.key"), Excepcion);
}

// A TLS connection that never finishes its handshake is dropped within a request's deadline,
// and keeps no worker from the next client.
TEST(MotorPagosDireccion, UnSaludoTlsQueNoTerminaSeCierraATiempo) {
  const TCertificadosPrueba& c = TPagosPrueba::Certificados();
  TServidorNube servidor;
  TLimitesConexion limites;
  limites.PlazoPeticion = std::chrono::milliseconds(800);
  limites.SilencioMaximo = std::chrono::milliseconds(400);
  limites.Hilos = 1;
  servidor.EstablecerLimites(limites);
  ASSERT_TRUE(
      servidor.UsarTls(QFile::encodeName(c.Certificado).toStdString(), QFile::encodeName(c.Clave).toStdString()));
  servidor.Get("/", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.ssl ? "tls" : "plano", "text/plain");
  });
  const int puerto = servidor.bind_to_any_port("127.0.0.1");
  std::thread hilo([&] { servidor.listen_after_bind(); });
  while (!servidor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in d{};
  d.sin_family = AF_INET;
  d.sin_port = htons(quint16(puerto));
  d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&d), sizeof d), 0);
  ::send(fd, "\x16\x03", 2, MSG_NOSIGNAL);  // the start of a record, and then silence
  const auto inicio = std::chrono::steady_clock::now();
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
  char b[16];
  EXPECT_LE(::recv(fd, b, sizeof b, 0), 0);  // closed, nothing answered
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
  ::close(fd);

  TPeticionHttp peticion;
  peticion.Url = QStringLiteral("https://127.0.0.1:%1/").arg(puerto);
  peticion.ArchivoCA = c.Ca;
  EXPECT_EQ(THttpCliente().Get(peticion).Cuerpo, "tls");
  servidor.stop();
  hilo.join();
}
