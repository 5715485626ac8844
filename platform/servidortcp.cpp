/*
 * Wraps POSIX IPv4 sockets in two owners of a descriptor: one listens and hands out accepted
 * descriptors, the other adopts such a descriptor and reads and writes through it. Reads share one
 * buffer: a single routine receives a chunk from the socket, and the line and counted readers take
 * bytes from the buffer, asking for more when it runs short. Deadlines are absolute moments,
 * turned into a poll time-out afresh for each wait, so retries do not extend them. The buffer has
 * no lock, so one thread at a time may read, while the shutdown flag may be raised from another.
 */
#include "platform/servidortcp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int MsHasta(TLimiteTCP Limite) {
  const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(Limite - TRelojTCP::now()).count();
  // A passed deadline gives 0 and not a negative number, which poll would take as a wait without
  // limit. With 0, poll still reports data that has already arrived.
  if (resto <= 0) return 0;
  return resto > 1000000 ? 1000000 : int(resto);
}

QString Direccion(const sockaddr_in& dir) {
  char texto[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &dir.sin_addr, texto, sizeof texto)) return {};
  return QString::fromLatin1(texto);
}

}  // namespace

// --- Connection ----------------------------------------------------------------------------------

TConexionTCP::TConexionTCP(int Descriptor) : m_fd(Descriptor) {
  if (m_fd < 0) return;
  // The listener's linger is inherited by accepted sockets; a reply is delivered by the kernel
  // after close anyway, and a client that stops reading must not hold the thread at close.
  linger l{};
  l.l_onoff = 0;
  (void)setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  // With Nagle's algorithm off, a short reply leaves at once instead of waiting for the
  // acknowledgement of earlier bytes.
  const int uno = 1;
  (void)setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
}

TConexionTCP::~TConexionTCP() {
  if (m_fd >= 0) ::close(m_fd);
}

// The flag is raised before the shutdown, so a reader woken by it finds the flag set. The
// descriptor stays open until the destructor, so its number cannot be reused while another thread
// still waits on it.
void TConexionTCP::Apagar() {
  if (m_apagada.exchange(true)) return;
  if (m_fd >= 0) (void)::shutdown(m_fd, SHUT_RDWR);
}

TLecturaTCP TConexionTCP::Llenar(TLimiteTCP Limite) {
  if (m_fd < 0 || m_apagada.load()) return TLecturaTCP::Cerrada;
  // Read bytes are dropped from the front: all of them when nothing is left unread, else once
  // they are many, so a long kept-alive connection does not grow its buffer.
  if (m_inicio > 0 && (m_inicio >= m_buffer.size() || m_inicio > 65536)) {
    m_buffer.remove(0, m_inicio);
    m_inicio = 0;
  }
  for (;;) {
    pollfd p{m_fd, POLLIN, 0};
    const int r = ::poll(&p, 1, MsHasta(Limite));
    if (r < 0) {
      if (errno == EINTR) continue;
      return TLecturaTCP::Error;
    }
    if (r == 0) return TLecturaTCP::TiempoAgotado;
    char trozo[16384];
    const ssize_t n = ::recv(m_fd, trozo, sizeof trozo, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return m_apagada.load() ? TLecturaTCP::Cerrada : TLecturaTCP::Error;
    }
    if (n == 0) return TLecturaTCP::Cerrada;
    m_buffer.append(trozo, qsizetype(n));
    // One chunk per call is enough: the callers loop until they have what they need.
    return TLecturaTCP::Ok;
  }
}

TLecturaTCP TConexionTCP::LeerLinea(QByteArray& Linea, int Maximo, TLimiteTCP Limite) {
  Linea.clear();
  qsizetype revisados = 0;  // unread bytes already searched for the LF
  for (;;) {
    // revisados counts from m_inicio, not from the start of the buffer, so it stays right when
    // Llenar drops read bytes. After 10 unread bytes without an LF, the next search starts at the
    // eleventh.
    const qsizetype fin = m_buffer.indexOf('\n', m_inicio + revisados);
    if (fin >= 0) {
      qsizetype largo = fin - m_inicio;
      // With Maximo 5, "abcde" followed by CR LF passes: largo is 6 up to the LF and drops to 5
      // here, before the bound is checked.
      if (largo > 0 && m_buffer.at(fin - 1) == '\r') --largo;
      if (largo > Maximo) return TLecturaTCP::Excedida;
      Linea = m_buffer.mid(m_inicio, largo);
      m_inicio = fin + 1;
      return TLecturaTCP::Ok;
    }
    // A CR may still come before the LF: one byte more than the bound is allowed in the buffer.
    if (m_buffer.size() - m_inicio > qsizetype(Maximo) + 1) return TLecturaTCP::Excedida;
    revisados = m_buffer.size() - m_inicio;
    const TLecturaTCP r = Llenar(Limite);
    // A line cut short by the deadline stays in the buffer, so a later call can still finish it.
    if (r != TLecturaTCP::Ok) return r;
  }
}

