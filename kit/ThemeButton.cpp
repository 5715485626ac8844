/*
 * Paints two kinds of push button. The first composes its shape, pointer shade, glyph and caption
 * on a transparent canvas, which is copied to the widget as it is or turned grey when disabled.
 * The second paints directly with the colour set picked for its current state. Setters of the
 * first store the value and ask for a repaint, and also for a new layout when the size hint
 * depends on that value.
 */
#include "kit/ThemeButton.h"

#include "kit/iconos.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

// Logical pixels; the size hints use it, and painting takes it as the upper limit for the glyph.
constexpr int kLadoIcono = 24;

// The background shape stretched with its 4-pixel border kept: corners drawn at their size, edges
// stretched along, the middle stretched both ways (the rounded corners stay round on any size).
void DibujarSVGEnNueve(QPainter& p, const QString& svg, const QRect& destino, qreal dpr) {
  constexpr int kCorte = 4;
  if (svg.isEmpty() || destino.isEmpty()) return;
  QSvgRenderer renderer(AdaptarSVGParaQt(svg).toUtf8());
  if (!renderer.isValid()) return;
  QSize base = renderer.defaultSize();
  if (base.isEmpty()) base = QSize(48, 48);
  // Below 8 pixels on a side the fixed corners would overlap, so the shape is simply stretched
  // whole.
  if (destino.width() < 2 * kCorte || destino.height() < 2 * kCorte || base.width() < 2 * kCorte ||
      base.height() < 2 * kCorte) {
    renderer.render(&p, QRectF(destino));
    return;
  }
  // Rendered at device resolution so the corners stay sharp; the source cuts below are therefore
  // in image pixels, while the target cuts are logical.
  QImage imagen(base * dpr, QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::transparent);
  {
    QPainter pi(&imagen);
    pi.setRenderHint(QPainter::Antialiasing);
    renderer.render(&pi);
  }
  const int cs = qRound(kCorte * dpr);
  const int ws = imagen.width(), hs = imagen.height();
  // With a 48-pixel shape at ratio 2 the image is 96 wide and the cuts are 0, 8, 88, 96.
  const int xs[4] = {0, cs, ws - cs, ws};
  const int ys[4] = {0, cs, hs - cs, hs};
  // QRect::right() is left + width - 1, hence the + 1. A target 100 wide starting at 0 is cut at
  // 0, 4, 96, 100.
  const int xd[4] = {destino.left(), destino.left() + kCorte, destino.right() + 1 - kCorte, destino.right() + 1};
  const int yd[4] = {destino.top(), destino.top() + kCorte, destino.bottom() + 1 - kCorte, destino.bottom() + 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      p.drawImage(QRect(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]), imagen,
                  QRect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]));
}

// A disabled button is painted greyed: each pixel takes its own luminance.
QImage EnGrises(const QImage& origen) {
  // The unpremultiplied format matters: luminance is taken from the real colour rather than one
  // darkened by its alpha, and qRgba writes values of that form. Alpha is kept, so smooth edges
  // survive.
  QImage img = origen.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int g = qGray(fila[x]);
      fila[x] = qRgba(g, g, g, qAlpha(fila[x]));
    }
  }
  return img;
}

}  // namespace

// --- TThemeButton ------------------------------------------------------------------------------

TThemeButton::TThemeButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void TThemeButton::AsignarFondoSVG(const QString& Svg) {
  FondoSvg_ = Svg;
  update();
}

void TThemeButton::AsignarIconoSVG(const QString& Svg) {
  IconoSvg_ = Svg;
  // The glyph counts in sizeHint, so layouts must ask again; the background shape does not, and
  // its setter only repaints.
  updateGeometry();
  update();
}

void TThemeButton::AsignarColorTexto(const QColor& Color) {
  ColorTexto_ = Color;
  update();
}

void TThemeButton::AsignarEspacioTexto(int Pixeles) {
  EspacioTexto_ = qMax(0, Pixeles);
  updateGeometry();
  update();
}

// With a glyph, spacing 6 and a caption 50 wide and 16 high, the width is 12 + 24 + 50 + 6 = 92
// and the height 24 + 12 = 36. The vertical margin stays at 3 or more even with zero spacing.
QSize TThemeButton::sizeHint() const {
  const QFontMetrics fm(font());
  int ancho = 2 * EspacioTexto_;
  if (!IconoSvg_.isEmpty()) ancho += kLadoIcono;
  if (!text().isEmpty()) ancho += fm.horizontalAdvance(text()) + (IconoSvg_.isEmpty() ? 0 : EspacioTexto_);
  const int alto = qMax(kLadoIcono, fm.height()) + 2 * qMax(EspacioTexto_, 3);
  return QSize(qMax(ancho, alto), alto);
}

