/*
 * Talks to one TCP peer through a non-blocking socket, with poll limiting the waits to connect,
 * send and receive. Conectar and Escribir wrap the inner steps, keep the reason of a failure in
 * m_error and pass the exception on. The frame reads gather bytes in m_pendiente through Recibir,
 * which turns exceptions into false, and then cut their result from it. Leer hands out m_pendiente
 * before it touches the socket, so the order of arrival holds when reads are mixed.
 */
#include "platform/uclientetcp.h"

#include "platform/excepcion.h"

#include <QElapsedTimer>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString TextoErrno(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
}  // namespace

TClienteTCP::~TClienteTCP() { Cerrar(); }

void TClienteTCP::Cerrar() {
  if (m_socket >= 0) ::close(m_socket);
  // The -1 marks the object as not connected. Dropping the received bytes keeps the next
  // connection from reading an answer of this one; m_error stays readable.
  m_socket = -1;
  m_pendiente.clear();
}

void TClienteTCP::Conectar(const QString& Host, int Puerto, int msTiempo) {
  Cerrar();
  m_error.clear();
  try {
    ConectarA(Host, Puerto, msTiempo);
  } catch (const Excepcion& e) {
    m_error = e.Mensaje();
    throw;
  }
}

void TClienteTCP::ConectarA(const QString& Host, int Puerto, int msTiempo) {
  addrinfo pista{};
  pista.ai_family = AF_UNSPEC;
  pista.ai_socktype = SOCK_STREAM;
  addrinfo* direcciones = nullptr;
  const QByteArray puerto = QByteArray::number(Puerto);
  const int r = getaddrinfo(Host.trimmed().toUtf8().constData(), puerto.constData(), &pista, &direcciones);
  if (r != 0 || !direcciones)
    throw Excepcion(QString::fromUtf8(gai_strerror(r)), TTipoFallo::NombreNoResuelto);
  QString error = QStringLiteral("sin dirección");
  TTipoFallo tipo = TTipoFallo::Conexion;
  for (addrinfo* a = direcciones; a; a = a->ai_next) {
    // Non-blocking, so that connect can return EINPROGRESS and poll can limit the wait. The later
    // send and recv calls also need it to report EAGAIN instead of blocking.
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) {
      error = TextoErrno(errno);
      continue;
    }
    int resultado = ::connect(s, a->ai_addr, a->ai_addrlen);
    if (resultado != 0 && errno == EINPROGRESS) {
      pollfd p{s, POLLOUT, 0};
      const int listo = ::poll(&p, 1, msTiempo);
      if (listo == 0) {
        ::close(s);
        error = QStringLiteral("Tiempo de conexión agotado");
        tipo = TTipoFallo::TiempoAgotadoConexion;
        continue;
      }
      // A writable socket means that the attempt ended, not that it succeeded. SO_ERROR tells
      // which: 0 when connected, else an errno value such as ECONNREFUSED.
      int fallo = 0;
      socklen_t largo = sizeof fallo;
      if (listo < 0) fallo = errno;
      else if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &fallo, &largo) != 0) fallo = errno;
      resultado = fallo == 0 ? 0 : -1;
      // Leaves the result where an immediate failure of connect leaves it, so the shared failure
      // path below can read errno for both.
      errno = fallo;
    }
    if (resultado == 0) {
      m_socket = s;
      freeaddrinfo(direcciones);
      return;
    }
    // The text is taken before close, which may change errno.
    error = TextoErrno(errno);
    tipo = TTipoFallo::Conexion;
    ::close(s);
  }
  freeaddrinfo(direcciones);
  throw Excepcion(error, tipo);
}

bool TClienteTCP::EsperarEscritura(int msTiempo) {
  if (m_socket < 0) return false;
  pollfd p{m_socket, POLLOUT, 0};
  return ::poll(&p, 1, msTiempo) == 1 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP));
}

void TClienteTCP::Escribir(const QByteArray& Datos, int msTiempo) {
  try {
    EscribirTodo(Datos, msTiempo);
  } catch (const Excepcion& e) {
    m_error = e.Mensaje();
    throw;
  }
}

void TClienteTCP::EscribirTodo(const QByteArray& Datos, int msTiempo) {
  if (m_socket < 0) throw Excepcion(QStringLiteral("No conectado"), TTipoFallo::Conexion);
  qsizetype enviado = 0;
  while (enviado < Datos.size()) {
    // send may take only part: with 1000 bytes and 600 taken, the next call offers the last 400.
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed could end the process with
    // SIGPIPE.
    const ssize_t n = ::send(m_socket, Datos.constData() + enviado, size_t(Datos.size() - enviado), MSG_NOSIGNAL);
    if (n > 0) {
      enviado += n;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!EsperarEscritura(msTiempo)) throw Excepcion(QStringLiteral("Tiempo de escritura agotado"), TTipoFallo::Conexion);
      continue;
    }
    throw Excepcion(TextoErrno(errno), TTipoFallo::Conexion);
  }
}

