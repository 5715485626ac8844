// The stand-in against hostile and careless peers on loopback: bodies nested without end, clients
// that send a byte a second or nothing at all, connections kept alive for ever.

#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A raw TCP connection to the stand-in, for what no well-behaved client would send.
class TConexionCruda {
public:
  // bufferRecepcion > 0 shrinks the socket's receive buffer, so that a client not reading fills it.
  explicit TConexionCruda(int puerto, int bufferRecepcion = 0) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (bufferRecepcion > 0) ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bufferRecepcion, sizeof bufferRecepcion);
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_port = htons(quint16(puerto));
    d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_conectada = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&d), sizeof d) == 0;
  }
  ~TConexionCruda() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TConexionCruda(const TConexionCruda&) = delete;
  TConexionCruda& operator=(const TConexionCruda&) = delete;

  bool Conectada() const { return m_conectada; }
  bool Enviar(const QByteArray& datos) {
    return ::send(m_fd, datos.constData(), size_t(datos.size()), MSG_NOSIGNAL) == datos.size();
  }
  // Takes what has arrived without waiting; true once the other end has closed.
  bool CerradaPorElServidor() {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        m_recibido.append(buf, int(n));
        continue;
      }
      return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
  }
  // Reads until the server closes, for at most the given time; false if it never closed.
  bool LeerHastaElCierre(std::chrono::milliseconds limite) {
    const auto fin = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fin) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0 && CerradaPorElServidor()) return true;
    }
    return false;
  }
  const QByteArray& Recibido() const { return m_recibido; }

private:
  int m_fd;
  bool m_conectada = false;
  QByteArray m_recibido;
};

class NubeConLimites : public ::testing::Test {
protected:
  void Iniciar(const TLimitesConexion& limites = {}) {
    m_nube = std::make_unique<TNubeLocal>(m_dir.path(), QStringLiteral("demo"));
    m_nube->EstablecerLimites(limites);
    m_nube->Iniciar();
  }
  TRespuestaHttp Pedir(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo = {},
                       const QByteArray& token = {}) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = m_nube->UrlBase() + ruta;
    p.Cuerpo = cuerpo;
    p.TiempoTotalMs = 60000;
    p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    if (!token.isEmpty()) p.Cabeceras << qMakePair(QByteArray("Authorization"), token);
    return THttpCliente().Enviar(p);
  }
  TRespuestaHttp Login() {
    return Pedir(
        "POST", QStringLiteral("Users/login"),
        QByteArray(R"({"username":"admin@demo","password":")") + ClaveDemo + R"(","realm":"demo","ttl":7200})");
  }

  QTemporaryDir m_dir;
  std::unique_ptr<TNubeLocal> m_nube;
};

QByteArray Anidado(int niveles) { return QByteArray("[").repeated(niveles) + QByteArray("]").repeated(niveles); }

}  // namespace

TEST_F(NubeConLimites, CuerposAnidadosSinFinSeRechazanYSigueAtendiendo) {
  Iniciar();
  const QByteArray token = [&] {
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(Login().Cuerpo, d));
    return JsonTexto(d, QStringLiteral("id")).toUtf8();
  }();
  ASSERT_FALSE(token.isEmpty());
  struct Caso {
    const char* nombre;
    QByteArray metodo;
    QString ruta;
    QByteArray cuerpo, token;
  };
  const QString filtroHondo =
      "Productos?filter=" + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(Anidado(1300))));
  const Caso casos[] = {
      {"login, sin token", "POST", QStringLiteral("Users/login"), Anidado(200000), {}},
      {"aviso de pedido, sin token", "POST", QStringLiteral("Orders/notificarCambioDeEstado"), Anidado(200000), {}},
      {"fila subida", "PUT", QStringLiteral("Productos"), "{\"a\":" + Anidado(200000) + "}", token},
      {"filtro", "GET", filtroHondo, {}, token},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TRespuestaHttp r = Pedir(c.metodo, c.ruta, c.cuerpo, c.token);
    EXPECT_EQ(r.Codigo, 400);
    EXPECT_TRUE(r.Cuerpo.contains("JSON inv\xC3\xA1lido en la posici\xC3\xB3n")) << r.Cuerpo.left(300).toStdString();
    EXPECT_TRUE(r.Cuerpo.contains("niveles de anidamiento")) << r.Cuerpo.left(300).toStdString();
  }
  EXPECT_EQ(Login().Codigo, 200);
  EXPECT_EQ(Pedir("GET", QStringLiteral("Productos"), {}, token).Codigo, 200);
}

TEST_F(NubeConLimites, CuerpoDemasiadoGrandeSeRechazaYCierraLaConexion) {
  TLimitesConexion limites;
  limites.SilencioMaximo = 1s;
  Iniciar(limites);
  TConexionCruda c(m_nube->Puerto());
  ASSERT_TRUE(c.Conectada());
  ASSERT_TRUE(
      c.Enviar("POST /api/Users/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
               "Content-Length: 40000000\r\n\r\n"));
  ASSERT_TRUE(c.LeerHastaElCierre(30s));
  EXPECT_TRUE(c.Recibido().startsWith("HTTP/1.1 413")) << c.Recibido().left(200).toStdString();
  EXPECT_EQ(Login().Codigo, 200);
}

