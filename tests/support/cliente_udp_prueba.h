#pragma once
// A device on loopback asking a UDP service: a socket on 127.0.0.1 and a port of its own that
// sends datagrams (to an address, or broadcast to 127.255.255.255) and reads what comes back with
// the sender's address. Reads wait a bounded time; a test that expects no answer sends a datagram
// that is answered after it, and checks that the next answer read is that one.

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class TClienteUDP {
public:
  struct TRecibido {
    QString Desde;
    int Puerto = 0;
    QByteArray Datos;
  };

  TClienteUDP() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Direccion(QStringLiteral("127.0.0.1"), 0);
    const int uno = 1;
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &uno, sizeof uno) != 0 ||
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      if (m_fd >= 0) ::close(m_fd);
      m_fd = -1;
    }
  }
  ~TClienteUDP() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TClienteUDP(const TClienteUDP&) = delete;
  TClienteUDP& operator=(const TClienteUDP&) = delete;

  bool Abierto() const { return m_fd >= 0; }

  bool Enviar(const QString& A, int Puerto, const QByteArray& Datos) const {
    sockaddr_in a = Direccion(A, Puerto);
    return ::sendto(m_fd, Datos.constData(), size_t(Datos.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           ssize_t(Datos.size());
  }

  // The next datagram, waiting at most Ms; nullopt when none came.
  std::optional<TRecibido> Recibir(int Ms = 5000) const {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, Ms) <= 0) return std::nullopt;
    char datos[65536];
    sockaddr_in origen{};
    socklen_t largo = sizeof origen;
    const ssize_t n = ::recvfrom(m_fd, datos, sizeof datos, 0, reinterpret_cast<sockaddr*>(&origen), &largo);
    if (n < 0) return std::nullopt;
    char texto[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &origen.sin_addr, texto, sizeof texto);
    return TRecibido{QString::fromLatin1(texto), ntohs(origen.sin_port), QByteArray(datos, qsizetype(n))};
  }

  // Sends and reads the answer.
  std::optional<TRecibido> Preguntar(const QString& A, int Puerto, const QByteArray& Datos, int Ms = 5000) const {
    if (!Enviar(A, Puerto, Datos)) return std::nullopt;
    return Recibir(Ms);
  }

  static sockaddr_in Direccion(const QString& Ip, int Puerto) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(Puerto));
    ::inet_pton(AF_INET, Ip.toLatin1().constData(), &a.sin_addr);
    return a;
  }

private:
  int m_fd = -1;
};