bool TClienteTCP::EsperarLectura(int msTiempo) {
  if (m_socket < 0) return false;
  if (!m_pendiente.isEmpty()) return true;
  return EsperarSocket(msTiempo);
}

bool TClienteTCP::EsperarSocket(int msTiempo) {
  if (m_socket < 0) return false;
  pollfd p{m_socket, POLLIN, 0};
  int r = 0;
  do {
    // poll takes a negative time as no limit, so it becomes 0: a look at what is there now.
    r = ::poll(&p, 1, msTiempo < 0 ? 0 : msTiempo);
  } while (r < 0 && errno == EINTR);
  return r == 1 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

QByteArray TClienteTCP::Leer(qsizetype Maximo, int msTiempo) {
  if (m_socket < 0) throw Excepcion(QStringLiteral("No conectado"), TTipoFallo::Conexion);
  if (Maximo <= 0) return {};
  if (!m_pendiente.isEmpty()) {
    const QByteArray r = m_pendiente.left(Maximo);
    m_pendiente.remove(0, r.size());
    return r;
  }
  return LeerSocket(Maximo, msTiempo);
}

QByteArray TClienteTCP::LeerSocket(qsizetype Maximo, int msTiempo) {
  // The socket itself: bytes already waiting in m_pendiente must not count as a new arrival, or a
  // frame that comes in two segments is cut at the first.
  if (!EsperarSocket(msTiempo))
    throw Excepcion(QStringLiteral("Tiempo de lectura agotado"), TTipoFallo::TiempoAgotadoLectura);
  QByteArray datos(Maximo, Qt::Uninitialized);
  ssize_t n = 0;
  do {
    n = ::recv(m_socket, datos.data(), size_t(Maximo), 0);
  } while (n < 0 && errno == EINTR);
  if (n == 0) throw Excepcion(QStringLiteral("Conexión cerrada por el otro extremo"), TTipoFallo::Conexion);
  if (n < 0) {
    // Readable but nothing to take: a spurious wake-up counts as silence.
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      throw Excepcion(QStringLiteral("Tiempo de lectura agotado"), TTipoFallo::TiempoAgotadoLectura);
    throw Excepcion(TextoErrno(errno), TTipoFallo::Conexion);
  }
  datos.truncate(n);
  return datos;
}

namespace {
// With 500 ms given and 480 gone, 20 remain. With 600 gone the result is 0, which still lets a
// read take bytes that have already arrived.
int RestanteMs(const QElapsedTimer& Reloj, int msTiempo) { return int(std::max<qint64>(0, msTiempo - Reloj.elapsed())); }
}  // namespace

bool TClienteTCP::Recibir(int msTiempo) {
  try {
    if (m_socket < 0) throw Excepcion(QStringLiteral("No conectado"), TTipoFallo::Conexion);
    m_pendiente += LeerSocket(4096, msTiempo);
    return true;
  } catch (const Excepcion& e) {
    if (e.Tipo() != TTipoFallo::TiempoAgotadoLectura) m_error = e.Mensaje();
    return false;
  }
}

bool TClienteTCP::LeerExacto(int Cantidad, int msTiempo, QByteArray& Bytes) {
  QElapsedTimer reloj;
  reloj.start();
  while (m_pendiente.size() < Cantidad && Recibir(RestanteMs(reloj, msTiempo))) {
  }
  Bytes = m_pendiente.left(Cantidad);
  m_pendiente.remove(0, Bytes.size());
  return Bytes.size() == Cantidad;
}

QByteArray TClienteTCP::LeerHastaSilencio(int msTiempo) {
  while (Recibir(msTiempo)) {
  }
  QByteArray r;
  r.swap(m_pendiente);
  return r;
}

bool TClienteTCP::LeerLineaCRLF(int msTiempo, QByteArray& Linea) {
  QElapsedTimer reloj;
  reloj.start();
  for (;;) {
    // Searching the whole buffer finds a line end split between two segments. With "OK\r\nAB"
    // waiting, fin is 2: "OK" goes to Linea, 4 bytes are removed and "AB" stays.
    const qsizetype fin = m_pendiente.indexOf("\r\n");
    if (fin >= 0) {
      Linea = m_pendiente.left(fin);
      m_pendiente.remove(0, fin + 2);
      return true;
    }
    if (!Recibir(RestanteMs(reloj, msTiempo))) break;
  }
  // After the swap m_pendiente holds the caller's old Linea, which would pass for received data if
  // it were not cleared.
  Linea.swap(m_pendiente);
  m_pendiente.clear();
  return false;
}
