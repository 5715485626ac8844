#pragma once
// A scale for the set-up assistant's tests: on the master side of a pseudo-terminal or on a TCP
// listener at a 127.0.0.x address. It answers by rules (when what it received holds a request,
// it sends the answer and forgets what it received up to there), can send one line again and
// again as a scale in continuous mode does, and keeps every byte it received.

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

class TDispositivoBalanzaPrueba {
public:
  struct TRegla {
    QByteArray Pedido;
    QByteArray Respuesta;
  };

  ~TDispositivoBalanzaPrueba() { Detener(); }

  void Regla(const QByteArray& Pedido, const QByteArray& Respuesta) { m_reglas.push_back({Pedido, Respuesta}); }
  // A line sent every few milliseconds whatever comes (a scale in continuous mode).
  void Continuo(const QByteArray& Linea) { m_continuo = Linea; }

  // Serves the pseudo-terminal's master side (kept open by its owner). The line is raw from the
  // start: what the scale sends before the port under test opens (and sets the line raw itself)
  // must not pass the terminal's CR-to-NL translation.
  void AtenderPty(int Maestro) {
    m_fd = Maestro;
    termios t{};
    if (::tcgetattr(Maestro, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(Maestro, TCSANOW, &t);
    }
    m_hilo = std::thread([this] { Bucle(false); });
  }
  // Listens on Direccion (127.0.0.x) at Puerto (0: a free one); the port, 0 when it failed.
  // Backlog 0 and Aceptar false make a listener that takes one connection and refuses the next.
  int EscucharTCP(const QString& Direccion, int Puerto = 0, bool Aceptar = true) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int si = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(Puerto));
    ::inet_pton(AF_INET, Direccion.toLatin1().constData(), &a.sin_addr);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, Aceptar ? 8 : 0) != 0) return 0;
    socklen_t l = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &l);
    m_escucha = true;
    if (Aceptar) m_hilo = std::thread([this] { Bucle(true); });
    return ntohs(a.sin_port);
  }
  void Detener() {
    m_fin = true;
    if (m_hilo.joinable()) m_hilo.join();
    if (m_escucha && m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  QByteArray Recibido() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_recibido;
  }
  int Conexiones() const { return m_conexiones; }

private:
  static void Escribir(int Fd, const QByteArray& b) {
    qsizetype hecho = 0;
    for (int i = 0; hecho < b.size() && i < 200; ++i) {
      const ssize_t n = ::write(Fd, b.constData() + hecho, size_t(b.size() - hecho));
      if (n > 0) hecho += n;
      else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      else ::usleep(1000);
    }
  }
  void Bucle(bool Tcp) {
    int cliente = Tcp ? -1 : m_fd;
    QByteArray buffer;
    while (!m_fin) {
      if (Tcp && cliente < 0) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
          cliente = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
          if (cliente >= 0) ++m_conexiones;
          buffer.clear();
        }
        continue;
      }
      pollfd p{cliente, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        char b[256];
        const ssize_t n = ::read(cliente, b, sizeof b);
        if (n > 0) {
          buffer.append(b, n);
          std::lock_guard<std::mutex> l(m_mutex);
          m_recibido.append(b, n);
        } else if (Tcp && (n == 0 || (errno != EAGAIN && errno != EINTR))) {
          ::close(cliente);
          cliente = -1;
          continue;
        }
      }
      for (const TRegla& r : m_reglas) {
        const qsizetype i = buffer.indexOf(r.Pedido);
        if (i < 0) continue;
        buffer.remove(0, i + r.Pedido.size());
        Escribir(cliente, r.Respuesta);
      }
      if (!m_continuo.isEmpty()) Escribir(cliente, m_continuo);
    }
    if (Tcp && cliente >= 0) ::close(cliente);
  }

  QList<TRegla> m_reglas;
  QByteArray m_continuo;
  int m_fd = -1;
  bool m_escucha = false;
  std::atomic<bool> m_fin{false};
  std::atomic<int> m_conexiones{0};
  std::thread m_hilo;
  mutable std::mutex m_mutex;
  QByteArray m_recibido;
};