// More stuck clients than worker threads: each is dropped within its deadline, and a normal
// request waiting behind them is answered.
TEST_F(NubeConLimites, ClientesLentosSeCortanYLosDemasSonAtendidos) {
  TLimitesConexion limites;
  limites.Hilos = 3;
  limites.EsperaPeticion = 2s;
  limites.PlazoPeticion = 3s;
  limites.SilencioMaximo = 2s;
  Iniciar(limites);
  struct TLento {
    std::unique_ptr<TConexionCruda> conexion;
    QByteArray goteo;  // sent one byte a second
    bool cerrada = false;
  };
  const QByteArray cabeza =
      "GET /api/Productos HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + QByteArray(64, 'x') + "\r\n";
  const QByteArray cuerpo = "POST /api/Users/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 200\r\n\r\n";
  std::vector<TLento> lentos;
  for (int i = 0; i < 3 * int(limites.Hilos); ++i) {
    TLento l;
    l.conexion = std::make_unique<TConexionCruda>(m_nube->Puerto());
    ASSERT_TRUE(l.conexion->Conectada());
    if (i % 3 == 1) l.goteo = cabeza;  // a head that never ends
    if (i % 3 == 2) {                  // a whole head, then a body a byte at a time
      ASSERT_TRUE(l.conexion->Enviar(cuerpo));
      l.goteo = QByteArray(200, '{');
    }
    lentos.push_back(std::move(l));
  }  // the others send nothing at all
  std::thread goteo([&] {
    for (int segundo = 0; segundo < 60; ++segundo) {
      bool quedan = false;
      for (TLento& l : lentos) {
        if (l.cerrada) continue;
        l.cerrada = l.conexion->CerradaPorElServidor() ||
                    (segundo < l.goteo.size() && !l.conexion->Enviar(l.goteo.mid(segundo, 1)));
        quedan = quedan || !l.cerrada;
      }
      if (!quedan) return;
      std::this_thread::sleep_for(1s);
    }
  });
  std::this_thread::sleep_for(300ms);  // the slow ones are in line first
  const TRespuestaHttp r = Pedir("GET", QString());
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_TRUE(r.Cuerpo.contains("uptime"));
  goteo.join();
  for (size_t i = 0; i < lentos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lentos[i].cerrada);
    EXPECT_FALSE(lentos[i].conexion->Recibido().startsWith("HTTP/1.1 200"));
  }
  EXPECT_EQ(Login().Codigo, 200);
}

// A large answer reaches a client that reads it whole; a client that stops reading is cut off
// once no byte has left for the allowed silence.
TEST_F(NubeConLimites, ClienteQueNoLeeLaRespuestaSeCorta) {
  TLimitesConexion limites;
  limites.SilencioMaximo = 1s;
  Iniciar(limites);
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(Login().Cuerpo, d));
  const QByteArray token = JsonTexto(d, QStringLiteral("id")).toUtf8();
  const QByteArray grande(20 << 20, 'x');
  ASSERT_EQ(
      Pedir("PUT", QStringLiteral("Clientes"), R"({"id":"grande","srazonsocial":")" + grande + R"("})", token).Codigo,
      200);
  // A client that reads gets the whole of it.
  const TRespuestaHttp entera = Pedir("GET", QStringLiteral("Clientes/grande"), {}, token);
  EXPECT_EQ(entera.Codigo, 200);
  EXPECT_TRUE(entera.Cuerpo.contains(grande));

  TConexionCruda c(m_nube->Puerto(), 4096);
  ASSERT_TRUE(c.Conectada());
  ASSERT_TRUE(c.Enviar("GET /api/Clientes/grande HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + token + "\r\n\r\n"));
  std::this_thread::sleep_for(4s);  // reading nothing
  ASSERT_TRUE(c.LeerHastaElCierre(30s));
  EXPECT_TRUE(c.Recibido().startsWith("HTTP/1.1 200"));
  EXPECT_LT(c.Recibido().size(), grande.size());
  EXPECT_EQ(Login().Codigo, 200);
}

TEST_F(NubeConLimites, UnaConexionAtiendeUnNumeroAcotadoDePeticiones) {
  TLimitesConexion limites;
  limites.PeticionesPorConexion = 3;
  Iniciar(limites);
  TConexionCruda c(m_nube->Puerto());
  ASSERT_TRUE(c.Conectada());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(c.Enviar("GET /api/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    const auto fin = std::chrono::steady_clock::now() + 30s;
    while (c.Recibido().count("\"uptime\"") < i && !c.CerradaPorElServidor() && std::chrono::steady_clock::now() < fin)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(c.Recibido().count("\"uptime\""), i);
  }
  // The third answer announces the end, and the connection ends.
  const QByteArray ultima = c.Recibido().mid(c.Recibido().lastIndexOf("HTTP/1.1 200 OK"));
  EXPECT_TRUE(ultima.contains("Connection: close")) << ultima.toStdString();
  EXPECT_FALSE(c.Recibido().left(c.Recibido().lastIndexOf("HTTP/1.1 200 OK")).contains("Connection: close"));
  EXPECT_TRUE(c.LeerHastaElCierre(30s));
}
