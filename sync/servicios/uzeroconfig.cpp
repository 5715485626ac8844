/*
 * Looks for the master's address on the local network by sending the company id in a UDP datagram
 * and taking the address of whoever answers with the same id. The thread's loop keeps one socket
 * across passes; each pass clears stale answers, sends, pauses and then listens for a limited
 * window. The first datagram that is not this socket's own settles the pass, whether adopted or
 * discarded. A change of master goes through one method, which remembers the address and calls the
 * callback. A window without answers keeps the current master, while a failed pass clears it.
 */
#include "sync/servicios/uzeroconfig.h"

#include "data/globales.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kPrefijo = QStringLiteral("Descubrimiento LAN: ");

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass the <=
// 0x20 test and be trimmed.
bool Recortable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

// Reads errno, so it must run right after the failed call, before another call can overwrite it.
QString ErrorDelSistema(const char* Paso) {
  return QStringLiteral("%1: %2").arg(QLatin1String(Paso), QString::fromLocal8Bit(std::strerror(errno)));
}

// This machine's IPv4 addresses, read on every pass: interfaces come and go.
QSet<QString> DireccionesDeEstaMaquina() {
  QSet<QString> propias{QStringLiteral("127.0.0.1")};
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) propias.insert(a.toString());
  return propias;
}

class TSocketUDP {
public:
  ~TSocketUDP() { Cerrar(); }
  bool Abierto() const { return m_fd >= 0; }
  int Descriptor() const { return m_fd; }
  int Puerto() const { return m_puerto; }
  // A socket that may broadcast, on a port the system chooses (answers come back to it).
  bool Abrir(QString& Error) {
    // Closing first lets a repeated call start afresh without leaking the earlier descriptor.
    Cerrar();
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return Error = ErrorDelSistema("socket"), false;
    const int uno = 1;
    if (::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &uno, sizeof uno) != 0) return Fallar("SO_BROADCAST", Error);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) return Fallar("bind", Error);
    // The bind asked for port 0, so only getsockname can tell which port was given;
    // ElegirDatagrama needs it to recognise our own datagrams.
    socklen_t largo = sizeof dir;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo) != 0) return Fallar("getsockname", Error);
    m_puerto = ntohs(dir.sin_port);
    return true;
  }
  void Cerrar() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_puerto = 0;
  }

private:
  // The error text is built before Cerrar because close may change errno.
  bool Fallar(const char* Paso, QString& Error) {
    Error = ErrorDelSistema(Paso);
    Cerrar();
    return false;
  }
  int m_fd = -1;
  int m_puerto = 0;
};

}  // namespace

// Trims both ends only: " 42\r\n" gives "42", while "4 2" stays as it is. Data made up entirely of
// trimmable bytes gives an empty array.
QByteArray RecortarRespuesta(const QByteArray& Datos) {
  qsizetype inicio = 0;
  qsizetype fin = Datos.size();
  while (inicio < fin && Recortable(Datos.at(inicio))) ++inicio;
  while (fin > inicio && Recortable(Datos.at(fin - 1))) --fin;
  return Datos.mid(inicio, fin - inicio);
}

TEleccionDatagrama ElegirDatagrama(const TDatagramaUDP& Datagrama, const QString& IdEmpresa,
                                   const QString& MaestroActual, const QSet<QString>& DireccionesPropias,
                                   int PuertoPropio) {
  // Tested before the id, because our own datagram carries the right id and would be adopted.
  // Address and port must both match, so another program on this machine can still be the master.
  if (Datagrama.Puerto == PuertoPropio && DireccionesPropias.contains(Datagrama.Direccion))
    return TEleccionDatagrama::Propio;
  const QByteArray id = IdEmpresa.toUtf8();
  // An empty id would equal a blank answer once trimmed, so it is ruled out before the comparison.
  if (id.isEmpty() || Datagrama.Direccion.isEmpty()) return TEleccionDatagrama::Descartar;
  if (RecortarRespuesta(Datagrama.Datos) != id) return TEleccionDatagrama::Descartar;
  if (Datagrama.Direccion == MaestroActual) return TEleccionDatagrama::Descartar;
  return TEleccionDatagrama::Adoptar;
}

// Applies the pass's rule to a list: with our own datagram, then the current master's, then
// another valid one, the second ends the search and the result is empty.
QString ElegirMaestro(const QVector<TDatagramaUDP>& Datagramas, const QString& IdEmpresa,
                      const QString& MaestroActual, const QSet<QString>& DireccionesPropias, int PuertoPropio) {
  for (const TDatagramaUDP& d : Datagramas) {
    switch (ElegirDatagrama(d, IdEmpresa, MaestroActual, DireccionesPropias, PuertoPropio)) {
      case TEleccionDatagrama::Propio: continue;
      case TEleccionDatagrama::Adoptar: return d.Direccion;
      case TEleccionDatagrama::Descartar: return {};
    }
  }
  return {};
}