QSize TThemeButton::minimumSizeHint() const {
  // The hinted height is at least 24 + 6 = 30, so this yields 24 x 24 and lets a layout squeeze
  // the button below its caption's width.
  const int lado = qMin(kLadoIcono, sizeHint().height());
  return QSize(lado, lado);
}

void TThemeButton::paintEvent(QPaintEvent*) {
  // The canvas holds device pixels, but with its ratio set the painting below works in logical
  // coordinates.
  QImage lienzo(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  lienzo.setDevicePixelRatio(devicePixelRatioF());
  lienzo.fill(Qt::transparent);
  {
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    DibujarSVGEnNueve(p, FondoSvg_, rect(), devicePixelRatioF());
    // Pressed: a light shade over the shape; hovered: a lighter one.
    if (isEnabled() && (isDown() || underMouse()) && !FondoSvg_.isEmpty()) {
      // This mode tints just the pixels the shape has already covered, so transparent corners stay
      // clear. It runs before glyph and caption, which keep their colours, and must be reset or
      // they would be clipped to the shape.
      p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      p.fillRect(area, QColor(0, 0, 0, isDown() ? 50 : 20));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    const QFontMetrics fm(font());
    const bool conIcono = !IconoSvg_.isEmpty();
    const bool conTexto = !text().isEmpty();
    const int anchoTexto = conTexto ? fm.horizontalAdvance(text()) : 0;
    const int separacion = (conIcono && conTexto) ? EspacioTexto_ : 0;
    const int icono = conIcono ? qMin(kLadoIcono, qMin(width(), height())) : 0;
    const int total = icono + separacion + anchoTexto;
    // When the content is wider than the button it starts at the left edge, so the caption loses
    // its end, not its beginning.
    int x = qMax(0, (width() - total) / 2);
    if (conIcono) {
      PintarSVG(p, IconoSvg_, QRectF(x, (height() - icono) / 2.0, icono, icono));
      x += icono + separacion;
    }
    if (conTexto) {
      p.setFont(font());
      p.setPen(ColorTexto_);
      p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    }
  }
  QPainter destino(this);
  destino.drawImage(0, 0, isEnabled() ? lienzo : EnGrises(lienzo));
}

// --- TBCButton ---------------------------------------------------------------------------------

TBCButton::TBCButton(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  Normal.Fondo = QColor(0xec, 0x75, 0x43);
  Normal.Texto = Qt::white;
  // These are copies made once: changing Normal later does not alter Hover or Presionado, so a new
  // look has to set each of them.
  Hover = Normal;
  Hover.Fondo = Normal.Fondo.lighter(110);
  Presionado = Normal;
  Presionado.Fondo = Normal.Fondo.darker(115);
}

const TEstadoBC& TBCButton::EstadoActual() const {
  // Checked shares the pressed look and, like down, outranks hover. There is no disabled set;
  // painting greys the fill of whichever state is returned.
  if (isDown() || isChecked()) return Presionado;
  if (underMouse()) return Hover;
  return Normal;
}

QSize TBCButton::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 16);
}

void TBCButton::paintEvent(QPaintEvent*) {
  const TEstadoBC& estado = EstadoActual();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool conBorde = estado.Borde.isValid();
  // The half-pixel inset centres the one-pixel outline on whole pixels, keeping it crisp and
  // inside the widget.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(conBorde ? QPen(estado.Borde, 1) : Qt::NoPen);
  QColor fondo = estado.Fondo;
  if (!isEnabled()) {
    // The constructor's normal fill (236, 117, 67) becomes grey 150; caption and border colours
    // are left as they are.
    const int g = qGray(fondo.rgb());
    fondo = QColor(g, g, g, fondo.alpha());
  }
  p.setBrush(fondo.isValid() ? QBrush(fondo) : Qt::NoBrush);
  p.drawRoundedRect(area, Redondeo, Redondeo);

  QFont f = font();
  if (!estado.Fuente.isEmpty()) f.setFamily(estado.Fuente);
  if (estado.AlturaFuente > 0) f.setPixelSize(estado.AlturaFuente);
  p.setFont(f);
  p.setPen(estado.Texto.isValid() ? estado.Texto : palette().color(QPalette::ButtonText));
  const QRect texto = rect().adjusted(4, 0, -4, 0);
  if (!icon().isNull()) {
    const QSize lado = iconSize();
    const QFontMetrics fm(f);
    // Icon and caption are centred together: an icon 16 wide and a caption of 40 make 62, so in a
    // button 100 wide the icon starts at 19 and the caption at 41.
    const int total = lado.width() + (text().isEmpty() ? 0 : 6 + fm.horizontalAdvance(text()));
    const int x = qMax(0, (width() - total) / 2);
    icon().paint(&p, QRect(x, (height() - lado.height()) / 2, lado.width(), lado.height()),
                 Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!text().isEmpty())
      p.drawText(QRect(x + lado.width() + 6, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    return;
  }
  p.drawText(texto, Qt::AlignCenter | Qt::TextSingleLine, text());
}
