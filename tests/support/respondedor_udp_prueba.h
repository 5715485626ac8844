#pragma once
// A stand-in of the master's UDP service for the LAN discovery: it listens on the loopback
// network's broadcast address (127.255.255.255, a port of its own), so a broadcast aimed there
// reaches it and nothing leaves loopback, counts what it receives and answers every datagram with
// the texts it was given, each from its own loopback address (127.0.0.x).

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TRespondedorUDP {
public:
  struct TRespuesta {
    QString Desde;  // 127.0.0.x
    QByteArray Datos;
  };

  explicit TRespondedorUDP(std::vector<TRespuesta> Respuestas = {}) : m_respuestas(std::move(Respuestas)) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir = Direccion(QStringLiteral("127.255.255.255"), 0);
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) return;
    socklen_t largo = sizeof dir;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo) == 0) m_puerto = ntohs(dir.sin_port);
    m_hilo = std::thread([this] { Atender(); });
  }
  ~TRespondedorUDP() {
    m_fin.store(true);
    if (m_hilo.joinable()) m_hilo.join();
    if (m_fd >= 0) ::close(m_fd);
  }
  TRespondedorUDP(const TRespondedorUDP&) = delete;
  TRespondedorUDP& operator=(const TRespondedorUDP&) = delete;

  int Puerto() const { return m_puerto; }
  // How many received datagrams have had every answer sent (each is in the asker's queue by then).
  int Respondidos() const { return m_respondidos.load(); }
  std::vector<QByteArray> Recibidos() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_recibidos;
  }
  // Sends Datos to the responder from the test itself and waits (at most Ms) until it has read
  // them: whatever was sent to it before has been read by then too.
  bool Marcar(const QByteArray& Datos, int Ms = 5000) {
    const size_t antes = Recibidos().size();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Direccion(QStringLiteral("127.255.255.255"), m_puerto);
    const int uno = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &uno, sizeof uno);
    const bool enviado =
        ::sendto(fd, Datos.constData(), size_t(Datos.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) >= 0;
    ::close(fd);
    for (int i = 0; enviado && i < Ms; ++i) {
      const auto r = Recibidos();
      if (r.size() > antes && r.back() == Datos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  static sockaddr_in Direccion(const QString& Ip, int Puerto) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(Puerto));
    (void)::inet_pton(AF_INET, Ip.toLatin1().constData(), &a.sin_addr);
    return a;
  }

private:
  void Atender() {
    while (!m_fin.load()) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char datos[2048];
      sockaddr_in origen{};
      socklen_t largo = sizeof origen;
      const ssize_t n = ::recvfrom(m_fd, datos, sizeof datos, 0, reinterpret_cast<sockaddr*>(&origen), &largo);
      if (n < 0) continue;
      {
        std::lock_guard<std::mutex> l(m_mutex);
        m_recibidos.emplace_back(datos, qsizetype(n));
      }
      for (const TRespuesta& r : m_respuestas) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in desde = Direccion(r.Desde, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&desde), sizeof desde) == 0)
          (void)::sendto(fd, r.Datos.constData(), size_t(r.Datos.size()), 0, reinterpret_cast<sockaddr*>(&origen),
                         sizeof origen);
        if (fd >= 0) ::close(fd);
      }
      ++m_respondidos;
    }
  }

  std::vector<TRespuesta> m_respuestas;
  int m_fd = -1;
  int m_puerto = 0;
  std::atomic<bool> m_fin{false};
  std::atomic<int> m_respondidos{0};
  mutable std::mutex m_mutex;
  std::vector<QByteArray> m_recibidos;
  std::thread m_hilo;
};
