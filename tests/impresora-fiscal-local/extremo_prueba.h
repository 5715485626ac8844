#pragma once
// The driver's end of a stand-in printer's pseudo-terminal for the tests: the slave side opened in
// raw mode, written and read as bytes, with bounded waits that only keep a broken exchange from
// hanging a test (no assertion depends on how long anything took).

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

// Bytes from a hexadecimal text with blanks ("02 21 2A").
inline QByteArray H(const char* hexa) { return QByteArray::fromHex(QByteArray(hexa).replace(' ', "")); }

class TExtremoPrueba {
public:
  explicit TExtremoPrueba(const QString& Puerto) {
    m_fd = ::open(Puerto.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) return;
    termios t{};
    tcgetattr(m_fd, &t);
    cfmakeraw(&t);
    tcsetattr(m_fd, TCSANOW, &t);
  }
  ~TExtremoPrueba() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TExtremoPrueba(const TExtremoPrueba&) = delete;
  TExtremoPrueba& operator=(const TExtremoPrueba&) = delete;

  bool Abierto() const { return m_fd >= 0; }

  bool Escribir(const QByteArray& Bytes) {
    return ::write(m_fd, Bytes.constData(), size_t(Bytes.size())) == Bytes.size();
  }

  // Reads until Cantidad bytes arrived or MaximoMs passed; what arrived.
  QByteArray Leer(int Cantidad, int MaximoMs = 5000) {
    QByteArray r;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(MaximoMs);
    while (r.size() < Cantidad) {
      const auto resta =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      if (resta <= 0) break;
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, int(resta)) <= 0) continue;
      char b[512];
      const ssize_t n = ::read(m_fd, b, size_t(std::min<qsizetype>(sizeof b, Cantidad - r.size())));
      if (n > 0) r.append(b, int(n));
    }
    return r;
  }

  // Reads until no byte has come for SilencioMs (at most MaximoMs in all).
  QByteArray LeerHastaSilencio(int SilencioMs = 300, int MaximoMs = 5000) {
    QByteArray r;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(MaximoMs);
    while (std::chrono::steady_clock::now() < fin) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, SilencioMs) <= 0) break;
      char b[512];
      const ssize_t n = ::read(m_fd, b, sizeof b);
      if (n > 0) r.append(b, int(n));
    }
    return r;
  }

private:
  int m_fd = -1;
};
