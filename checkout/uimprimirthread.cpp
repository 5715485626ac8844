/*
 * Runs a print job away from the calling thread, though only jobs of kind 3 do any work; others
 * end at once without error. The job record carries both input and results, so its owner should
 * read it after the thread finishes.
 */
#include "checkout/uimprimirthread.h"
#include "checkout/uinstalar_checkout.h"

#include "data/ganchos_declarados.h"
#include "data/globales_retencion.h"
#include "platform/excepcion.h"

#include <QMutex>

namespace {
QMutex g_mutexHasar;
TImprimirComprobanteFiscalHasar2G g_hasar;
}  // namespace

void InstalarImprimirComprobanteFiscalHasar2G(TImprimirComprobanteFiscalHasar2G Impresor) {
  QMutexLocker l(&g_mutexHasar);
  g_hasar = std::move(Impresor);
}

TImprimirThread::TImprimirThread() {
  // With this as context, AlTerminar runs in the thread that created the object, not in the
  // worker.
  connect(this, &QThread::finished, this, [this] {
    if (AlTerminar) AlTerminar();
  });
}

void TImprimirThread::run() {
  Trabajo.MostrarEstado = false;  // a worker never pumps window messages
  Trabajo.MensajeError.clear();
  try {
    if (Trabajo.TipoTrabajo == 3) {
      TImprimirComprobanteFiscalHasar2G hasar;
      {
        QMutexLocker l(&g_mutexHasar);
        hasar = g_hasar;
      }
      if (!hasar) throw Excepcion(kHasar2GNoDisponible);
      // Stored before the database update, so the printed number survives a failed update.
      Trabajo.NumeroComprobante = hasar(Trabajo);
      if (!ActualizarNumeroDocumentoVenta(Trabajo.IdVenta, Trabajo.NumeroComprobante))
        throw Excepcion(QStringLiteral("No se puede actualizar el número del comprobante ") + Trabajo.IdVenta);
    }
  } catch (const std::exception& e) {
    // Exceptions must not leave run, so they travel as text.
    Trabajo.MensajeError = MensajeDe(e);
  } catch (...) {
    Trabajo.MensajeError = QStringLiteral("Error desconocido en la impresión");
  }
}

void DeclararGanchosImprimirThread() {
  DeclararGancho(QStringLiteral("ImprimirComprobanteFiscalHasar2G"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexHasar);
    return static_cast<bool>(g_hasar);
  });
}
