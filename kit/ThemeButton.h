#pragma once
// The program's own push buttons, painted by themselves:
// - TThemeButton: a button drawn over an SVG background shape (the theme's rounded square) with
//   an optional SVG glyph and a caption; the look of the dialog footers and the header bar.
// - TBCButton: a rounded button with one set of colours per state (normal, hover, pressed); the
//   "primary look" of the theme is one such set.

#include <QAbstractButton>
#include <QColor>
#include <QString>

class TThemeButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TThemeButton(QWidget* parent = nullptr);

  // The background shape (SVG text, drawn scaled to the button) and the glyph (SVG text, drawn
  // 24 x 24 left of the caption); empty for none.
  void AsignarFondoSVG(const QString& Svg);
  QString FondoSVG() const { return FondoSvg_; }
  void AsignarIconoSVG(const QString& Svg);
  QString IconoSVG() const { return IconoSvg_; }
  void AsignarColorTexto(const QColor& Color);
  QColor ColorTexto() const { return ColorTexto_; }
  // Space between the caption and the edges.
  void AsignarEspacioTexto(int Pixeles);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  QString FondoSvg_;
  QString IconoSvg_;
  QColor ColorTexto_{Qt::white};
  int EspacioTexto_ = 6;
};

struct TEstadoBC {
  QColor Fondo;
  QColor Texto;
  QColor Borde;        // invalid: no border
  int AlturaFuente = 0;  // pixels; 0 keeps the widget's font height
  QString Fuente;        // empty keeps the widget's font family
};

class TBCButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit TBCButton(QWidget* parent = nullptr);

  TEstadoBC Normal;
  TEstadoBC Hover;
  TEstadoBC Presionado;
  int Redondeo = 4;

  // The state painted now: pressed (or down), hovered, or normal.
  const TEstadoBC& EstadoActual() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* evento) override;
};
