#pragma once
// A download batch held open on a thread of its own: its statements run inside one transaction
// bound the way the database routines bind it, and the transaction stays open until the test
// commits or rolls it back. It does not take the statement-execution lock while it waits, so the
// test proves what the connections alone keep apart, also for writers that come without the lock.

#include "data/globales.h"
#include "data/globales_enlace.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class TLoteAbierto {
public:
  // Starts the thread and returns once every statement ran (or one failed: see Error).
  explicit TLoteAbierto(const QStringList& sentencias) {
    m_hilo = std::thread([this, sentencias] { Correr(sentencias); });
    std::unique_lock<std::mutex> l(m_mutex);
    m_cambio.wait(l, [this] { return m_abierto; });
  }
  ~TLoteAbierto() { Terminar(false); }
  TLoteAbierto(const TLoteAbierto&) = delete;
  TLoteAbierto& operator=(const TLoteAbierto&) = delete;

  void Confirmar() { Terminar(true); }
  void Deshacer() { Terminar(false); }
  // The failure of a statement, of the commit or of the binding; empty when none.
  QString Error() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_error;
  }

private:
  void Correr(const QStringList& sentencias) {
    QString error;
    try {
      TQuerySQL q;
      TEnlace enlace(q);
      try {
        for (const QString& sql : sentencias) {
          q.SQL = sql;
          q.ExecSQL();  // begins the bound transaction before the first
        }
      } catch (const std::exception& e) {
        error = MensajeDe(e);
      }
      bool confirmar = false;
      {
        std::unique_lock<std::mutex> l(m_mutex);
        m_error = error;
        m_abierto = true;
        m_cambio.notify_all();
        m_cambio.wait(l, [this] { return m_orden != 0; });
        confirmar = m_orden > 0;
      }
      if (confirmar) enlace.Transaccion()->Commit();
      else enlace.Transaccion()->Rollback();
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_error.isEmpty()) m_error = error;
    m_abierto = true;
    m_cambio.notify_all();
  }
  void Terminar(bool confirmar) {
    if (!m_hilo.joinable()) return;
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_orden = confirmar ? 1 : -1;
      m_cambio.notify_all();
    }
    m_hilo.join();
  }

  std::mutex m_mutex;
  std::condition_variable m_cambio;
  bool m_abierto = false;
  int m_orden = 0;
  QString m_error;
  std::thread m_hilo;
};
