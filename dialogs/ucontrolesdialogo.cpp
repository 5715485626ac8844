/*
 * Paints a themed check box and supplies the layout row where a dialog header takes its buttons.
 * QAbstractButton handles toggling and pressing; the enter and leave events add a hover flag, and
 * each change of it asks for a repaint that reads all three states together.
 */
#include "dialogs/ucontrolesdialogo.h"

#include "kit/MostrovaTheme.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

TCheckBoxTema::TCheckBoxTema(const QString& Texto, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setText(Texto);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize TCheckBoxTema::sizeHint() const {
  const QFontMetrics fm(font());
  // The box ends at x 22 and the text starts at 30, so a text 100 wide gets a hint of 136 and 6
  // pixels to spare.
  return {24 + 8 + fm.horizontalAdvance(text()) + 4, qMax(24, fm.height() + 6)};
}

void TCheckBoxTema::enterEvent(QEnterEvent* evento) {
  Encima_ = true;
  update();
  QAbstractButton::enterEvent(evento);
}

void TCheckBoxTema::leaveEvent(QEvent* evento) {
  Encima_ = false;
  update();
  QAbstractButton::leaveEvent(evento);
}

void TCheckBoxTema::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TMostrovaTheme& tema = ObtenerTema();
  const QRectF caja(2, (height() - 20) / 2.0, 20, 20);
  QColor acento = tema.ColorAcento;
  // Pressed wins over hover, and a checked box keeps the full accent under the mouse.
  if (isDown()) acento.setAlphaF(0.5);
  else if (Encima_ && !isChecked()) acento.setAlphaF(0.75);
  p.setPen(QPen(isChecked() || Encima_ || isDown() ? acento : tema.ColorBorde, 2));
  p.setBrush(isChecked() ? QBrush(acento) : Qt::NoBrush);
  p.drawRoundedRect(caja, 4, 4);
  if (isChecked()) {
    p.setPen(QPen(tema.ColorBlanco, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tilde;
    tilde.moveTo(caja.left() + 5, caja.center().y());
    tilde.lineTo(caja.left() + 9, caja.bottom() - 5);
    tilde.lineTo(caja.right() - 4, caja.top() + 5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tilde);
  }
  p.setPen(tema.ColorTexto);
  p.drawText(QRectF(caja.right() + 8, 0, width() - caja.right() - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

QBoxLayout* FilaEncabezado(QWidget* Encabezado) {
  if (auto* fila = qobject_cast<QBoxLayout*>(Encabezado->layout())) return fila;
  auto* fila = new QHBoxLayout(Encabezado);
  fila->setContentsMargins(10, 0, 4, 0);
  // The leading stretch pushes widgets added later to the right edge.
  fila->addStretch();
  return fila;
}
