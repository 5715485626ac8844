/*
 * Paints a restaurant table as a button: a coloured shape with the table number, an optional
 * caption, the minutes since opening and the number of diners. Free functions work out the
 * rectangle, colours and texts from plain values, and paintEvent combines them with the button's
 * current fields. The setters and mouse handlers draw nothing themselves; they store a value and
 * request a repaint.
 */
#include "kit/MesaButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>

namespace {

const QColor kAmarillo(0xFD, 0xDA, 0x5F);
const QColor kRojo(0xED, 0x56, 0x58);
const QColor kVerde(0x8A, 0xDD, 0x7F);
const QColor kBorde(0xDF, 0xDF, 0xDF);
const QColor kGris(0x80, 0x80, 0x80);
const QColor kTrazo(0x20, 0x20, 0x20);
constexpr int kAnchoBorde = 2;

QImage NuevoIcono() {
  QImage imagen(16, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so without this fill the icon's background would be
  // garbage.
  imagen.fill(Qt::transparent);
  return imagen;
}

// A clock face with two hands.
QImage DibujarReloj() {
  QImage imagen = NuevoIcono();
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kTrazo, 1.5));
  // Radius 6.5 plus half of the 1.5 pen reaches 7.25 from the centre, inside the 8 available.
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
  p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  return imagen;
}

// A head over a pair of shoulders.
QImage DibujarPersona() {
  QImage imagen = NuevoIcono();
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kTrazo);
  p.drawEllipse(QPointF(8, 4.5), 3.5, 3.5);
  QPainterPath hombros;
  hombros.moveTo(1.5, 16);
  // With ends at y 16 and control points at y 9 the curve peaks at y 10.75, leaving a gap under
  // the head, which ends at y 8.
  hombros.cubicTo(1.5, 9, 14.5, 9, 14.5, 16);
  hombros.closeSubpath();
  p.drawPath(hombros);
  return imagen;
}

// Works on a copy and sizes in pixels, so the text keeps its proportion to the pixel offsets used
// in paintEvent whatever the point size of the base font.
QFont FuentePixeles(const QFont& base, int Pixeles, bool Negrita) {
  QFont f = base;
  f.setPixelSize(Pixeles);
  f.setBold(Negrita);
  return f;
}

}  // namespace

// --- What the painting is made of ---------------------------------------------------------------

QRect RectanguloMesa(int Ancho, int Alto, bool Grande) {
  const double q = Grande ? 1.0 : 0.95;
  // Rounded to the nearest, halves to even (the default rounding mode).
  const int w = int(std::nearbyint((Ancho - 2) * q));
  const int h = int(std::nearbyint((Alto - 2) * q));
  // The corners mirror each other around the centre. For 100 by 80 and not Grande, w is 93 (from
  // 93.1) and h is 74 (from 74.1), giving (7, 6) to (93, 74); Grande gives (2, 2) to (98, 78).
  return QRect(QPoint(Ancho - w, Alto - h), QPoint(w, h));
}

// The order of the tests is the priority: disabled hides everything else, and a selected table
// shows yellow even when it is occupied.
QColor ColorRellenoMesa(bool Seleccionado, bool Ocupado, bool Habilitado) {
  if (!Habilitado) return kGris;
  if (Seleccionado) return kAmarillo;
  if (Ocupado) return kRojo;
  return kVerde;
}

QColor ColorBordeMesa(bool Habilitado) { return Habilitado ? kBorde : kGris; }

bool MostrarCaptionMesa(const QString& Caption, int NumeroMesa) {
  // A caption that merely repeats the number is left out: "5" on table 5 is hidden, while "05" is
  // shown.
  if (Caption == QString::number(NumeroMesa)) return false;
  // Only A to Z are folded, so accented letters stay as they are.
  QString plegado = Caption;
  for (QChar& c : plegado)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return plegado != QLatin1String("consumidor final") && plegado != QLatin1String("eventual");
}

QString TextoMinutosMesa(TFechaHora Apertura, TFechaHora Ahora) {
  // The absolute value keeps the count positive when the opening time lies after the present one.
  const int64_t ms = std::llabs(Apertura.MsHasta(Ahora));
  // Whole minutes, rounded down: 59999 ms gives 0' and 125000 ms gives 2'.
  return QString::number(ms / 60000) + QLatin1Char('\'');
}

// Takes "free" and stores its opposite, "occupied"; a null button is ignored.
void ConfigurarBotonMesa(bool Libre, TMesaButton* Boton, bool Seleccionado) {
  if (!Boton) return;
  Boton->SetOcupado(!Libre);
  Boton->SetSeleccionado(Seleccionado);
}

// --- The button ------------------------------------------------------------------------------------

TMesaButton::TMesaButton(QWidget* parent) : QAbstractButton(parent) {
  // Its own font, not the panel's.
  setFont(QFont(font().family()));
  // The icons are static and shared by all buttons; asking for them here draws them with the first
  // button instead of during a paint.
  IconoReloj();
  IconoComensales();
  // A button created inside a disabled parent is already disabled, so it starts at 3.
  Estado_ = isEnabled() ? 0 : 3;
}

