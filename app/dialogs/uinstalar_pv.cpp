/*
 * Supplies the initial configuration with a point-of-sale chooser that can be called from a worker
 * thread: the window opens on the main thread and its answer travels back.
 */
#include "app/dialogs/uinstalar_pv.h"

#include "platform/memtable.h"
#include "settings/ui/useleccionarpv.h"
#include "sync/uconfiguracioninicial.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

bool SeleccionarEnHiloPrincipal(TMemTable& PuntosVenta) {
  QCoreApplication* aplicacion = QCoreApplication::instance();
  // On the main thread the call is direct, because a blocking queued call to one's own thread
  // would deadlock.
  if (!aplicacion || QThread::currentThread() == aplicacion->thread()) return SeleccionarPuntoDeVentaVentana(PuntosVenta);
  // Windows live on the main thread only: a worker waits there for the answer.
  bool aceptado = false;
  // Capturing by reference holds because this thread sleeps until the lambda ends.
  QMetaObject::invokeMethod(
      aplicacion, [&] { aceptado = SeleccionarPuntoDeVentaVentana(PuntosVenta); }, Qt::BlockingQueuedConnection);
  return aceptado;
}

}  // namespace

void InstalarSeleccionarPV() {
  ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([](TMemTable& PuntosVenta) { return SeleccionarEnHiloPrincipal(PuntosVenta); });
}
