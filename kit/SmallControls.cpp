/*
 * Draws and drives several self-painted controls. A speed button's events set flags and request a
 * repaint; the paint event then asks one method for the current colour state, has a virtual method
 * lay down the background, and puts glyph and caption on top, so the rounded form replaces just
 * the background step. A bound action feeds its properties into the button when it changes, and a
 * click travels back to it. The label filters repeated texts before signalling, and the slider
 * draws itself from its checked, enabled and focus state.
 */
#include "kit/SmallControls.h"

#include "kit/MostrovaTheme.h"

#include <QAction>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// --- TColorSpeedButton -------------------------------------------------------------------------

TColorSpeedButton::TColorSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
  StateHover.Color = QColor(0xF5, 0xF3, 0xE8);
  StateActive.Color = QColor(0xC4, 0xC1, 0xB0);
  StateDisabled.Color = QColor(0xD0, 0xD0, 0xD0);
  StateDisabled.BorderColor = QColor(0xA0, 0xA0, 0xA0);
  // The flip comes before the trigger, so slots run by the action already see the new Pressed
  // value.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (Toggle) {
      Pressed = !Pressed;
      update();
    }
    if (Accion_) Accion_->trigger();
  });
}

// The old action is disconnected first; otherwise its later changes would keep overwriting this
// button's caption and state. A null action unbinds, leaving the last copied values in place.
void TColorSpeedButton::AsignarAccion(QAction* Accion) {
  if (Accion_) disconnect(Accion_, nullptr, this, nullptr);
  Accion_ = Accion;
  if (Accion_) {
    connect(Accion_, &QAction::changed, this, &TColorSpeedButton::ActualizarDesdeAccion);
    ActualizarDesdeAccion();
  }
}

void TColorSpeedButton::ActualizarDesdeAccion() {
  if (!Accion_) return;
  setText(Accion_->text());
  setEnabled(Accion_->isEnabled());
  setVisible(Accion_->isVisible());
  setToolTip(Accion_->toolTip());
}

// The order of the tests is the priority. A pressed toggle is tested before the enabled flag, so
// it keeps the active colours even while disabled; disabled in turn wins over down and hover.
const TColorState& TColorSpeedButton::EstadoColorActual() const {
  if (Toggle && Pressed) return StateActive;
  if (!isEnabled()) return StateDisabled;
  if (isDown()) return StateActive;
  if (Encima_ || underMouse()) return StateHover;
  return StateNormal;
}

// Glyph sizes are divided by the pixel ratio to get logical pixels. A 16 x 16 glyph with a caption
// 40 wide and 15 high gives 12 + 40 + 16 + 4 = 72 by 16 + 12 = 28. The width is at least the
// height, so a lone glyph gets a square button.
QSize TColorSpeedButton::sizeHint() const {
  const QFontMetrics fm(font());
  int ancho = 12 + fm.horizontalAdvance(text());
  if (!Glyph.isNull()) ancho += Glyph.width() / Glyph.devicePixelRatio() + (text().isEmpty() ? 0 : 4);
  const int alto = qMax(fm.height(), Glyph.isNull() ? 0 : int(Glyph.height() / Glyph.devicePixelRatio())) + 12;
  return QSize(qMax(ancho, alto), alto);
}

void TColorSpeedButton::enterEvent(QEnterEvent* evento) {
  Encima_ = true;
  update();
  QAbstractButton::enterEvent(evento);
}

void TColorSpeedButton::leaveEvent(QEvent* evento) {
  Encima_ = false;
  update();
  QAbstractButton::leaveEvent(evento);
}

void TColorSpeedButton::PintarFondo(QPainter& Pintor, const QRect& Rect) {
  const TColorState& estado = EstadoColorActual();
  const int borde = qMax(0, estado.BorderWidth);
  // The border is the part of this first fill that the inset second fill leaves uncovered.
  Pintor.fillRect(Rect, borde > 0 ? estado.BorderColor : estado.Color);
  if (borde > 0) Pintor.fillRect(Rect.adjusted(borde, borde, -borde, -borde), estado.Color);
}

