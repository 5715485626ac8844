#pragma once
// A TCP listener on 127.0.0.1 that answers every HTTP request with the same bytes, written as
// given: for answers an HTTP library would not send, such as a status line whose reason phrase
// is not the standard one.

#include <QByteArray>
#include <QString>
#include <QList>
#include <atomic>
#include <mutex>
#include <thread>

class TServidorCrudoPrueba {
public:
  // respuesta: the whole answer (status line, headers, blank line, body); the connection is
  // closed after it.
  explicit TServidorCrudoPrueba(QByteArray respuesta);
  ~TServidorCrudoPrueba();

  // Binds a free port on 127.0.0.1 and serves on a thread of its own; the port.
  int Iniciar();
  QString Url(const QString& ruta = QStringLiteral("/")) const;
  // Requests answered so far.
  int Peticiones() const { return m_peticiones.load(); }
  // Each request as it arrived (head and body), in order: for what an HTTP library would not
  // keep, such as the order of the headers.
  QList<QByteArray> Recibidas() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_recibidas;
  }

private:
  void Atender(int conexion);

  QByteArray m_respuesta;
  int m_escucha = -1;
  int m_puerto = 0;
  std::atomic<bool> m_fin{false};
  std::atomic<int> m_peticiones{0};
  mutable std::mutex m_mutex;
  QList<QByteArray> m_recibidas;
  std::thread m_hilo;
};
