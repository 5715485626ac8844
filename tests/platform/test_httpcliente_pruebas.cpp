// The request-failure seam and the distinction it serves: which failures left the request unsent.
// A real server on 127.0.0.1 counts what reaches it.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/httpcliente_pruebas.h"
#include "tests/support/servidor_crudo.h"
#include "tests/support/servidor_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>

namespace {

using PruebasHttp::TMomentoFallo;

class SeamHttp : public ::testing::Test {
protected:
  void SetUp() override {
    servidor.Servidor().Post("/pagos/crear", [this](const httplib::Request&, httplib::Response& res) {
      ++recibidas;
      res.set_content(R"({"id":"1"})", "application/json");
    });
    servidor.Servidor().Get("/pagos/estado", [this](const httplib::Request&, httplib::Response& res) {
      ++recibidas;
      res.set_content(R"({"estado":"ok"})", "application/json");
    });
    servidor.Iniciar();
  }
  void TearDown() override { PruebasHttp::DesarmarFallosPeticion(); }

  // The message of the failure a request meets, "" when it is answered; its mark and kind.
  QString Enviar(const QByteArray& metodo, const QString& ruta, bool* noEnviada = nullptr, TTipoFallo* tipo = nullptr,
                 int* codigo = nullptr) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = servidor.Url(ruta) + QStringLiteral("?cuit_cuil=20123456786");
    try {
      THttpCliente().Enviar(p);
    } catch (const std::exception& e) {
      if (noEnviada) *noEnviada = PeticionNoEnviada(e);
      if (tipo) *tipo = TipoFalloDe(e);
      if (codigo) *codigo = CodigoHttpDe(e);
      return MensajeDe(e);
    }
    return QString();
  }

  TServidorHttpPrueba servidor;
  std::atomic<int> recibidas{0};
};

// The port of 127.0.0.1 of a bound socket that never listens: a connection there is refused.
class TPuertoCerrado {
public:
  TPuertoCerrado() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) return;
    socklen_t largo = sizeof dir;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo);
    puerto_ = ntohs(dir.sin_port);
  }
  ~TPuertoCerrado() { ::close(fd_); }
  TPuertoCerrado(const TPuertoCerrado&) = delete;
  TPuertoCerrado& operator=(const TPuertoCerrado&) = delete;
  int Puerto() const { return puerto_; }

private:
  int fd_;
  int puerto_ = 0;
};

}  // namespace

// Each failure has the client's own text and kind; only those before sending leave the server
// untouched and say so.
TEST_F(SeamHttp, CadaFalloTieneSuTextoYDiceSiLaPeticionSalio) {
  const QString hostPuerto = QStringLiteral("127.0.0.1:%1").arg(servidor.Puerto());
  const struct {
    const char* nombre;
    TTipoFallo tipo;
    TMomentoFallo momento;
    int codigo;
    QString texto;
    bool noEnviada;
  } casos[] = {
      {"nombre no resuelto", TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar, 0,
       QStringLiteral("Host name resolution for \"127.0.0.1\" failed."), true},
      {"conexion agotada", TTipoFallo::TiempoAgotadoConexion, TMomentoFallo::AntesDeEnviar, 0,
       QStringLiteral("Connection to %1 timed out.").arg(hostPuerto), true},
      {"conexion rechazada", TTipoFallo::Conexion, TMomentoFallo::AntesDeEnviar, 0,
       QStringLiteral("Connect to %1 failed.").arg(hostPuerto), true},
      {"respuesta cortada", TTipoFallo::Conexion, TMomentoFallo::TrasLaRespuesta, 0,
       QStringLiteral("Error de comunicación con 127.0.0.1: Recv failure: Connection reset by peer"), false},
      {"lectura agotada", TTipoFallo::TiempoAgotadoLectura, TMomentoFallo::TrasLaRespuesta, 0,
       QStringLiteral("Read timed out from %1.").arg(hostPuerto), false},
      {"limite de tasa", TTipoFallo::EstadoHttp, TMomentoFallo::TrasLaRespuesta, 429,
       QStringLiteral("Unexpected response status code: 429"), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    PruebasHttp::DesarmarFallosPeticion();
    recibidas = 0;
    PruebasHttp::ArmarFalloPeticion("POST", "/pagos/crear", 1, c.tipo, c.momento, 1, c.codigo);
    bool noEnviada = !c.noEnviada;
    TTipoFallo tipo = TTipoFallo::General;
    int codigo = -1;
    EXPECT_EQ(Enviar("POST", "/pagos/crear", &noEnviada, &tipo, &codigo), c.texto);
    EXPECT_EQ(noEnviada, c.noEnviada);
    EXPECT_EQ(tipo, c.tipo);
    EXPECT_EQ(codigo, c.codigo);
    // The server acted on the request exactly when the failure came after its answer.
    EXPECT_EQ(recibidas.load(), c.noEnviada ? 0 : 1);
    EXPECT_EQ(PruebasHttp::FallosProvocados(), 1);
    EXPECT_EQ(Enviar("POST", "/pagos/crear"), QString());  // one failure, then the route answers
  }
}

// The n-th matching request fails, for as many as asked; other methods and paths, and every
// request once disarmed, go through.
TEST_F(SeamHttp, FallaLaEnesimaDeSuMetodoYRuta) {
  PruebasHttp::ArmarFalloPeticion("post", "/pagos/.*", 2, TTipoFallo::Conexion, TMomentoFallo::AntesDeEnviar, 2);
  EXPECT_EQ(Enviar("POST", "/pagos/crear"), QString());
  EXPECT_EQ(Enviar("GET", "/pagos/estado"), QString());  // another method: not counted
  EXPECT_NE(Enviar("POST", "/pagos/crear"), QString());
  EXPECT_NE(Enviar("POST", "/pagos/crear"), QString());
  EXPECT_EQ(Enviar("POST", "/pagos/crear"), QString());
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 2);
  EXPECT_EQ(recibidas.load(), 3);

  // The pattern takes the whole path, without the query; every request from the n-th on.
  PruebasHttp::DesarmarFallosPeticion();
  PruebasHttp::ArmarFalloPeticion("", "/pagos", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar, 0);
  PruebasHttp::ArmarFalloPeticion("GET", "/pagos/estado", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar,
                                  0);
  EXPECT_EQ(Enviar("POST", "/pagos/crear"), QString());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Enviar("GET", "/pagos/estado").startsWith("Host name resolution"));
  PruebasHttp::DesarmarFallosPeticion();
  EXPECT_EQ(Enviar("GET", "/pagos/estado"), QString());
  EXPECT_EQ(PruebasHttp::FallosProvocados(), 0);
}

