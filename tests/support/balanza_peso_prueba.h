#pragma once
// A counter scale on a pseudo-terminal that tells the weight on its pan: asked with its request
// bytes (ENQ, "W", "P" CR), it answers the next of its scripted answers; with no request it sends
// its answer over and over, as a scale in continuous output does. Free of gtest: the end-to-end
// run's scale program is built on it too.

#include "tests/support/pty_prueba.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <poll.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

// The text after the STX byte that opens a scale's answer.
inline QByteArray ConSTX(const QByteArray& Texto) { return QByteArray(1, '\x02') + Texto; }

class TBalanzaPesoPrueba {
public:
  // Pedido: the bytes that ask for a weight; empty for continuous output (an answer whenever the
  // line has been quiet for a moment, whole, so that a purge never leaves half of one; at most
  // kContinuas of them, so that a terminal nobody reads never fills up).
  static constexpr int kContinuas = 200;
  explicit TBalanzaPesoPrueba(QByteArray Pedido) : m_pedido(std::move(Pedido)) {}
  ~TBalanzaPesoPrueba() { Detener(); }
  TBalanzaPesoPrueba(const TBalanzaPesoPrueba&) = delete;
  TBalanzaPesoPrueba& operator=(const TBalanzaPesoPrueba&) = delete;

  // The answers in order; the last one is repeated once the others are used. An empty answer is
  // silence. Call before Iniciar.
  void Respuestas(QList<QByteArray> Respuestas) {
    const std::lock_guard<std::mutex> l(m_mutex);
    m_respuestas = std::move(Respuestas);
  }
  // Starts serving the terminal; false when no pseudo-terminal could be had.
  bool Iniciar() {
    if (!m_pty.Valido()) return false;
    if (!m_hilo.joinable()) m_hilo = std::thread([this] { Bucle(); });
    return true;
  }
  void Detener() {
    m_detener = true;
    if (m_hilo.joinable()) m_hilo.join();
  }
  // The device path the port under test opens.
  QString Dispositivo() const { return m_pty.Nombre(); }
  // The requests answered so far, and every byte the port sent.
  int Pedidos() const { return m_pedidos.load(); }
  QByteArray Recibido() const {
    const std::lock_guard<std::mutex> l(m_mutex);
    return m_recibido;
  }

private:
  QByteArray SiguienteRespuesta() {
    const std::lock_guard<std::mutex> l(m_mutex);
    if (m_respuestas.isEmpty()) return {};
    return m_respuestas.size() > 1 ? m_respuestas.takeFirst() : m_respuestas.first();
  }

  void Bucle() {
    QByteArray pendiente;
    while (!m_detener) {
      pollfd p{m_pty.Maestro(), POLLIN, 0};
      const int listos = ::poll(&p, 1, 20);
      if (listos == 0) {
        if (m_pedido.isEmpty() && m_continuas < kContinuas) {
          ++m_continuas;
          m_pty.Enviar(SiguienteRespuesta());
        }
        continue;
      }
      if (listos < 0 || !(p.revents & POLLIN)) continue;
      char bloque[256];
      const ssize_t n = ::read(m_pty.Maestro(), bloque, sizeof bloque);
      if (n <= 0) continue;
      {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_recibido.append(bloque, n);
      }
      if (m_pedido.isEmpty()) continue;
      pendiente.append(bloque, n);
      // Every complete request gets its answer; bytes before one (a stray byte) are dropped.
      for (qsizetype i = pendiente.indexOf(m_pedido); i >= 0; i = pendiente.indexOf(m_pedido)) {
        pendiente.remove(0, i + m_pedido.size());
        ++m_pedidos;
        m_pty.Enviar(SiguienteRespuesta());
      }
    }
  }

  TPtyPrueba m_pty;
  const QByteArray m_pedido;
  std::thread m_hilo;
  std::atomic<bool> m_detener{false};
  std::atomic<int> m_pedidos{0};
  int m_continuas = 0;  // the serving thread's own
  mutable std::mutex m_mutex;
  QList<QByteArray> m_respuestas;
  QByteArray m_recibido;
};
