// The embedded HTTP server against a baseline: a static file fetched by 16 clients, on kept-alive
// connections and on a new connection per request. The baseline, in the same run, is a minimal
// thread-per-connection server that reads the head and writes a fixed reply of the same size.
// Prints requests per second and the 99th percentile for both, and their ratios; the goal is at
// least 0.5 times the baseline's throughput and at most 2 times its p99 in both modes.
//
// Then the waiters' price poll ("precioproductos") over a catalogue of 46 products made from the
// cloud's model: the CPU time of one reply as the route built it every time, against the route
// that keeps its reply until a write is committed, on one thread, and the same poll through the
// real server by 16 clients. Goal: at most 1 ms of CPU per request, with the same bytes.
#include "bench/tablas_bench.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpprecios.h"
#include "httpapi/uhttpservidor.h"
#include "records/registros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kClientes = 16;
constexpr auto kDuracion = std::chrono::milliseconds(2000);

int Conectar(int puerto) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int uno = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
  sockaddr_in d{};
  d.sin_family = AF_INET;
  d.sin_port = htons(quint16(puerto));
  d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&d), sizeof d) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends a GET and reads its reply whole (head, then Content-length bytes).
const char* g_peticion = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

bool Pedir(int fd, std::string& buf) {
  const size_t largoPeticion = std::strlen(g_peticion);
  if (::send(fd, g_peticion, largoPeticion, MSG_NOSIGNAL) <= 0) return false;
  buf.clear();
  size_t fin = std::string::npos;
  long largo = -1;
  char trozo[16384];
  for (;;) {
    if (fin == std::string::npos) {
      fin = buf.find("\r\n\r\n");
      if (fin != std::string::npos) {
        const size_t i = buf.find("ontent-length: ");
        largo = i == std::string::npos ? 0 : std::atol(buf.c_str() + i + 15);
      }
    }
    if (fin != std::string::npos && buf.size() >= fin + 4 + size_t(largo)) return true;
    const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
    if (n <= 0) return false;
    buf.append(trozo, size_t(n));
  }
}

struct TResultado {
  double PorSegundo = 0;
  double P99Us = 0;
  long Errores = 0;
};

TResultado Medir(int puerto, bool mantener) {
  std::atomic<long> errores{0};
  std::mutex m;
  std::vector<double> tiempos;
  const auto fin = Reloj::now() + kDuracion;
  std::vector<std::thread> hilos;
  for (int c = 0; c < kClientes; ++c) {
    hilos.emplace_back([&] {
      std::vector<double> propios;
      std::string buf;
      int fd = mantener ? Conectar(puerto) : -1;
      while (Reloj::now() < fin) {
        const auto t0 = Reloj::now();
        if (!mantener) fd = Conectar(puerto);
        const bool ok = fd >= 0 && Pedir(fd, buf);
        if (!mantener && fd >= 0) ::close(fd);
        if (!ok) {
          ++errores;
          if (mantener) {
            if (fd >= 0) ::close(fd);
            fd = Conectar(puerto);
          }
          continue;
        }
        propios.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - t0).count());
      }
      if (mantener && fd >= 0) ::close(fd);
      std::lock_guard<std::mutex> l(m);
      tiempos.insert(tiempos.end(), propios.begin(), propios.end());
    });
  }
  for (auto& h : hilos) h.join();
  TResultado r;
  r.Errores = errores.load();
  if (tiempos.empty()) return r;
  std::sort(tiempos.begin(), tiempos.end());
  r.PorSegundo = double(tiempos.size()) / std::chrono::duration<double>(kDuracion).count();
  r.P99Us = tiempos[tiempos.size() * 99 / 100];
  return r;
}

// The baseline: accept, one thread per connection, read to the blank line, write the reply.
class TServidorMinimo {
public:
  explicit TServidorMinimo(std::string respuesta) : m_respuesta(std::move(respuesta)) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int uno = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in d{};
    d.sin_family = AF_INET;
    d.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&d), sizeof d);
    ::listen(m_fd, 128);
    socklen_t l = sizeof d;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&d), &l);
    m_puerto = ntohs(d.sin_port);
    m_hilo = std::thread([this] {
      while (!m_fin) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0) continue;
        std::thread([this, c] { Atender(c); }).detach();
      }
    });
  }
  ~TServidorMinimo() {
    m_fin = true;
    m_hilo.join();
    ::close(m_fd);
  }
  int Puerto() const { return m_puerto; }

private:
  void Atender(int c) {
    const int uno = 1;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
    std::string buf;
    char trozo[16384];
    for (;;) {
      const size_t fin = buf.find("\r\n\r\n");
      if (fin != std::string::npos) {
        buf.erase(0, fin + 4);
        if (::send(c, m_respuesta.data(), m_respuesta.size(), MSG_NOSIGNAL) <= 0) break;
        continue;
      }
      const ssize_t n = ::recv(c, trozo, sizeof trozo, 0);
      if (n <= 0) break;
      buf.append(trozo, size_t(n));
    }
    ::close(c);
  }
  std::string m_respuesta;
  int m_fd = -1;
  int m_puerto = 0;
  std::atomic<bool> m_fin{false};
  std::thread m_hilo;
};

double CpuHiloUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double CpuProcesoUs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// CPU microseconds of one call, over many.
template <class F>
double CpuPorLlamadaUs(int veces, F&& f) {
  const double t0 = CpuHiloUs();
  for (int i = 0; i < veces; ++i) f();
  return (CpuHiloUs() - t0) / veces;
}