TLecturaTCP TConexionTCP::LeerBytes(QByteArray& Destino, qint64 Cantidad, TLimiteTCP Limite) {
  qint64 faltan = Cantidad;
  while (faltan > 0) {
    const qsizetype disponibles = m_buffer.size() - m_inicio;
    if (disponibles > 0) {
      const qsizetype tomar = qsizetype(qMin<qint64>(faltan, disponibles));
      Destino.append(m_buffer.constData() + m_inicio, tomar);
      m_inicio += tomar;
      faltan -= tomar;
      continue;
    }
    const TLecturaTCP r = Llenar(Limite);
    if (r != TLecturaTCP::Ok) return r;
  }
  return TLecturaTCP::Ok;
}

TLecturaTCP TConexionTCP::EsperarDatos(TLimiteTCP Limite) {
  // poll knows nothing of bytes already taken into the buffer, so they are checked first;
  // otherwise a request already received could look absent until the deadline.
  if (m_buffer.size() - m_inicio > 0) return TLecturaTCP::Ok;
  return Llenar(Limite);
}

bool TConexionTCP::Enviar(const QByteArray& Datos) {
  if (m_fd < 0 || m_apagada.load()) return false;
  qsizetype enviado = 0;
  while (enviado < Datos.size()) {
    const ssize_t n = ::send(m_fd, Datos.constData() + enviado, size_t(Datos.size() - enviado), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    enviado += qsizetype(n);
  }
  return true;
}

bool TConexionTCP::Enviar(const QByteArray& Datos, TLimiteTCP Limite) {
  if (m_fd < 0 || m_apagada.load()) return false;
  qsizetype enviado = 0;
  while (enviado < Datos.size()) {
    pollfd p{m_fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, MsHasta(Limite));
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0 || m_apagada.load()) return false;
    // POLLOUT promises room for some bytes, not for all that remain. Without MSG_DONTWAIT a large
    // send could block past the deadline; with it, the kernel takes what fits and the loop goes
    // back to poll for the rest.
    const ssize_t n =
        ::send(m_fd, Datos.constData() + enviado, size_t(Datos.size() - enviado), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
    enviado += qsizetype(n);
  }
  return true;
}

bool TConexionTCP::LlegadasSinLeer() const {
  if (m_fd < 0) return false;
  pollfd p{m_fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

QString TConexionTCP::DireccionLocal() const {
  sockaddr_in dir{};
  socklen_t largo = sizeof dir;
  if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) return {};
  return Direccion(dir);
}

QString TConexionTCP::DireccionRemota() const {
  sockaddr_in dir{};
  socklen_t largo = sizeof dir;
  if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) return {};
  return Direccion(dir);
}

// --- Listener ------------------------------------------------------------------------------------

TEscuchaTCP::~TEscuchaTCP() { Cerrar(); }

void TEscuchaTCP::Cerrar() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_puerto = 0;
}

bool TEscuchaTCP::Escuchar(const QString& Direccion, int Puerto, int LingerMs, QString* Error) {
  Cerrar();
  auto falla = [&](const char* paso) {
    // The reason is read from errno before Cerrar runs, since close may overwrite it.
    if (Error) *Error = QStringLiteral("%1: %2").arg(QLatin1String(paso), QString::fromLocal8Bit(std::strerror(errno)));
    Cerrar();
    return false;
  };
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_port = htons(quint16(Puerto));
  if (::inet_pton(AF_INET, Direccion.toLatin1().constData(), &dir.sin_addr) != 1) {
    // inet_pton reports malformed text by its result alone and leaves errno untouched, so a reason
    // is set here for the message.
    errno = EINVAL;
    return falla("dirección");
  }
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return falla("socket");
  const int uno = 1;
  (void)setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
  if (LingerMs >= 0) {
    linger l{};
    l.l_onoff = 1;
    // l_linger is in whole seconds: 1 to 1000 ms give 1, 1001 ms give 2, and 0 stays 0.
    l.l_linger = (LingerMs + 999) / 1000;
    (void)setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) return falla("bind");
  if (::listen(m_fd, 128) != 0) return falla("listen");
  sockaddr_in real{};
  socklen_t largo = sizeof real;
  // When port 0 was asked for, the kernel picks one at bind, so the real number has to be read
  // back.
  if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&real), &largo) == 0) m_puerto = ntohs(real.sin_port);
  return true;
}

int TEscuchaTCP::Aceptar(int EsperaMs) {
  if (m_fd < 0) return -1;
  pollfd p{m_fd, POLLIN, 0};
  const int r = ::poll(&p, 1, EsperaMs);
  // A time-out and a wait interrupted by a signal both end here as -1, so the caller simply asks
  // again.
  if (r <= 0) return -1;
  return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
}
