#pragma once
// A pseudo-terminal pair playing a serial device: the test (or a device simulator) holds the
// master side, the port under test opens the slave by its path as it opens a real device.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal pair. The slave stays open here for the whole test, so that the master never
// reads a hang-up between two opens of the port, and so that its line settings can be read back.
class TPtyPrueba {
public:
  TPtyPrueba() {
    char nombre[128] = {};
    if (::openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0) return;
    m_nombre = QString::fromLocal8Bit(nombre);
    ::fcntl(m_maestro, F_SETFL, ::fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
  }
  ~TPtyPrueba() {
    if (m_maestro >= 0) ::close(m_maestro);
    if (m_esclavo >= 0) ::close(m_esclavo);
  }
  TPtyPrueba(const TPtyPrueba&) = delete;
  TPtyPrueba& operator=(const TPtyPrueba&) = delete;
  bool Valido() const { return m_maestro >= 0 && !m_nombre.isEmpty(); }
  const QString& Nombre() const { return m_nombre; }
  // The master side (non-blocking), for a device simulator that runs its own loop over it.
  int Maestro() const { return m_maestro; }

  // What the device sends to the port.
  void Enviar(const QByteArray& Bytes) const {
    qsizetype hecho = 0;
    while (hecho < Bytes.size()) {
      const ssize_t n = ::write(m_maestro, Bytes.constData() + hecho, Bytes.size() - hecho);
      if (n > 0) hecho += n;
      else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
  }
  // What the port wrote, waiting for Cuantos bytes at most EsperaMs between two chunks (a
  // generous wait: it only bounds a failure).
  QByteArray Recibir(qsizetype Cuantos, int EsperaMs = 5000) const {
    QByteArray leidos;
    while (leidos.size() < Cuantos) {
      pollfd p{m_maestro, POLLIN, 0};
      if (::poll(&p, 1, EsperaMs) <= 0) break;
      char bloque[256];
      const ssize_t n = ::read(m_maestro, bloque, std::min<qsizetype>(sizeof bloque, Cuantos - leidos.size()));
      if (n > 0) leidos.append(bloque, n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    }
    return leidos;
  }
  termios Linea() const {
    termios t{};
    ::tcgetattr(m_esclavo, &t);
    return t;
  }

private:
  int m_maestro = -1;
  int m_esclavo = -1;
  QString m_nombre;
};

