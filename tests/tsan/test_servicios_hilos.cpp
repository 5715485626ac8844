// The background services' threads under ThreadSanitizer: the price checker serving several
// terminals at once while the owner stops it, the LAN discovery finding its master, and the LAN
// order connector receiving the master's frames, all three asked to stop from the owner's thread
// at the same moment and joined. What the threads hand back crosses to the owner under a lock of
// the test's; the sanitizer watches the stop flags, the waits and everything the threads share.
#include "sync/servicios/umostrovalanconnector.h"
#include "sync/servicios/uverificadorprecio.h"
#include "sync/servicios/uzeroconfig.h"
#include "sync/ucodec.h"
#include "tests/support/respondedor_udp_prueba.h"
#include "tests/support/servidor_ws_prueba.h"
#include "tests/tsan/vigilante.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

template <typename F>
bool Hasta(F Condicion, int Ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!Condicion()) {
    if (t.elapsed() > Ms) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A terminal: connects, sends each code with CR LF and reads until the answer's end.
int Terminal(int Puerto, int Codigos) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(Puerto));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (fd >= 0) ::close(fd);
    return 0;
  }
  timeval espera{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  int respuestas = 0;
  for (int i = 0; i < Codigos; ++i) {
    const QByteArray linea = "779" + QByteArray::number(i) + "\r\n";
    if (::send(fd, linea.constData(), linea.size(), MSG_NOSIGNAL) != linea.size()) break;
    char b[512];
    const ssize_t n = ::recv(fd, b, sizeof b, 0);
    if (n <= 0) break;
    ++respuestas;
  }
  ::close(fd);
  return respuestas;
}

}  // namespace

TEST(ServiciosFondoHilos, TresServiciosAtiendenYSeDetienenALaVez) {
  TVigilante vigilante(120);
  // The price checker, its lookups on the terminals' threads.
  std::atomic<int> busquedas{0};
  TVerificadorPrecioTCP verificador(QStringLiteral("127.0.0.1"), 0, {}, [&](const QString& Codigo) {
    ++busquedas;
    TPrecioVerificador p;
    p.Encontrado = true;
    p.Nombre = QStringLiteral("PRODUCTO ") + Codigo;
    p.Precio = 850;
    return p;
  });
  verificador.start();
  ASSERT_TRUE(Hasta([&] { return verificador.PuertoEscuchado() > 0; }));

  // The discovery, answered on loopback.
  TRespondedorUDP respondedor({{QStringLiteral("127.0.0.1"), "emp-hilos\r\n"}});
  ASSERT_GT(respondedor.Puerto(), 0);
  TParametrosDescubrimiento pd;
  pd.IdEmpresa = QStringLiteral("emp-hilos");
  pd.Direccion = QStringLiteral("127.255.255.255");
  pd.Puerto = respondedor.Puerto();
  pd.CadaMs = 50;
  pd.PausaMs = 5;
  pd.VentanaMs = 50;
  std::mutex m;
  QStringList maestros, mensajes;
  TZeroConfig descubrimiento(pd, [&](const QString& d) {
    std::lock_guard<std::mutex> l(m);
    maestros << d;
  });
  descubrimiento.start();

  // The LAN connector, fed by a master's websocket.
  TServidorWSPrueba maestro;
  ASSERT_GT(maestro.Iniciar(), 0);
  TMostrovaLanConnector lan(QStringLiteral("127.0.0.1"));
  lan.Puerto = maestro.Puerto();
  lan.OnMessage = [&](const QString& t) {
    std::lock_guard<std::mutex> l(m);
    mensajes << t;
  };
  lan.Iniciar();
  ASSERT_TRUE(Hasta([&] { return maestro.Clientes() == 1; }));

  std::vector<std::thread> terminales;
  std::atomic<int> respuestas{0};
  for (int i = 0; i < 4; ++i)
    terminales.emplace_back([&] { respuestas += Terminal(verificador.PuertoEscuchado(), 10); });
  QByteArray gz;
  ASSERT_TRUE(ComprimirGZip(QByteArray(R"({"pedidos": []})"), gz));
  for (int i = 0; i < 5; ++i) maestro.EnviarTexto(QString::fromLatin1(gz.toBase64()));
  for (auto& t : terminales) t.join();
  EXPECT_EQ(respuestas.load(), 40);
  EXPECT_GE(busquedas.load(), 40);
  ASSERT_TRUE(Hasta([&] {
    std::lock_guard<std::mutex> l(m);
    return mensajes.size() == 5 && !maestros.isEmpty();
  }));

  // All three asked at once, from here, then joined.
  verificador.Detener();
  descubrimiento.Detener();
  lan.Detener();
  EXPECT_TRUE(verificador.wait(10000));
  EXPECT_TRUE(descubrimiento.wait(10000));
  EXPECT_TRUE(lan.wait(10000));
  std::lock_guard<std::mutex> l(m);
  EXPECT_EQ(maestros.first(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(mensajes.first(), QStringLiteral(R"({"pedidos": []})"));
}
