/*
 * Shows the fiscal drivers' progress text and busy state in the main window, and builds the two
 * drivers around one shared visor. Calls that change the label or the cursor are dropped off the
 * application's main thread, because Qt widgets may be used only there. The visor counts the wait
 * cursors it pushes, so it takes back no more than its own.
 */
#include "fiscal/ui/uvisorfiscal.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

namespace {

bool EnHiloPrincipal() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

TVisorEstadoEtiqueta::TVisorEstadoEtiqueta(QLabel* Etiqueta) : FEtiqueta(Etiqueta) {}

TVisorEstadoEtiqueta::~TVisorEstadoEtiqueta() {
  // A cursor left pushed by an operation cut short by an exception would stay for good.
  if (EnHiloPrincipal() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (; FCursores > 0; --FCursores) QApplication::restoreOverrideCursor();
  }
}

QString TVisorEstadoEtiqueta::Texto() const { return FEtiqueta ? FEtiqueta->text() : QString(); }

void TVisorEstadoEtiqueta::MostrarTexto(const QString& Texto) {
  if (!FEtiqueta || !EnHiloPrincipal()) return;
  FEtiqueta->setVisible(!Texto.isEmpty());
  FEtiqueta->setText(Texto);
  // Draws at once: a scheduled update would wait for the event loop, which a driver call blocking
  // this thread keeps from running.
  FEtiqueta->repaint();
}

void TVisorEstadoEtiqueta::CursorOcupado(bool Ocupado) {
  if (!EnHiloPrincipal() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (Ocupado) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++FCursores;
  } else if (FCursores > 0) {
    // With no push of this visor left, the call does nothing, so a cursor set elsewhere stays.
    QApplication::restoreOverrideCursor();
    --FCursores;
  }
}

TDriversFiscales::~TDriversFiscales() {
  // The drivers hold the visor; they go first.
  Principal.reset();
  Alternativa.reset();
  Visor.reset();
}

TDriversFiscales CrearDriversFiscales(QLabel* Etiqueta) {
  TDriversFiscales Drivers;
  Drivers.Visor = std::make_unique<TVisorEstadoEtiqueta>(Etiqueta);
  Drivers.Principal = std::make_unique<TLazCFComponente>();
  Drivers.Alternativa = std::make_unique<TLazCFComponente>();
  // The drivers get a plain pointer to the visor. It lives on the heap, so its address holds when
  // the struct is moved to the caller.
  Drivers.Principal->SetStatusDisplay(Drivers.Visor.get());
  Drivers.Alternativa->SetStatusDisplay(Drivers.Visor.get());
  return Drivers;
}
