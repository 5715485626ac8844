#include "tests/support/servidor_crudo.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

TServidorCrudoPrueba::TServidorCrudoPrueba(QByteArray respuesta) : m_respuesta(std::move(respuesta)) {}

TServidorCrudoPrueba::~TServidorCrudoPrueba() {
  m_fin = true;
  if (m_hilo.joinable()) m_hilo.join();
  if (m_escucha >= 0) ::close(m_escucha);
}

int TServidorCrudoPrueba::Iniciar() {
  m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
  const int si = 1;
  ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || ::listen(m_escucha, 16) != 0 ||
      ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
    throw std::runtime_error("cannot bind 127.0.0.1");
  m_puerto = ntohs(dir.sin_port);
  m_hilo = std::thread([this] {
    while (!m_fin) {
      pollfd p{m_escucha, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int conexion = ::accept(m_escucha, nullptr, nullptr);
      if (conexion < 0) continue;
      Atender(conexion);
      ::close(conexion);
    }
  });
  return m_puerto;
}

QString TServidorCrudoPrueba::Url(const QString& ruta) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(m_puerto).arg(ruta);
}

void TServidorCrudoPrueba::Atender(int conexion) {
  // The request head, then as much body as it announces.
  QByteArray leido;
  char bloque[4096];
  qsizetype fin = -1;
  while ((fin = leido.indexOf("\r\n\r\n")) < 0) {
    pollfd p{conexion, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    const ssize_t n = ::recv(conexion, bloque, sizeof bloque, 0);
    if (n <= 0) return;
    leido.append(bloque, n);
  }
  qsizetype largo = 0;
  for (const QByteArray& linea : leido.left(fin).split('\n'))
    if (linea.toLower().startsWith("content-length:")) largo = linea.mid(15).trimmed().toLongLong();
  while (leido.size() < fin + 4 + largo) {
    pollfd p{conexion, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    const ssize_t n = ::recv(conexion, bloque, sizeof bloque, 0);
    if (n <= 0) break;
    leido.append(bloque, n);
  }
  {
    std::lock_guard<std::mutex> l(m_mutex);
    m_recibidas.append(leido);
  }
  ++m_peticiones;
  ::send(conexion, m_respuesta.constData(), size_t(m_respuesta.size()), MSG_NOSIGNAL);
}