TZeroConfig::TZeroConfig(TParametrosDescubrimiento Parametros, TAlCambiarMaestro AlCambiarMaestro)
    : m_p(std::move(Parametros)), m_alCambiar(std::move(AlCambiarMaestro)), m_maestro(m_p.MaestroActual) {
  setObjectName(QStringLiteral("TZeroConfig"));
}

// The callback runs on the calling thread, after m_maestro is updated and only when the address
// differs, so repeated failures report the empty address once.
void TZeroConfig::Cambiar(const QString& Direccion) {
  if (Direccion == m_maestro) return;
  m_maestro = Direccion;
  if (m_alCambiar) m_alCambiar(Direccion);
}

void TZeroConfig::run() {
  TSocketUDP socket;
  bool errorAvisado = false;  // a failure that lasts is logged once, not on every pass
  while (!Detenido()) {
    if (!m_p.Manual) {
      QString error;
      bool bien = socket.Abierto() || socket.Abrir(error);
      if (bien) bien = Pasada(socket.Descriptor(), DireccionesDeEstaMaquina(), socket.Puerto(), error);
      // A stop during the pass leaves before its result is judged, so stopping neither logs an
      // error nor clears the master.
      if (Detenido()) break;
      if (bien) {
        errorAvisado = false;
      } else {
        if (!errorAvisado) EscribirLog(kPrefijo + error);
        errorAvisado = true;
        Cambiar(QString());
      }
    }
    if (!Esperar(m_p.CadaMs)) break;
  }
}

bool TZeroConfig::Pasada(int Socket, const QSet<QString>& Propias, int PuertoPropio, QString& Error) {
  // Checked before the narrowing to quint16, which would turn 65537 into port 1.
  if (m_p.Puerto < 0 || m_p.Puerto > 65535) {
    Error = QStringLiteral("puerto no válido: ") + QString::number(m_p.Puerto);
    return false;
  }
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = htons(quint16(m_p.Puerto));
  if (::inet_pton(AF_INET, m_p.Direccion.toLatin1().constData(), &destino.sin_addr) != 1) {
    Error = QStringLiteral("dirección no válida: ") + m_p.Direccion;
    return false;
  }
  const QByteArray id = m_p.IdEmpresa.toUtf8();
  // Without a company (no login yet) no answer could be taken: nothing is sent.
  if (id.isEmpty()) return true;
  // Answers that came after an earlier window closed belong to that pass: a late one must not
  // be read as this pass's first answer.
  char descarte[2048];
  // Zero counts as success here: an empty datagram returns 0 and must not end the emptying early.
  while (::recv(Socket, descarte, sizeof descarte, MSG_DONTWAIT) >= 0) {
  }
  if (::sendto(Socket, id.constData(), size_t(id.size()), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&destino),
               sizeof destino) < 0) {
    Error = ErrorDelSistema("sendto");
    return false;
  }
  if (!Esperar(m_p.PausaMs)) return true;

  using Reloj = std::chrono::steady_clock;
  // The limit is fixed once, so skipped datagrams do not lengthen the window. With 130 ms left and
  // nothing arriving, the polls wait about 50, 50 and 30 ms.
  const auto limite = Reloj::now() + std::chrono::milliseconds(m_p.VentanaMs);
  while (!Detenido()) {
    const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloj::now()).count();
    if (resto <= 0) return true;
    // Polled in short slices, so a stop request ends the window at once.
    pollfd p{Socket, POLLIN, 0};
    const int r = ::poll(&p, 1, int(std::min<qint64>(resto, 50)));
    if (r < 0) {
      if (errno == EINTR) continue;
      Error = ErrorDelSistema("poll");
      return false;
    }
    if (r == 0) continue;
    char datos[2048];
    sockaddr_in origen{};
    socklen_t largo = sizeof origen;
    // Does not block even after poll reported data, since the datagram may be gone by then; that
    // case returns to the loop.
    const ssize_t n = ::recvfrom(Socket, datos, sizeof datos, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&origen), &largo);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      // A port that refused an earlier datagram reports it here: not an answer, and no failure
      // of this socket.
      if (errno == ECONNREFUSED) continue;
      Error = ErrorDelSistema("recvfrom");
      return false;
    }
    char texto[INET_ADDRSTRLEN] = {};
    const QString direccion =
        ::inet_ntop(AF_INET, &origen.sin_addr, texto, sizeof texto) ? QString::fromLatin1(texto) : QString();
    const TDatagramaUDP d{direccion, ntohs(origen.sin_port), QByteArray(datos, qsizetype(n))};
    switch (ElegirDatagrama(d, m_p.IdEmpresa, m_maestro, Propias, PuertoPropio)) {
      case TEleccionDatagrama::Propio: continue;
      case TEleccionDatagrama::Adoptar: Cambiar(d.Direccion); return true;
      case TEleccionDatagrama::Descartar: return true;
    }
  }
  return true;
}
