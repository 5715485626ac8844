/*
 * Holds SVG pictures as plain text and turns them into pixels through QSvgRenderer. Each route to
 * the renderer first passes the text through AdaptarSVGParaQt, which rewrites rgba() colours.
 * DibujarSVG wraps PintarSVG to fill a pixmap, and TListaImagenesSVG calls it on demand, so the
 * list stores texts and no pixmaps. TImagenSVG renders by itself in paintEvent, because it adds
 * margins, proportions, clipping and opacity.
 */
#include "kit/iconos.h"

#include "kit/MostrovaTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <functional>

QString SVGCuadradoRedondeado() {
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">"
      "<rect x=\"0\" y=\"0\" width=\"48\" height=\"48\" rx=\"3.99\" ry=\"3.99\" fill=\"#000000\"/></svg>");
}

QString SVGPaletaPintor() {
  // A painter's palette: a rounded blob with a thumb hole and four paint wells cut out.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
      "<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" d=\"M12 2C6.5 2 2 6.5 2 12s4.5 10 10 10c.9 0 1.6-.7 "
      "1.6-1.6 0-.4-.2-.8-.4-1.1-.3-.3-.4-.7-.4-1.1 0-.9.7-1.6 1.6-1.6H16.3c3.1 0 5.7-2.6 5.7-5.6C22 "
      "6 17.5 2 12 2z M6.5 13a1.5 1.5 0 1 1 0-3 1.5 1.5 0 0 1 0 3z M9.5 9a1.5 1.5 0 1 1 0-3 1.5 1.5 0 "
      "0 1 0 3z M14.5 9a1.5 1.5 0 1 1 0-3 1.5 1.5 0 0 1 0 3z M17.5 13a1.5 1.5 0 1 1 0-3 1.5 1.5 0 0 1 "
      "0 3z\"/></svg>");
}

QString SVGLogoMostrova() {
  // The word mark: a rounded badge with an "M" cut out, and the name beside it.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"145\" height=\"45\" viewBox=\"0 0 145 45\">"
      "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M6 4h26a4 4 0 0 1 4 4v26a4 4 0 0 1-4 4H6a4 4 0 "
      "0 1-4-4V8a4 4 0 0 1 4-4z M9 31h4V17l6 9 6-9v14h4V11h-4l-6 9-6-9H9z\"/>"
      "<text x=\"42\" y=\"31\" fill=\"#000000\" font-family=\"Roboto\" font-weight=\"bold\" "
      "font-size=\"22\">Mostrova</text></svg>");
}

QString SVGActualizacion() {
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
      "<path fill=\"#000000\" d=\"M11 3h2v10.2l3.6-3.6 1.4 1.4-6 6-6-6 1.4-1.4 3.6 3.6z M4 19h16v2H4z\"/></svg>");
}

// The logo carries "#000000" in both the badge and the lettering, so this one colour text stands
// for the whole mark.
QString SVGSplash() { return ReemplazarColorSVG(SVGLogoMostrova(), QStringLiteral("#000000"), QColor(0xEC, 0x75, 0x43)); }

