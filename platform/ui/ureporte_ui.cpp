// The report preview window.

#include "platform/ui/ureporte_ui.h"

#include "platform/ureporte.h"

#include <QMutex>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
// Built on first use, so a runner can be installed even during static initialization.
TEjecutorVistaPrevia& Ejecutor() {
  static TEjecutorVistaPrevia e;
  return e;
}
}  // namespace

void InstalarEjecutorVistaPrevia(TEjecutorVistaPrevia e) { Ejecutor() = std::move(e); }

int VistaPreviaReporte(TReporte& Reporte, QWidget* Padre, const QString& Impresora, int Copias) {
  // Comes first because the dialog may ask for a repaint several times, and each request only
  // draws the prepared pages.
  Reporte.Preparar();
  QPrinter impresora(QPrinter::HighResolution);
  if (!Impresora.isEmpty()) impresora.setPrinterName(Impresora);
  impresora.setDocName(Reporte.Titulo);
  if (Copias > 1) impresora.setCopyCount(Copias);
  QPrintPreviewDialog dlg(&impresora, Padre);
  dlg.setWindowTitle(QStringLiteral("Vista Previa de Impresión"));
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                   [&Reporte](QPrinter* p) { Reporte.Dibujar(*p); });
  // An empty std::function throws when called, so without a runner the dialog runs itself.
  if (Ejecutor()) return Ejecutor()(dlg);
  return dlg.exec();
}