const QImage& TMesaButton::IconoReloj() {
  static const QImage icono = DibujarReloj();
  return icono;
}

const QImage& TMesaButton::IconoComensales() {
  static const QImage icono = DibujarPersona();
  return icono;
}

void TMesaButton::SetGrande(bool Valor) {
  // An unchanged value returns early, so refreshing many tables repaints only those that changed.
  if (Grande_ == Valor) return;
  Grande_ = Valor;
  update();
}

void TMesaButton::SetOcupado(bool Valor) {
  if (Ocupado_ == Valor) return;
  Ocupado_ = Valor;
  update();
}

void TMesaButton::SetRedondo(bool Valor) {
  if (Redondo_ == Valor) return;
  Redondo_ = Valor;
  update();
}

void TMesaButton::SetSeleccionado(bool Valor) {
  if (Seleccionado_ == Valor) return;
  Seleccionado_ = Valor;
  update();
}

// The handlers below pass 0 for idle, 1 for pointer over, 2 for pressed and 3 for disabled.
void TMesaButton::CambiarEstado(int Valor) {
  Estado_ = Valor;
  update();
}

void TMesaButton::enterEvent(QEnterEvent* evento) {
  QAbstractButton::enterEvent(evento);
  CambiarEstado(1);
}

void TMesaButton::leaveEvent(QEvent* evento) {
  QAbstractButton::leaveEvent(evento);
  CambiarEstado(0);
}

void TMesaButton::mousePressEvent(QMouseEvent* evento) {
  QAbstractButton::mousePressEvent(evento);
  CambiarEstado(2);
}

void TMesaButton::mouseReleaseEvent(QMouseEvent* evento) {
  // Qt sends the release to the button that was pressed even when the pointer has left it, so the
  // position decides between 1 and 0.
  const bool dentro = rect().contains(evento->position().toPoint());
  QAbstractButton::mouseReleaseEvent(evento);
  CambiarEstado(dentro ? 1 : 0);
}

void TMesaButton::changeEvent(QEvent* evento) {
  QAbstractButton::changeEvent(evento);
  // Qt also sends EnabledChange when a parent is enabled or disabled, so the state follows the
  // whole panel.
  if (evento->type() == QEvent::EnabledChange) CambiarEstado(isEnabled() ? 0 : 3);
}

void TMesaButton::paintEvent(QPaintEvent*) {
  const int W = width();
  const int H = height();
  const bool habilitado = isEnabled();
  const QColor relleno = ColorRellenoMesa(Seleccionado_, Ocupado_, habilitado);
  const QColor borde = ColorBordeMesa(habilitado);
  const QRect rectangulo = RectanguloMesa(W, H, Grande_);

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(borde, kAnchoBorde));
  p.setBrush(relleno);
  if (Redondo_) {
    // These are diameters: at 100 wide and not Grande, 90 gives a radius of 45 and a margin of 5
    // on each side.
    const int d1 = Grande_ ? W : W - 10;
    const int d2 = Grande_ ? H : H - 10;
    p.drawEllipse(QPointF(W / 2, H / 2), d1 / 2, d2 / 2);
  } else {
    // Edges are subtracted because QRect::width() counts both end pixels: 7 to 93 must give 86,
    // not 87.
    p.drawRoundedRect(QRectF(rectangulo.left(), rectangulo.top(), rectangulo.right() - rectangulo.left(),
                             rectangulo.bottom() - rectangulo.top()),
                      6, 6);
  }

  // Every text is clipped to its rectangle (drawText clips by default).
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.setFont(FuentePixeles(font(), 30, true));
  const QString numero = QString::number(NumeroMesa);
  p.drawText(rectangulo, Qt::AlignCenter | Qt::TextWordWrap, numero);

  const QFont chica = FuentePixeles(font(), 15, false);
  p.setFont(chica);
  if (MostrarCaptionMesa(text(), NumeroMesa))
    p.drawText(rectangulo, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, text());

  // A null opening time means no clock. The minutes are computed while painting, so they advance
  // only when the button is repainted.
  if (!HoraApertura.EsNula()) {
    const QImage& reloj = IconoReloj();
    p.drawImage(5, 5, reloj);
    // The intersection keeps the text inside the shape: at 500 wide and not Grande the rectangle
    // starts at 27, so the text moves there from 20.
    const QRect zona = QRect(QPoint(reloj.width() + 4, 6), rectangulo.bottomRight()) & rectangulo;
    p.drawText(zona, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, TextoMinutosMesa(HoraApertura, AhoraFH()));
  }

  if (Comensales != 0) {
    const QImage& persona = IconoComensales();
    const QString texto = QString::number(Comensales);
    // Must measure with the font that draws the text, since the icon stands to its left: at 100
    // wide, a 16-pixel text puts the icon at 100 - 16 - 7 - 16 = 61.
    const int anchoTexto = QFontMetrics(chica).horizontalAdvance(texto);
    p.drawImage(W - persona.width() - 7 - anchoTexto, 5, persona);
    const QRect zona(QPoint(rectangulo.left(), 6), QPoint(rectangulo.right() - 2, rectangulo.bottom()));
    p.drawText(zona, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, texto);
  }
}
