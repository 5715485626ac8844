#include "tools/nube-local/conexion.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

using TReloj = std::chrono::steady_clock;

// The longest a wait sleeps before looking whether the server is stopping.
constexpr std::chrono::milliseconds kRebanada{100};

void Direccion(const sockaddr_storage& d, socklen_t largo, std::string& ip, int& puerto) {
  char host[NI_MAXHOST] = {};
  char servicio[NI_MAXSERV] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&d), largo, host, sizeof host, servicio, sizeof servicio,
                  NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    puerto = std::atoi(servicio);
  }
}

// One connection's socket seen by the library as a stream: reads and writes wait at most until
// the current request's or answer's deadline, and never longer than the allowed silence.
class TFlujoConPlazos final : public httplib::Stream {
public:
  TFlujoConPlazos(socket_t s, const TLimitesConexion& l, const std::atomic<socket_t>& escucha)
      : m_socket(s), m_limites(l), m_escucha(escucha) {}

  // Waits for the first byte of the next request. False when none comes within the wait, the
  // server stops, or the socket fails.
  bool EsperarPeticion() {
    if (m_inicio < m_fin) return true;
    return Esperar(POLLIN, TReloj::now() + m_limites.EsperaPeticion);
  }
  // Starts the deadlines of a new request and of its answer.
  void IniciarPeticion() {
    m_limiteLectura = TReloj::now() + m_limites.PlazoPeticion;
    m_escribiendo = false;
    m_entregados = 0;
  }
  // True once a read was refused: what is left of the request cannot be told from the next one.
  bool LecturaCortada() const { return m_cortada; }

  bool is_readable() const override {
    return m_inicio < m_fin || Esperar(POLLIN, std::min(TReloj::now() + m_limites.SilencioMaximo, m_limiteLectura));
  }
  bool is_writable() const override {
    const auto limite = m_escribiendo ? m_limiteEscritura : TReloj::now() + m_limites.PlazoRespuesta;
    return Esperar(POLLOUT, std::min(TReloj::now() + m_limites.SilencioMaximo, limite));
  }

  ssize_t read(char* ptr, size_t size) override {
    if (m_entregados >= m_limites.CuerpoMaximo + m_limites.CabeceraMaxima) return Cortar();
    if (m_inicio == m_fin) {
      if (!is_readable()) return Cortar();
      const ssize_t n = Recibir(m_buffer.data(), m_buffer.size());
      if (n <= 0) {
        m_cortada = true;  // closed by the client, or failed
        return n;
      }
      m_inicio = 0;
      m_fin = size_t(n);
    }
    const size_t n = std::min(size, m_fin - m_inicio);
    std::memcpy(ptr, m_buffer.data() + m_inicio, n);
    m_inicio += n;
    m_entregados += n;
    return ssize_t(n);
  }

  // Writes everything or fails, within the answer's deadline, whatever the size of the call.
  ssize_t write(const char* ptr, size_t size) override {
    if (!m_escribiendo) {
      m_escribiendo = true;
      m_limiteEscritura = TReloj::now() + m_limites.PlazoRespuesta;
    }
    size_t enviados = 0;
    while (enviados < size) {
      if (!is_writable()) return -1;
      const ssize_t n = ::send(m_socket, ptr + enviados, size - enviados, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) enviados += size_t(n);
      else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    }
    return ssize_t(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage d{};
    socklen_t largo = sizeof d;
    if (getpeername(m_socket, reinterpret_cast<sockaddr*>(&d), &largo) == 0) Direccion(d, largo, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage d{};
    socklen_t largo = sizeof d;
    if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&d), &largo) == 0) Direccion(d, largo, ip, port);
  }
  socket_t socket() const override { return m_socket; }

private:
  // Polls in short slices until the socket is ready, the limit passes or the server stops.
  bool Esperar(short eventos, TReloj::time_point limite) const {
    for (;;) {
      if (m_escucha == INVALID_SOCKET) return false;
      const auto ahora = TReloj::now();
      if (ahora >= limite) return false;
      const auto resto =
          std::chrono::duration_cast<std::chrono::milliseconds>(limite - ahora) + std::chrono::milliseconds(1);
      pollfd p{m_socket, eventos, 0};
      const int r = ::poll(&p, 1, int(std::min(resto, kRebanada).count()));
      if (r > 0) return (p.revents & (eventos | POLLHUP | POLLERR)) != 0;
      if (r < 0 && errno != EINTR) return false;
    }
  }
  ssize_t Cortar() {
    m_cortada = true;
    return -1;
  }
  ssize_t Recibir(char* destino, size_t largo) {
    for (;;) {
      const ssize_t n = ::recv(m_socket, destino, largo, MSG_DONTWAIT);
      if (n >= 0 || errno != EINTR) return n;
    }
  }

  socket_t m_socket;
  const TLimitesConexion& m_limites;
  const std::atomic<socket_t>& m_escucha;
  std::array<char, 4096> m_buffer{};
  size_t m_inicio = 0, m_fin = 0;
  size_t m_entregados = 0;
  TReloj::time_point m_limiteLectura = TReloj::now();
  TReloj::time_point m_limiteEscritura = TReloj::now();
  bool m_escribiendo = false;
  bool m_cortada = false;
};

std::pair<time_t, time_t> SegundosYMicros(std::chrono::milliseconds t) {
  return {time_t(t.count() / 1000), time_t(t.count() % 1000) * 1000};
}

}  // namespace

TServidorNube::TServidorNube() { EstablecerLimites(TLimitesConexion{}); }

void TServidorNube::EstablecerLimites(const TLimitesConexion& limites) {
  m_limites = limites;
  // The library's own settings say the same, for what it does before and around a connection
  // (socket options, the body bound answered 413).
  const auto [s, us] = SegundosYMicros(limites.SilencioMaximo);
  set_read_timeout(s, us);
  set_write_timeout(s, us);
  set_keep_alive_max_count(std::max<std::size_t>(limites.PeticionesPorConexion, 1));
  set_keep_alive_timeout(std::max<time_t>(SegundosYMicros(limites.EsperaPeticion).first, 1));
  set_payload_max_length(limites.CuerpoMaximo);
  const unsigned hilos = std::max(limites.Hilos, 1u);
  new_task_queue = [hilos] { return new httplib::ThreadPool(hilos); };
}

bool TServidorNube::process_and_close_socket(socket_t sock) {
  const TLimitesConexion limites = m_limites;
  TFlujoConPlazos flujo(sock, limites, svr_sock_);
  bool ok = false;
  const std::size_t maximo = std::max<std::size_t>(limites.PeticionesPorConexion, 1);
  for (std::size_t n = 0; n < maximo && svr_sock_ != INVALID_SOCKET; ++n) {
    if (!flujo.EsperarPeticion()) break;
    flujo.IniciarPeticion();
    bool cerrada = false;
    ok = process_request(flujo, n + 1 == maximo, cerrada, nullptr);
    if (!ok || cerrada || flujo.LecturaCortada()) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}
