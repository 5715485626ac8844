// Each thread's own connection to the account's database while the program-wide connection is
// open. SQLite's write-ahead log gives every connection its own view: a thread reads what was
// committed, never the rows of a transaction another thread has open, and a statement joins
// only the transaction of its own connection. Writes of the whole program still take turns on
// the statement-execution lock.
#include "data/globales.h"
#include "data/globales_conexion_interna.h"

#include <algorithm>
#include <vector>

namespace {

// One thread's connection. Uso is held by the thread while a routine works on the connection,
// and by LiberarConexionGlobal while it closes it.
struct TRanura {
  QRecursiveMutex Uso;
  TConexionSQL Conexion;
  TTransaccionSQL Transaccion{&Conexion};
  quint64 Generacion = 0;
  int Profundidad = 0;  // nested routines of the thread on it; only the outermost reopens
};

QMutex g_lockRanuras;
std::vector<std::shared_ptr<TRanura>> g_ranuras;

// Gives back an open transaction and closes; the objects stay for the thread's next use.
void Cerrar(TRanura& r) {
  QMutexLocker uso(&r.Uso);
  r.Transaccion.Rollback();
  r.Conexion.Close(true);
  r.Generacion = 0;
}

// The calling thread's slot, registered on first use and closed when the thread ends.
class TRanuraDelHilo {
public:
  TRanura& Ranura() {
    if (!m_ranura) {
      m_ranura = std::make_shared<TRanura>();
      QMutexLocker l(&g_lockRanuras);
      g_ranuras.push_back(m_ranura);
    }
    return *m_ranura;
  }
  ~TRanuraDelHilo() {
    if (!m_ranura) return;
    {
      QMutexLocker l(&g_lockRanuras);
      g_ranuras.erase(std::remove(g_ranuras.begin(), g_ranuras.end(), m_ranura), g_ranuras.end());
    }
    Cerrar(*m_ranura);
  }

private:
  std::shared_ptr<TRanura> m_ranura;
};

thread_local TRanuraDelHilo t_ranura;

}  // namespace

void ConexionInterna::CerrarConexionesDeHilos() {
  std::vector<std::shared_ptr<TRanura>> ranuras;
  {
    QMutexLocker l(&g_lockRanuras);
    ranuras = g_ranuras;
  }
  for (const auto& r : ranuras) Cerrar(*r);
}

TConexionDelHilo::TConexionDelHilo() {
  if (ConexionInterna::EsHiloDeLaGlobal() && ConexionGlobal && ConexionGlobal->Connected() && TransaccionGlobal) {
    m_conexion = ConexionGlobal;
    m_transaccion = TransaccionGlobal;
    return;
  }
  if (!ConexionInterna::GlobalAbierta()) return;
  TRanura& r = t_ranura.Ranura();
  r.Uso.lock();
  m_uso = &r.Uso;
  ++r.Profundidad;
  try {
    // Read under Uso: a release that began meanwhile waits for this routine, then closes.
    const quint64 generacion = ConexionInterna::Generacion();
    if (!ConexionInterna::GlobalAbierta()) return;
    if (r.Profundidad == 1 && (!r.Conexion.Connected() || r.Generacion != generacion)) {
      r.Transaccion.Rollback();
      r.Generacion = 0;
      ConexionInterna::AbrirConexionPropia(r.Conexion, QStringLiteral("No se puede conectar a la BD."));
      try {
        ConexionInterna::FijarSincronicoNormal(&r.Conexion);
      } catch (const std::exception& e) {
        r.Conexion.Close(true);
        throw Excepcion(QStringLiteral("Error al conectar BD: ") + MensajeDe(e));
      }
      r.Generacion = generacion;
    }
    if (!r.Conexion.Connected()) return;
    m_conexion = &r.Conexion;
    m_transaccion = &r.Transaccion;
  } catch (...) {
    --r.Profundidad;
    m_uso = nullptr;
    r.Uso.unlock();
    throw;
  }
}

TConexionDelHilo::~TConexionDelHilo() {
  if (!m_uso) return;
  // m_uso belongs to this thread's slot, which lives as long as the thread.
  --t_ranura.Ranura().Profundidad;
  m_uso->unlock();
}
