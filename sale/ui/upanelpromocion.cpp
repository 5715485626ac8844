// A promotion's card on the promotions panel.
#include "sale/ui/upanelpromocion.h"

#include "kit/MostrovaTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TPanelPromocion::TPanelPromocion(const QString& Importe, const QString& Leyenda, QWidget* parent) : QWidget(parent) {
  const TMostrovaTheme& tema = ObtenerTema();
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(10, 6, 10, 6);
  m_leyenda = new QLabel(Leyenda, this);
  m_leyenda->setObjectName(QStringLiteral("lblLeyenda"));
  m_leyenda->setWordWrap(true);
  m_importe = new QLabel(Importe, this);
  m_importe->setObjectName(QStringLiteral("lblImporte"));
  m_importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont negrita = m_importe->font();
  negrita.setBold(true);
  m_importe->setFont(negrita);
  for (QLabel* l : {m_leyenda, m_importe}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, tema.ColorTexto);
    l->setPalette(p);
  }
  fila->addWidget(m_leyenda, 1);
  fila->addWidget(m_importe);
  setMinimumHeight(40);
}

void TPanelPromocion::AsignarLeyenda(const QString& Leyenda) { m_leyenda->setText(Leyenda); }
void TPanelPromocion::AsignarImporte(const QString& Importe) { m_importe->setText(Importe); }
QString TPanelPromocion::Leyenda() const { return m_leyenda->text(); }
QString TPanelPromocion::Importe() const { return m_importe->text(); }

void TPanelPromocion::paintEvent(QPaintEvent*) {
  const TMostrovaTheme& tema = ObtenerTema();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(tema.ColorBorde, 1));
  p.setBrush(tema.ColorFondoLista);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  // The accent bar on the left marks the card as a promotion in force.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x43, 0xA0, 0x47));
  p.drawRoundedRect(QRectF(0, 4, 4, height() - 8), 2, 2);
}