TEST(SeamHttpArmado, RechazaFallosQueElClienteNoPuedeTener) {
  using PruebasHttp::ArmarFalloPeticion;
  EXPECT_THROW(ArmarFalloPeticion("GET", "/x", 1, TTipoFallo::TiempoAgotadoLectura, TMomentoFallo::AntesDeEnviar),
               std::invalid_argument);
  EXPECT_THROW(ArmarFalloPeticion("GET", "/x", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::TrasLaRespuesta),
               std::invalid_argument);
  EXPECT_THROW(ArmarFalloPeticion("GET", "/x", 1, TTipoFallo::EstadoHttp, TMomentoFallo::TrasLaRespuesta),
               std::invalid_argument);
  EXPECT_THROW(ArmarFalloPeticion("GET", "/x", 1, TTipoFallo::General, TMomentoFallo::AntesDeEnviar),
               std::invalid_argument);
  EXPECT_THROW(ArmarFalloPeticion("GET", "(", 1, TTipoFallo::Conexion, TMomentoFallo::AntesDeEnviar),
               std::invalid_argument);
  PruebasHttp::DesarmarFallosPeticion();
}

// The real failures, without the seam: a refused connection and a failed TLS handshake never sent
// the request; a cut answer and a read time-out may have, and a wrapped failure keeps the mark.
TEST(PeticionNoEnviada, FallosRealesDelCliente) {
  const TPuertoCerrado cerrado;
  ASSERT_NE(cerrado.Puerto(), 0);
  QTemporaryDir dir;
  const TCertificadosPrueba certificados = TCertificadosPrueba::Generar(dir.path());
  TServidorHttpPrueba tls(certificados);
  tls.Servidor().Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  tls.Iniciar();
  // Announces ten bytes and sends three.
  TServidorCrudoPrueba cortada("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nabc");
  cortada.Iniciar();
  TServidorHttpPrueba lento;
  lento.Servidor().Get("/", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    res.set_content("tarde", "text/plain");
  });
  lento.Iniciar();

  const struct {
    const char* nombre;
    QString url;
    TTipoFallo tipo;
    bool noEnviada;
  } casos[] = {
      {"rechazada", QStringLiteral("http://127.0.0.1:%1/").arg(cerrado.Puerto()), TTipoFallo::Conexion, true},
      {"tls sin la ca", tls.Url(), TTipoFallo::Conexion, true},
      {"respuesta cortada", cortada.Url(), TTipoFallo::Conexion, false},
      {"lectura agotada", lento.Url(), TTipoFallo::TiempoAgotadoLectura, false},
  };
  THttpCliente::EstablecerArchivoCA(QString());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TPeticionHttp p;
    p.Url = c.url;
    p.TiempoLecturaMs = 1000;
    try {
      THttpCliente().Enviar(p);
      ADD_FAILURE() << "sin fallo";
    } catch (const Excepcion& e) {
      EXPECT_EQ(e.Tipo(), c.tipo);
      EXPECT_EQ(PeticionNoEnviada(e), c.noEnviada) << e.Mensaje().toStdString();
      EXPECT_EQ(PeticionNoEnviada(ExcepcionConCausa("Error al cobrar: " + e.Mensaje(), e)), c.noEnviada);
    }
  }
  EXPECT_TRUE(PeticionNoEnviada(Excepcion("x", TTipoFallo::NombreNoResuelto)));
  EXPECT_TRUE(PeticionNoEnviada(Excepcion("x", TTipoFallo::TiempoAgotadoConexion)));
  EXPECT_FALSE(PeticionNoEnviada(Excepcion("x", TTipoFallo::Conexion)));
  EXPECT_FALSE(PeticionNoEnviada(std::runtime_error("x")));
}
