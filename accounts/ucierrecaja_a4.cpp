// The A4 page report of the closing on the report engine: the "cierrecaja" template over the
// closing's two tables, with a pictogram of our own in its header.
#include "accounts/ucierrecaja.h"
#include "accounts/uinstalar_accounts.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "platform/ureporte.h"

#include <QImage>
#include <QPainter>

namespace {

TVistaPreviaCierre& GanchoVistaPrevia() {
  static TVistaPreviaCierre g;
  return g;
}

// A cash drawer with its receipt, drawn here so the template needs no picture file.
QImage PictogramaCaja() {
  QImage imagen(300, 220, QImage::Format_ARGB32);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor tinta(48, 65, 86);
  p.setPen(QPen(tinta, 8));
  p.setBrush(QColor(219, 239, 220));
  p.drawRoundedRect(QRectF(20, 110, 260, 90), 14, 14);  // the drawer
  p.drawLine(QPointF(110, 155), QPointF(190, 155));       // its handle
  p.setBrush(Qt::white);
  p.drawRect(QRectF(90, 20, 120, 90));                      // the receipt
  for (int y = 45; y <= 85; y += 20) p.drawLine(QPointF(110, y), QPointF(190, y));
  return imagen;
}

}  // namespace

void InstalarVistaPreviaCierre(TVistaPreviaCierre Gancho) { GanchoVistaPrevia() = std::move(Gancho); }

bool CargarReporteRecurso(TReporte& Reporte, const QString& Nombre) {
  try {
    Reporte.Cargar(Nombre);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Cerrar Caja - plantilla ") + Nombre + QStringLiteral(": ") + MensajeDe(e));
    return false;
  }
}

void TCierreCaja::MostrarReporteA4() {
  TReporte reporte;
  reporte.VincularFuente(QStringLiteral("frDCierreA4"), &sqlqyCierreA4);
  reporte.VincularFuente(QStringLiteral("frDCierreHeaderA4"), &sqlqyCierreHeaderA4);
  if (!CargarReporteRecurso(reporte, QStringLiteral("cierrecaja"))) return;
  (void)reporte.AsignarImagen(QStringLiteral("Picture1"), PictogramaCaja());
  try {
    reporte.Preparar();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Cerrar Caja - el reporte no se puede preparar: ") + MensajeDe(e));
    return;
  }
  reporte.Preparar();
  if (!GanchoVistaPrevia()) {
    EscribirLog(QStringLiteral("Cerrar Caja - reporte preparado sin vista previa: ") + QString::number(reporte.CantidadPaginas()) +
                QStringLiteral(" paginas"));
    return;
  }
  GanchoVistaPrevia()(reporte);
}

void DeclararGanchosCierreCajaA4() {
  // The A4 closing is only seen and printed from its preview: without one it is prepared and logged.
  DeclararGancho(QStringLiteral("VistaPreviaCierre"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(GanchoVistaPrevia()); });
}
