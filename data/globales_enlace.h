#pragma once
// How the database routines bind a query: to the calling thread's connection (the program-wide
// one on its own thread) while the program-wide connection is open, otherwise to a fresh
// private connection and transaction that last for the one call; and the lock-retry rule they
// share.

#include "data/globales.h"

#include <QElapsedTimer>
#include <QThread>
#include <memory>

class TEnlace {
public:
  explicit TEnlace(TQuerySQL& query, const QString& sinConexion = QStringLiteral("No se puede conectar a la BD."))
      : m_query(query) {
    if (m_delHilo.Conexion()) {
      m_conexion = m_delHilo.Conexion();
      m_transaccion = m_delHilo.Transaccion();
    } else {
      m_conexionPropia = CrearConexionPropia(sinConexion);
      m_transaccionPropia = std::make_unique<TTransaccionSQL>(m_conexionPropia.get());
      m_conexion = m_conexionPropia.get();
      m_transaccion = m_transaccionPropia.get();
    }
    m_query.Database = m_conexion;
    m_query.Transaction = m_transaccion;
  }
  ~TEnlace() {
    if (!m_conexionPropia) return;
    // The query keeps its rows; the private connection goes.
    m_query.Database = nullptr;
    m_query.Transaction = nullptr;
    m_transaccionPropia.reset();
    m_conexionPropia->Close(false);
  }
  TEnlace(const TEnlace&) = delete;
  TEnlace& operator=(const TEnlace&) = delete;

  TConexionSQL* Conexion() const { return m_conexion; }
  TTransaccionSQL* Transaccion() const { return m_transaccion; }

private:
  TQuerySQL& m_query;
  // The thread's connection, held while the query is bound to it (see TConexionDelHilo).
  TConexionDelHilo m_delHilo;
  TConexionSQL* m_conexion = nullptr;
  TTransaccionSQL* m_transaccion = nullptr;
  std::unique_ptr<TConexionSQL> m_conexionPropia;
  std::unique_ptr<TTransaccionSQL> m_transaccionPropia;
};

// The lock-retry rule: after a failure, pause 50 ms; a lock repeats within the bound.
class TReintento {
public:
  TReintento() { m_reloj.start(); }
  // True when the failure should be tried again (after the pause).
  bool OtraVez(const QString& mensaje) {
    QThread::msleep(kPausaReintentoMs);
    return EsErrorDeBloqueo(mensaje) && m_reloj.elapsed() < iLimiteReintentosBloqueoMs;
  }

private:
  QElapsedTimer m_reloj;
};

// Opens a bound query, trying again while the database reports itself locked; raises the
// failure that ended the attempts.
inline void AbrirConReintento(TQuerySQL& q) {
  TReintento reintento;
  for (;;) {
    try {
      q.Open();
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      q.Close();
      if (!reintento.OtraVez(mensaje)) throw;
    }
  }
}
