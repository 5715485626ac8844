/*
 * Lets the user pick one of ten fixed colours and returns it as text in ColorSeleccionado. The
 * caller sets that text before showing the window, and FormShow paints it in the large preview,
 * Shape1. A click on a swatch reaches ShapeClick, which updates the preview and the text together.
 * OK and Cancel only close the window with their result code.
 */
#include "kit/ucolorpicker.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The order fixes the swatches: entry 0 colours Shape2 and entry 9 Shape11. The constructor reads
// ten entries by index, so the list must not get shorter than that.
const QStringList& ColoresPaleta() {
  static const QStringList colores = {
      QStringLiteral("#F44336"), QStringLiteral("#E91E63"), QStringLiteral("#9C27B0"), QStringLiteral("#3F51B5"),
      QStringLiteral("#2196F3"), QStringLiteral("#4CAF50"), QStringLiteral("#FFEB3B"), QStringLiteral("#FF9800"),
      QStringLiteral("#795548"), QStringLiteral("#9E9E9E")};
  return colores;
}

// Alpha is dropped, and upper case matches the way the palette is written: red 244, green 67, blue
// 54 gives "#F44336".
QString TextoColor(const QColor& Color) {
  // QColor::name() gives "#rrggbb" in lower case.
  return Color.name(QColor::HexRgb).toUpper();
}

// --- The coloured shape ------------------------------------------------------------------------

TFiguraColor::TFiguraColor(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TFiguraColor::AsignarColor(const QColor& Color) {
  Color_ = Color;
  update();
}

QSize TFiguraColor::sizeHint() const { return {48, 48}; }

void TFiguraColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TMostrovaTheme& tema = ObtenerTema();
  // The inset leaves room for the outline inside the widget; a 48-pixel swatch draws a 45-pixel
  // figure.
  const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(tema.ColorBorde, 1));
  // An unreadable colour shows as an empty outline.
  p.setBrush(Color_.isValid() ? QBrush(Color_) : QBrush(Qt::NoBrush));
  p.drawRoundedRect(area, 6, 6);
}

void TFiguraColor::mouseReleaseEvent(QMouseEvent* evento) {
  // The position is tested because a widget still gets the release after the mouse is dragged out
  // of it; letting go outside picks nothing.
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Click(this);
  QWidget::mouseReleaseEvent(evento);
}

// --- The window --------------------------------------------------------------------------------

TfrmColorPicker::TfrmColorPicker(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmColorPicker"));
  setWindowTitle(QStringLiteral("Color"));

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Color"));

  Shape1 = new TFiguraColor(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFixedSize(104, 104);
  // The preview is not connected to ShapeClick, so it drops the hand cursor that the TFiguraColor
  // constructor sets.
  Shape1->setCursor(Qt::ArrowCursor);

  // Addresses of the members, in palette order, so the loop can both build the swatches and fill
  // the named pointers. For i = 7 it makes Shape9, in row 1, column 2.
  TFiguraColor** muestras[] = {&Shape2, &Shape3, &Shape4, &Shape5, &Shape6,
                               &Shape7, &Shape8, &Shape9, &Shape10, &Shape11};
  auto* grilla = new QGridLayout;
  grilla->setSpacing(8);
  for (int i = 0; i < 10; ++i) {
    auto* figura = new TFiguraColor(this);
    figura->setObjectName(QStringLiteral("Shape%1").arg(i + 2));
    figura->setFixedSize(48, 48);
    figura->AsignarColor(QColor(ColoresPaleta().at(i)));
    connect(figura, &TFiguraColor::Click, this, &TfrmColorPicker::ShapeClick);
    grilla->addWidget(figura, i / 5, i % 5);
    *muestras[i] = figura;
  }

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->Eliminar->hide();

  auto* cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  cuerpo->setSpacing(16);
  cuerpo->addWidget(Shape1);
  cuerpo->addLayout(grilla);
  ApilarEncabezadoCuerpoPie(this, Header, cuerpo, Footer, 0);

  // Return is the main key and Enter the one on the numeric keypad; Qt treats them as different
  // keys, so both are listed.
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"),
                      {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmColorPicker::actOKExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmColorPicker::actCancelarExecute);
  EnlazarFooter(Footer, actOK, actCancelar);

  AplicarTemaFormulario(this);
}

void TfrmColorPicker::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  FormShow();
  CentrarEnPantalla(this);
}

// Text that is not a colour gives an invalid QColor, and the preview shows only its outline;
// ColorSeleccionado stays as the caller wrote it until a swatch is clicked.
void TfrmColorPicker::FormShow() { Shape1->AsignarColor(QColor(ColorSeleccionado.trimmed())); }

void TfrmColorPicker::ShapeClick(TFiguraColor* figura) {
  if (!figura || figura == Shape1) return;
  Shape1->AsignarColor(figura->Color());
  // The text changes at the click and not at OK, and cancelling does not put the old one back, so
  // the result code is what tells the caller whether the choice was accepted.
  ColorSeleccionado = TextoColor(figura->Color());
}

void TfrmColorPicker::actOKExecute() { done(mrOk); }

void TfrmColorPicker::actCancelarExecute() { done(mrCancel); }

// Sends a rejection down the same path as the Cancel action, so both end with mrCancel.
void TfrmColorPicker::reject() { actCancelarExecute(); }
