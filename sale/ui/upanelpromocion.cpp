// A promotion's row on the promotions area.
#include "sale/ui/upanelpromocion.h"

#include "kit/MostrovaTheme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>

namespace {

// Where a new row goes in its area's box: after the rows made before it and before the stretch
// that keeps them at the top. A parent without a layout gets that box.
void ApilarEn(QWidget* Area, TPanelPromocion* Fila) {
  auto* caja = qobject_cast<QBoxLayout*>(Area->layout());
  if (!Area->layout()) {
    caja = new QVBoxLayout(Area);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addStretch(1);
  }
  if (!caja) return;  // another kind of layout: the area places its rows itself
  int lugar = caja->count();
  // The stretches and spacers at the end stay below every row.
  while (lugar > 0 && caja->itemAt(lugar - 1)->spacerItem()) --lugar;
  caja->insertWidget(lugar, Fila);
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, const QColor& Color,
                 Qt::Alignment Alineacion) {
  auto* l = new QLabel(Texto, Padre);
  l->setObjectName(QLatin1String(Nombre));
  l->setFixedHeight(TPanelPromocion::kAltoEtiqueta);
  l->setAlignment(Alineacion | Qt::AlignVCenter);
  QFont f(ObtenerTema().Fuente.isEmpty() ? l->font().family() : ObtenerTema().Fuente);
  f.setPointSize(TPanelPromocion::kTamanoFuente);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Color);
  l->setPalette(p);
  return l;
}

}  // namespace

TPanelPromocion::TPanelPromocion(const QString& Importe, const QString& Leyenda, QWidget* parent) : QWidget(parent) {
  setFixedHeight(kAlto);
  setAttribute(Qt::WA_StyledBackground, false);
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(1, 1, 1, 1);
  fila->setSpacing(4);
  m_leyenda = Etiqueta(this, "lblLeyenda", Leyenda, QColor(Qt::black), Qt::AlignLeft);
  m_importe = Etiqueta(this, "lblImporte", Importe, QColor(Qt::red), Qt::AlignRight);
  // The description takes what the amount leaves: an empty one still keeps the amount at the
  // right edge.
  fila->addWidget(m_leyenda, 1, Qt::AlignTop);
  fila->addWidget(m_importe, 0, Qt::AlignTop);
  if (parent) ApilarEn(parent, this);
}

void TPanelPromocion::AsignarLeyenda(const QString& Leyenda) { m_leyenda->setText(Leyenda); }
void TPanelPromocion::AsignarImporte(const QString& Importe) { m_importe->setText(Importe); }
QString TPanelPromocion::Leyenda() const { return m_leyenda->text(); }
QString TPanelPromocion::Importe() const { return m_importe->text(); }

void TPanelPromocion::Liberar() {
  hide();
  if (QWidget* area = parentWidget())
    if (QLayout* caja = area->layout()) caja->removeWidget(this);
  setObjectName(QString());
  deleteLater();
}

void TPanelPromocion::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ColorFondo());
  p.drawRoundedRect(QRectF(rect()), 6, 6);
}