namespace {

// "fill" gives "fill-opacity" and "stroke" gives "stroke-opacity", but a gradient stop's opacity
// is "stop-opacity", without the "color" part.
QString PropiedadOpacidad(const QString& propiedad) {
  return propiedad == QLatin1String("stop-color") ? QStringLiteral("stop-opacity") : propiedad + QStringLiteral("-opacity");
}

// primero is the capture group that holds red; green and blue must be the next two. Channels are
// clamped, so a written 300 becomes 255.
QString HexadecimalRGB(const QRegularExpressionMatch& m, int primero) {
  const auto canal = [&](int i) { return qBound(0, m.captured(primero + i).toInt(), 255); };
  return QColor(canal(0), canal(1), canal(2)).name(QColor::HexRgb);
}

// The alpha as written, kept within 0..1 ("69%" becomes 0.69).
QString Opacidad(const QString& texto) {
  bool ok = false;
  double valor = texto.endsWith(QLatin1Char('%')) ? texto.chopped(1).toDouble(&ok) / 100.0 : texto.toDouble(&ok);
  // Text that is not a number, such as "1.2.3", which the pattern lets through, counts as fully
  // opaque.
  if (!ok) valor = 1.0;
  return QString::number(qBound(0.0, valor, 1.0), 'g', 4);
}

// Copies the text between matches unchanged and puts reemplazo's answer in place of each match.
// The matches are found in the original text, so replacements are not searched again and may
// differ in length from what they replace.
QString ReemplazarCoincidencias(const QString& texto, const QRegularExpression& patron,
                                const std::function<QString(const QRegularExpressionMatch&)>& reemplazo) {
  QString resultado;
  qsizetype desde = 0;
  for (auto it = patron.globalMatch(texto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    resultado += texto.mid(desde, m.capturedStart() - desde);
    resultado += reemplazo(m);
    desde = m.capturedEnd();
  }
  // The tail after the last match; with no match at all this is the whole text.
  resultado += texto.mid(desde);
  return resultado;
}

}  // namespace

QString AdaptarSVGParaQt(const QString& Svg) {
  // Most of the work is skipped for a text without "rgba(", which comes back as it is.
  if (!Svg.contains(QLatin1String("rgba("), Qt::CaseInsensitive)) return Svg;
  // Four capture groups: red, green, blue and alpha. Their numbers in the full patterns depend on
  // the groups placed before them, so a group added there shifts the indexes used in the lambdas
  // below.
  static const QString rgba = QStringLiteral(
      R"(rgba\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*([0-9.]+%?)\s*\))");
  // Group 1 is the property, 2 the opening quote, 3 to 5 the colour and 6 the alpha. The \2 at the
  // end demands the same quote that opened the value.
  static const QRegularExpression atributo(QStringLiteral(R"(\b(fill|stroke|stop-color)\s*=\s*(["']))") + rgba + QStringLiteral(R"(\2)"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression estilo(QStringLiteral(R"(\b(fill|stroke|stop-color)\s*:\s*)") + rgba,
                                         QRegularExpression::CaseInsensitiveOption);
  // fill="rgba(236,117,67,0.5)" becomes fill="#ec7543" fill-opacity="0.5". The original quote is
  // reused, so the new attribute fits the markup around it.
  QString resultado = ReemplazarCoincidencias(Svg, atributo, [](const QRegularExpressionMatch& m) {
    const QString propiedad = m.captured(1).toLower();
    const QString comilla = m.captured(2);
    return propiedad + QLatin1Char('=') + comilla + HexadecimalRGB(m, 3) + comilla + QLatin1Char(' ') +
           PropiedadOpacidad(propiedad) + QLatin1Char('=') + comilla + Opacidad(m.captured(6)) + comilla;
  });
  // Style declarations have no quote group, so the colour starts at group 2 and the alpha is group
  // 5: fill:rgba(0,0,0,69%) becomes fill:#000000;fill-opacity:0.69.
  return ReemplazarCoincidencias(resultado, estilo, [](const QRegularExpressionMatch& m) {
    const QString propiedad = m.captured(1).toLower();
    return propiedad + QLatin1Char(':') + HexadecimalRGB(m, 2) + QLatin1Char(';') + PropiedadOpacidad(propiedad) +
           QLatin1Char(':') + Opacidad(m.captured(5));
  });
}

bool EsSVGValido(const QString& Svg) {
  if (Svg.trimmed().isEmpty()) return false;
  QSvgRenderer render(AdaptarSVGParaQt(Svg).toUtf8());
  return render.isValid();
}

bool PintarSVG(QPainter& Pintor, const QString& Svg, const QRectF& Destino) {
  if (Svg.trimmed().isEmpty() || Destino.isEmpty()) return false;
  QSvgRenderer render(AdaptarSVGParaQt(Svg).toUtf8());
  // Checked before drawing, so a false result leaves the painter's surface untouched.
  if (!render.isValid()) return false;
  // The picture is stretched to Destino; a caller that wants the proportions kept must pass a
  // rectangle of the same shape.
  render.render(&Pintor, Destino);
  return true;
}

QPixmap DibujarSVG(const QString& Svg, QSize Tamano) {
  if (Tamano.isEmpty()) return QPixmap();
  QPixmap pixmap(Tamano);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn. If PintarSVG
  // then refuses the text, the result is a transparent pixmap of the requested size, while an
  // empty size gives a null one.
  pixmap.fill(Qt::transparent);
  QPainter pintor(&pixmap);
  pintor.setRenderHint(QPainter::Antialiasing);
  PintarSVG(pintor, Svg, QRectF(QPointF(0, 0), QSizeF(Tamano)));
  return pixmap;
}

// --- TListaImagenesSVG ---------------------------------------------------------------------

TListaImagenesSVG::TListaImagenesSVG(QObject* owner) : QObject(owner) {}

void TListaImagenesSVG::Agregar(const QString& Svg) {
  Imagenes << Svg;
  emit Cambiada();
}

QPixmap TListaImagenesSVG::Pixmap(int Indice, QSize Tamano) const {
  if (Indice < 0 || Indice >= Imagenes.size()) return QPixmap();
  // The default QSize() is empty and selects Ancho x Alto; so does a size with a zero side.
  return DibujarSVG(Imagenes.at(Indice), Tamano.isEmpty() ? QSize(Ancho, Alto) : Tamano);
}

void TListaImagenesSVG::Colorear(const QColor& Color) {
  // The stored texts themselves are rewritten, so the earlier colours are not kept. Cambiada goes
  // out once, after the last icon, and listeners see the whole list recoloured.
  for (QString& svg : Imagenes) svg = ColorearSVG(svg, Color);
  emit Cambiada();
}

// --- TImagenSVG -----------------------------------------------------------------------------

TImagenSVG::TImagenSVG(QWidget* parent) : QWidget(parent) {}

void TImagenSVG::AsignarSVG(const QString& Svg) {
  Svg_ = Svg;
  update();
}

void TImagenSVG::AsignarFondo(const QColor& Color) {
  Fondo_ = Color;
  update();
}

void TImagenSVG::AsignarMargenes(int Izquierda, int Arriba, int Derecha, int Abajo) {
  Margenes_ = QMargins(Izquierda, Arriba, Derecha, Abajo);
  update();
}

void TImagenSVG::AsignarOpacidad(double Opacidad) {
  Opacidad_ = qBound(0.0, Opacidad, 1.0);
  update();
}

void TImagenSVG::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.setRenderHint(QPainter::Antialiasing);
  // Painted before the opacity is set and over the full widget, so the background is opaque to
  // Opacidad_ and also covers the margins.
  if (Fondo_.isValid()) pintor.fillRect(rect(), Fondo_);
  const QRectF area = QRectF(rect()).marginsRemoved(QMarginsF(Margenes_));
  if (area.isEmpty() || Svg_.isEmpty()) return;
  QSvgRenderer render(AdaptarSVGParaQt(Svg_).toUtf8());
  if (!render.isValid()) return;
  QSizeF natural = render.defaultSize();
  if (natural.isEmpty()) natural = area.size();
  // A 24 x 24 icon in a 100 x 50 area becomes 50 x 50 when it must fit, or 100 x 100 with Cubre.
  const QSizeF escalado = natural.scaled(area.size(), Cubre ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  const QRectF destino(area.center() - QPointF(escalado.width() / 2, escalado.height() / 2), escalado);
  // With Cubre the centred picture can exceed the area: at 100 x 100 in 100 x 50 it starts 25
  // pixels above it. The clip cuts that excess and keeps the margins free.
  pintor.setClipRect(area);
  pintor.setOpacity(Opacidad_);
  render.render(&pintor, destino);
}

void TImagenSVG::mousePressEvent(QMouseEvent* evento) {
  // Each press overwrites the flag, so pressing another button while the left one is held cancels
  // the click.
  Pulsado_ = evento->button() == Qt::LeftButton;
  QWidget::mousePressEvent(evento);
}

void TImagenSVG::mouseReleaseEvent(QMouseEvent* evento) {
  const bool Clic = Pulsado_ && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint());
  Pulsado_ = false;
  QWidget::mouseReleaseEvent(evento);
  // Emitted last, once the flag is cleared and the base class has run, so nothing here is read
  // after the connected slots.
  if (Clic) emit Click();
}
