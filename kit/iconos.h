#pragma once
// The SVG icons of the kit as texts, the drawing of an SVG text into a pixmap or a painter, a
// widget that shows one SVG, and the recolourable icon lists that windows hold.

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMouseEvent;
class QPainter;

// The SVG shapes, each with the one colour text that ColorearSVG replaces.
QString SVGCuadradoRedondeado();   // 48 x 48, corners rounded at 3.99, fill "#000000"
QString SVGPaletaPintor();         // 24 x 24, fill "#FFFFFF"
QString SVGLogoMostrova();         // 145 x 45, fill "#000000"
QString SVGActualizacion();        // 24 x 24: a download arrow over a bar, fill "#000000"
// The start-up splash artwork.
QString SVGSplash();

// The SVG drawn over the whole size on a transparent pixmap; an empty (transparent) pixmap for
// a text that is not a valid SVG.
QPixmap DibujarSVG(const QString& Svg, QSize Tamano);
// The SVG drawn into the rectangle; false (nothing drawn) for a text that is not a valid SVG.
bool PintarSVG(QPainter& Pintor, const QString& Svg, const QRectF& Destino);
// Qt's SVG renderer paints colours written "rgba(r,g,b,a)" (the theme's accent texts, a
// translucent ColorearSVG) black; this writes them as "#rrggbb" with the matching opacity, in
// attributes (fill, stroke, stop-color) and in style declarations. Every drawing routine here
// passes its SVG through it.
QString AdaptarSVGParaQt(const QString& Svg);
// True when the text parses as SVG.
bool EsSVGValido(const QString& Svg);

// An icon list of SVG texts. Its Tag (Tag/AsignarTag) asks the form theming to recolour it:
// 0 with the primary buttons' text colour, 1 with the icon colour, anything else left alone.
class TListaImagenesSVG : public QObject {
  Q_OBJECT
public:
  explicit TListaImagenesSVG(QObject* owner = nullptr);

  QStringList Imagenes;
  int Ancho = 24;
  int Alto = 24;

  void Agregar(const QString& Svg);
  int Cantidad() const { return Imagenes.size(); }
  // The icon at the list's size (or the given one); an empty pixmap for an index out of range.
  QPixmap Pixmap(int Indice, QSize Tamano = QSize()) const;
  // Recolours every icon (ColorearSVG) and tells the views.
  void Colorear(const QColor& Color);

signals:
  void Cambiada();
};

// Shows one SVG scaled into the widget, inside the margins, over a background colour (invalid:
// none) and at an opacity. Cubre keeps the proportions and fills the area, cutting the excess;
// otherwise the proportions are kept and the whole picture shows.
class TImagenSVG : public QWidget {
  Q_OBJECT
public:
  explicit TImagenSVG(QWidget* parent = nullptr);

  void AsignarSVG(const QString& Svg);
  QString SVG() const { return Svg_; }
  void AsignarFondo(const QColor& Color);
  QColor Fondo() const { return Fondo_; }
  void AsignarMargenes(int Izquierda, int Arriba, int Derecha, int Abajo);
  void AsignarOpacidad(double Opacidad);
  double Opacidad() const { return Opacidad_; }
  bool Cubre = false;

signals:
  // A left-button press and release both inside the image (status icons answer it).
  void Click();

protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;

private:
  QString Svg_;
  QColor Fondo_;
  QMargins Margenes_;
  double Opacidad_ = 1.0;
  bool Pulsado_ = false;
};
