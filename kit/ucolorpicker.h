#pragma once
// The colour chooser of the product and customer editors: a preview of the current colour and ten
// swatches of the Material Design 500 shades; a click on a swatch takes its colour.

#include "kit/uformbase.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

// The swatch colours in their order: red, pink, purple, indigo, blue, green, yellow, orange,
// brown, grey.
const QStringList& ColoresPaleta();
// A colour as "#" followed by six upper-case hexadecimal digits, red, green and blue.
QString TextoColor(const QColor& Color);

// A self-painted coloured shape: the preview and each swatch. A left click emits Click.
class TFiguraColor : public QWidget {
  Q_OBJECT
public:
  explicit TFiguraColor(QWidget* parent = nullptr);
  QColor Color() const { return Color_; }
  void AsignarColor(const QColor& Color);
  QSize sizeHint() const override;

signals:
  void Click(TFiguraColor* figura);

protected:
  void paintEvent(QPaintEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;

private:
  QColor Color_;
};

class TfrmColorPicker : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmColorPicker(QWidget* parent = nullptr);

  // Set by the caller before showing; read after OK.
  QString ColorSeleccionado;

  TMostrovaLiteFormHeader* Header = nullptr;
  TFiguraColor* Shape1 = nullptr;  // the preview
  TFiguraColor* Shape2 = nullptr;
  TFiguraColor* Shape3 = nullptr;
  TFiguraColor* Shape4 = nullptr;
  TFiguraColor* Shape5 = nullptr;
  TFiguraColor* Shape6 = nullptr;
  TFiguraColor* Shape7 = nullptr;
  TFiguraColor* Shape8 = nullptr;
  TFiguraColor* Shape9 = nullptr;
  TFiguraColor* Shape10 = nullptr;
  TFiguraColor* Shape11 = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

  QAction* actOK = nullptr;
  QAction* actCancelar = nullptr;

public slots:
  void FormShow();
  void ShapeClick(TFiguraColor* figura);
  void actOKExecute();
  void actCancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
};
