#include "tools/nube-local/conexion.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace {

// Set by CerrarSinResponder on the connection's own thread, while its handler runs.
thread_local bool t_cerrarSinResponder = false;

// OpenSSL writes to the socket with plain write(), which raises SIGPIPE once the client has gone;
// while an object lives, the signal stays blocked on this thread, and one raised meanwhile is
// taken off before the mask comes back (the write itself just fails).
class TSinSigpipe {
public:
  TSinSigpipe() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &m_pipe, &m_antes);
  }
  ~TSinSigpipe() {
    sigset_t pendientes;
    sigemptyset(&pendientes);
    if (!sigismember(&m_antes, SIGPIPE) && sigpending(&pendientes) == 0 && sigismember(&pendientes, SIGPIPE)) {
      const timespec cero{0, 0};
      sigtimedwait(&m_pipe, nullptr, &cero);
    }
    pthread_sigmask(SIG_SETMASK, &m_antes, nullptr);
  }
  TSinSigpipe(const TSinSigpipe&) = delete;
  TSinSigpipe& operator=(const TSinSigpipe&) = delete;

private:
  sigset_t m_pipe;
  sigset_t m_antes;
};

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
// the current request's or answer's deadline, and never longer than the allowed silence. With an
// SSL object (its socket non-blocking) the bytes go through TLS under the same deadlines.
class TFlujoConPlazos final : public httplib::Stream {
public:
  TFlujoConPlazos(socket_t s, const TLimitesConexion& l, const std::atomic<socket_t>& escucha, SSL* ssl = nullptr)
      : m_socket(s), m_limites(l), m_escucha(escucha), m_ssl(ssl) {}

  // The TLS handshake, within a request's deadline. False when it fails or does not end in time.
  bool Saludar() {
    const auto plazo = TReloj::now() + m_limites.PlazoPeticion;
    for (;;) {
      ERR_clear_error();
      const int r = SSL_accept(m_ssl);
      if (r == 1) return true;
      const auto limite = std::min(TReloj::now() + m_limites.SilencioMaximo, plazo);
      switch (SSL_get_error(m_ssl, r)) {
        case SSL_ERROR_WANT_READ:
          if (!Esperar(POLLIN, limite)) return false;
          break;
        case SSL_ERROR_WANT_WRITE:
          if (!Esperar(POLLOUT, limite)) return false;
          break;
        default: return false;
      }
    }
  }