// 46 products of the cloud's model with the values a shop's catalogue holds.
void CatalogoDePrecios() {
  CrearTablaBench(QStringLiteral("Productos"));
  QStringList filas;
  for (int i = 1; i <= 46; ++i)
    filas << QStringLiteral("INSERT INTO Productos (id, scodproducto, snombre, rpreciou, sean, surlimage1, bactivo, "
                            "stipoproducto, insertedon, updatedon) VALUES ('p%1', '%2', 'PRODUCTO DE LA CARTA %1 Ñandú', "
                            "%3, '779%4', 'http://img.example/p%1.png', 'T', 'P', '2025-01-01', '2025-01-01')")
                 .arg(i)
                 .arg(1000 + i)
                 .arg(100.25 + i * 7.5, 0, 'f', 2)
                 .arg(1000000 + i);
  EjecutarLoteBench(QStringLiteral("Productos"), filas);
}

// The price poll: the route's CPU per reply, both ways, and the poll through the real server.
bool MedirPrecios() {
  CatalogoDePrecios();
  TSolicitudHttp s;
  const QString antes = ConstruirPrecioProductos({});
  const QString ahora = EndpointPrecioProductos(s).Texto;
  const bool iguales = antes == ahora && EndpointPrecioProductos(s).Texto == antes;
  const double construir = CpuPorLlamadaUs(300, [] { (void)ConstruirPrecioProductos({}); });
  const double guardada = CpuPorLlamadaUs(20000, [&] { (void)EndpointPrecioProductos(s); });
  std::printf("precioproductos (46 filas, %lld bytes): construida cada vez %.0f us de CPU, guardada %.2f us "
              "(x%.0f); mismos bytes: %s\n",
              (long long)antes.toUtf8().size(), construir, guardada, guardada > 0 ? construir / guardada : 0.0,
              iguales ? "si" : "NO");

  // Through the real server: the process's CPU (server and the 16 clients together) per request.
  TTCPHttpDaemon api(QString(), QStringLiteral("127.0.0.1"), 0);
  InstalarRutasDatosHTTP(api.Rutas());
  api.start();
  while (!api.Listening.load()) QThread::msleep(10);
  g_peticion = "GET /api/precioproductos HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const double cpu0 = CpuProcesoUs();
  const TResultado r = Medir(api.PuertoEscuchado(), true);
  const double cpu = CpuProcesoUs() - cpu0;
  const double pedidos = r.PorSegundo * std::chrono::duration<double>(kDuracion).count();
  const double porPedido = pedidos > 0 ? cpu / pedidos : 0;
  std::printf("precioproductos por el servidor, 16 clientes: %.0f req/s, p99 %.0f us, %.0f us de CPU por pedido "
              "(servidor y clientes), errores %ld\n",
              r.PorSegundo, r.P99Us, porPedido, r.Errores);
  (void)api.Esperar(10000);
  const bool cumple = iguales && guardada <= 1000.0 && porPedido <= 1000.0;
  std::printf("objetivo precioproductos (<= 1 ms de CPU por pedido, mismos bytes): %s\n", cumple ? "cumplido" : "no cumplido");
  return cumple;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  RegistrarClasesRegistros();
  QTemporaryDir dir;
  const QString htdocs = dir.filePath(QStringLiteral("htdocs")) + u'/';
  QDir().mkpath(htdocs);
  QByteArray pagina;
  for (int i = 0; i < 40; ++i) pagina += "<p>Mostrova, linea de prueba del servidor.</p>\r\n";
  QFile f(htdocs + QStringLiteral("index.html"));
  if (!f.open(QIODevice::WriteOnly)) return 1;
  f.write(pagina);
  f.close();

  TTCPHttpDaemon daemon(htdocs, QStringLiteral("127.0.0.1"), 0);
  daemon.start();
  while (!daemon.Listening.load()) QThread::msleep(10);
  const std::string respuesta = "HTTP/1.1 200 OK\r\nContent-type: text/html\r\nContent-length: " +
                                std::to_string(pagina.size()) + "\r\nServer: base\r\n\r\n" + pagina.toStdString();
  TServidorMinimo base(respuesta);

  TTCPHttpDaemon solo(htdocs, QStringLiteral("127.0.0.1"), 0, {}, [&](TTCPHttpThrd& c, const QString&, const QString&, const QString&) {
    c.ReplyBody = pagina;
    return 200;
  });
  solo.start();
  while (!solo.Listening.load()) QThread::msleep(10);
  for (const bool mantener : {true, false}) {
    const TResultado t = Medir(solo.PuertoEscuchado(), mantener);
    std::printf("transporte solo %s: %9.0f req/s p99 %8.0f us\n", mantener ? "mantenida" : "por pedido", t.PorSegundo, t.P99Us);
  }
  bool cumple = true;
  for (const bool mantener : {true, false}) {
    const TResultado b = Medir(base.Puerto(), mantener);
    const TResultado s = Medir(daemon.PuertoEscuchado(), mantener);
    const double ratioRps = b.PorSegundo > 0 ? s.PorSegundo / b.PorSegundo : 0;
    const double ratioP99 = b.P99Us > 0 ? s.P99Us / b.P99Us : 0;
    std::printf("%-22s base %9.0f req/s p99 %8.0f us | servidor %9.0f req/s p99 %8.0f us | x%.2f req/s, x%.2f p99 | "
                "errores %ld/%ld\n",
                mantener ? "conexion mantenida" : "conexion por pedido", b.PorSegundo, b.P99Us, s.PorSegundo, s.P99Us,
                ratioRps, ratioP99, b.Errores, s.Errores);
    cumple = cumple && ratioRps >= 0.5 && ratioP99 <= 2.0;
  }
  std::printf("objetivo (>= 0.5x req/s, <= 2x p99): %s\n", cumple ? "cumplido" : "no cumplido");
  (void)daemon.Esperar(10000);
  MedirPrecios();
  LiberarConexionGlobal();
  return 0;
}
