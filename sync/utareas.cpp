/*
 * Runs the upload of one row on its own thread through a replaceable function shared by all task
 * threads. Installing it, copying it for a run and checking that it is set all take the same
 * mutex. The row's result is not reported back: failures end in the log, and the owner only learns
 * that the work has ended.
 */
#include "sync/utareas.h"
#include "sync/uinstalar_sync.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

// --- Task threads ----------------------------------------------------------------------------

namespace {

QMutex g_mutexGanchos;
TGanchoAgregarRegistroRemotoYLocal g_agregarRegistro;

}  // namespace

void InstalarGanchoAgregarRegistroRemotoYLocal(TGanchoAgregarRegistroRemotoYLocal gancho) {
  QMutexLocker l(&g_mutexGanchos);
  g_agregarRegistro = std::move(gancho);
}

TPostThread::TPostThread(const QString& Tabla_, const QString& CampoClave_, std::unique_ptr<TMemTable> Fila)
    : Tabla(Tabla_), CampoClave(CampoClave_), m_fila(std::move(Fila)) {}

// Blocks until run() has returned, because run() still uses the row and the two names this object
// owns.
TPostThread::~TPostThread() { wait(); }

void TPostThread::run() {
  Terminado = false;
  try {
    if (m_fila) {
      TGanchoAgregarRegistroRemotoYLocal gancho;
      {
        QMutexLocker l(&g_mutexGanchos);
        // Working on a copy keeps the mutex free during the upload, so installing another function
        // needn't wait for it.
        gancho = g_agregarRegistro;
      }
      if (gancho)
        gancho(Tabla, CampoClave, *m_fila);
      else
        EscribirLog(QStringLiteral("TPostThread: el envío de filas a la nube no está disponible (") + Tabla +
                    QStringLiteral(")"));
    }
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TPostThread/") + Tabla + QStringLiteral(" ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TPostThread/") + Tabla + QStringLiteral(" ERROR"));
  }
  // Reached after an exception too, so true means ended, not sent.
  Terminado = true;
}

void DeclararGanchosTareas() {
  // While it is empty a row posted in the background only logs and never reaches the cloud.
  DeclararGancho(QStringLiteral("GanchoAgregarRegistroRemotoYLocal"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_agregarRegistro);
  });
}