  // Waits for the first byte of the next request. False when none comes within the wait, the
  // server stops, or the socket fails.
  bool EsperarPeticion() {
    if (m_inicio < m_fin || Descifrados()) return true;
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

  bool is_readable() const override { return m_inicio < m_fin || Descifrados() || Esperar(POLLIN, LimiteLectura()); }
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
  // Nothing at all once the handler asked to close without an answer.
  ssize_t write(const char* ptr, size_t size) override {
    if (t_cerrarSinResponder) return -1;
    if (!m_escribiendo) {
      m_escribiendo = true;
      m_limiteEscritura = TReloj::now() + m_limites.PlazoRespuesta;
    }
    size_t enviados = 0;
    while (enviados < size) {
      if (!is_writable()) return -1;
      const ssize_t n = Escribir(ptr + enviados, size - enviados);
      if (n > 0) enviados += size_t(n);
      else if (n < 0) return -1;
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
  TReloj::time_point LimiteLectura() const {
    return std::min(TReloj::now() + m_limites.SilencioMaximo, m_limiteLectura);
  }
  // Bytes TLS has already taken off the socket and decrypted, which no poll would announce.
  bool Descifrados() const { return m_ssl && SSL_pending(m_ssl) > 0; }
  // What arrived (0 when the client closed, -1 on a failure or when a TLS record does not come
  // whole within the read's limit).
  ssize_t Recibir(char* destino, size_t largo) {
    if (!m_ssl) {
      for (;;) {
        const ssize_t n = ::recv(m_socket, destino, largo, MSG_DONTWAIT);
        if (n >= 0 || errno != EINTR) return n;
      }
    }
    for (;;) {
      ERR_clear_error();
      const int n = SSL_read(m_ssl, destino, int(std::min(largo, size_t(INT_MAX))));
      if (n > 0) return n;
      switch (SSL_get_error(m_ssl, n)) {
        case SSL_ERROR_WANT_READ:
          if (!Esperar(POLLIN, LimiteLectura())) return -1;
          break;
        case SSL_ERROR_WANT_WRITE:
          if (!Esperar(POLLOUT, LimiteLectura())) return -1;
          break;
        case SSL_ERROR_ZERO_RETURN: return 0;
        default: return -1;
      }
    }
  }
  // Bytes written; 0 when the socket has no room now (the caller waits for it), -1 on a failure.
  ssize_t Escribir(const char* origen, size_t largo) {
    if (!m_ssl) {
      const ssize_t n = ::send(m_socket, origen, largo, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) return n;
      return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
    ERR_clear_error();
    const int n = SSL_write(m_ssl, origen, int(std::min(largo, size_t(INT_MAX))));
    if (n > 0) return n;
    switch (SSL_get_error(m_ssl, n)) {
      case SSL_ERROR_WANT_WRITE: return 0;
      case SSL_ERROR_WANT_READ:
        return Esperar(POLLIN, std::min(TReloj::now() + m_limites.SilencioMaximo, m_limiteEscritura)) ? 0 : -1;
      default: return -1;
    }
  }

  socket_t m_socket;
  const TLimitesConexion& m_limites;
  const std::atomic<socket_t>& m_escucha;
  SSL* m_ssl;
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

TServidorNube::~TServidorNube() = default;

void TServidorNube::TLiberarContexto::operator()(SSL_CTX* c) const { SSL_CTX_free(c); }

bool TServidorNube::UsarTls(const std::string& certificado, const std::string& clave) {
  std::unique_ptr<SSL_CTX, TLiberarContexto> contexto(SSL_CTX_new(TLS_server_method()));
  const bool listo = contexto && SSL_CTX_set_min_proto_version(contexto.get(), TLS1_2_VERSION) == 1 &&
                     SSL_CTX_use_certificate_chain_file(contexto.get(), certificado.c_str()) == 1 &&
                     SSL_CTX_use_PrivateKey_file(contexto.get(), clave.c_str(), SSL_FILETYPE_PEM) == 1 &&
                     SSL_CTX_check_private_key(contexto.get()) == 1;
  ERR_clear_error();
  if (!listo) return false;
  SSL_CTX_set_mode(contexto.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  m_tls = std::move(contexto);
  return true;
}

void TServidorNube::CerrarSinResponder() { t_cerrarSinResponder = true; }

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
  // Over TLS every write of the connection (the handshake's, the answers', the closing alert)
  // goes through OpenSSL's plain write().
  std::optional<TSinSigpipe> sinSigpipe;
  SSL* ssl = nullptr;
  if (m_tls) {
    sinSigpipe.emplace();
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    ssl = SSL_new(m_tls.get());
    if (ssl) SSL_set_fd(ssl, int(sock));
  }
  TFlujoConPlazos flujo(sock, limites, svr_sock_, ssl);
  bool ok = false;
  if (!m_tls || (ssl && flujo.Saludar())) {
    const std::size_t maximo = std::max<std::size_t>(limites.PeticionesPorConexion, 1);
    const auto conSsl = [ssl](httplib::Request& req) { req.ssl = ssl; };
    for (std::size_t n = 0; n < maximo && svr_sock_ != INVALID_SOCKET; ++n) {
      if (!flujo.EsperarPeticion()) break;
      flujo.IniciarPeticion();
      bool cerrada = false;
      t_cerrarSinResponder = false;
      ok = process_request(flujo, n + 1 == maximo, cerrada, conSsl);
      if (t_cerrarSinResponder) {
        t_cerrarSinResponder = false;
        ok = false;
        break;
      }
      if (!ok || cerrada || flujo.LecturaCortada()) break;
    }
  }
  if (ssl) {
    ERR_clear_error();
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}