void TColorSpeedButton::PintarGlifoYTexto(QPainter& Pintor) {
  const QFontMetrics fm(font());
  const bool conGlifo = !Glyph.isNull();
  const QSize glifo = conGlifo ? Glyph.size() / Glyph.devicePixelRatio() : QSize();
  const int anchoTexto = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
  const int separacion = (conGlifo && anchoTexto > 0) ? 4 : 0;
  // Glyph, gap and caption are centred as one block: in a button 100 wide, 16 + 4 + 40 = 60 puts
  // the glyph at 20 and the caption at 40.
  const int total = glifo.width() + separacion + anchoTexto;
  int x = (width() - total) / 2;
  if (conGlifo) {
    Pintor.drawPixmap(QRect(QPoint(x, (height() - glifo.height()) / 2), glifo), Glyph);
    x += glifo.width() + separacion;
  }
  if (anchoTexto > 0) {
    Pintor.setFont(font());
    Pintor.setPen(isEnabled() ? ColorTexto : QColor(0x80, 0x80, 0x80));
    Pintor.drawText(QRect(x, 0, anchoTexto + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    text());
  }
}

void TColorSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PintarFondo(p, rect());
  PintarGlifoYTexto(p);
}

// --- TRoundedColorSpeedButton ------------------------------------------------------------------

TRoundedColorSpeedButton::TRoundedColorSpeedButton(QWidget* parent) : TColorSpeedButton(parent) {}

void TRoundedColorSpeedButton::PintarFondo(QPainter& Pintor, const QRect& Rect) {
  constexpr qreal kRadio = 8.0;
  const TColorState& estado = EstadoColorActual();
  // A transparent image for one paint: the corners let the parent show through.
  QImage lienzo(size(), QImage::Format_ARGB32_Premultiplied);
  lienzo.fill(Qt::transparent);
  {
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF exterior(Rect);
    const int borde = qMax(0, estado.BorderWidth);
    // The outline lies inside the rectangle: the outer shape in the border colour, the inner
    // one in the fill. Without a border the whole shape is the fill.
    QPainterPath fuera;
    fuera.addRoundedRect(exterior, kRadio, kRadio);
    p.fillPath(fuera, borde > 0 ? estado.BorderColor : estado.Color);
    if (borde > 0) {
      const QRectF interior = exterior.adjusted(borde, borde, -borde, -borde);
      // A border too thick to leave an interior paints the whole shape in the border colour.
      if (interior.isValid()) {
        // Taking the border off the radius keeps both curves concentric: a border of 3 gives an
        // inner radius of 5, one of 8 or more gives square inner corners.
        const qreal radio = qMax<qreal>(0.0, kRadio - borde);
        QPainterPath dentro;
        dentro.addRoundedRect(interior, radio, radio);
        // Source mode replaces the border colour underneath instead of blending with it, so a
        // translucent fill is not tinted by the border.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillPath(dentro, estado.Color);
      }
    }
  }
  Pintor.drawImage(0, 0, lienzo);
}

// --- TChangeLabel ------------------------------------------------------------------------------

TChangeLabel::TChangeLabel(QWidget* parent) : QLabel(parent) {}

// The initial text goes straight to QLabel, so construction emits no signal.
TChangeLabel::TChangeLabel(const QString& Texto, QWidget* parent) : QLabel(Texto, parent) {}

void TChangeLabel::setText(const QString& Texto) {
  // Setting the same text again stays silent, which also ends a loop between a slot and this
  // setter.
  if (Texto == text()) return;
  QLabel::setText(Texto);
  emit OnTextChanged(this);
}

// --- TInterruptorFavorito ----------------------------------------------------------------------

TInterruptorFavorito::TInterruptorFavorito(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(QStringLiteral("Favorito"));
}

QSize TInterruptorFavorito::sizeHint() const { return {40, 22}; }

void TInterruptorFavorito::paintEvent(QPaintEvent*) {
  const TMostrovaTheme& tema = ObtenerTema();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF pista = QRectF(rect()).adjusted(1, 3, -1, -3);
  const double radio = pista.height() / 2;
  const QColor fondo = isChecked() ? tema.ColorAcento : tema.ColorBorde;
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? fondo : fondo.lighter(130));
  p.drawRoundedRect(pista, radio, radio);
  // At the hinted 40 x 22 the track is 38 x 16 starting at (1, 3), so the knob is 12 across and
  // sits at x = 3 when off and 39 - 2 - 12 = 25 when on.
  const double d = pista.height() - 4;
  const double x = isChecked() ? pista.right() - 2 - d : pista.left() + 2;
  p.setBrush(tema.ColorBlanco.isValid() ? tema.ColorBlanco : QColor(Qt::white));
  p.drawEllipse(QRectF(x, pista.top() + 2, d, d));
  if (hasFocus()) {
    p.setPen(QPen(tema.ColorBordeSeleccion.isValid() ? tema.ColorBordeSeleccion : tema.ColorAcento, 1));
    p.setBrush(Qt::NoBrush);
    // The focus ring is one pixel larger than the track, with its radius grown alike to stay
    // parallel; the margins taken off the track leave room for it.
    p.drawRoundedRect(pista.adjusted(-1, -1, 1, 1), radio + 1, radio + 1);
  }
}
