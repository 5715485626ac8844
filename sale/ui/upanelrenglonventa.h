#pragma once
// The panel of one sale line on the sale screen: a rounded row in the lines' scroll box with the
// product's name (an edit for services and departments) and code, the quantity between minus and
// plus, the unit price, the line total, the promotion mark, the options and delete buttons, and
// under them the strip of chips (promotion, discount, options) and the nested add-on rows. It
// draws the line's TPanelRenglon (sale/upanelrenglon.h) and writes the operator's edits back
// into the line before the line's handlers run. Main thread only.

#include "sale/upanelrenglon.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TListaImagenesSVG;
class TRengVentas;
class QAbstractButton;

class TPanelRenglonVenta : public QWidget {
  Q_OBJECT
public:
  // Builds the controls in the line's creation order for the line and shows its values. Imagenes:
  // the window's icon list (minus, plus, delete, edit), or nullptr for buttons with captions.
  TPanelRenglonVenta(TRengVentas& Renglon, TListaImagenesSVG* Imagenes, QWidget* parent = nullptr);

  // Shows the line's values (after every refresh of the recompute). An edit the operator is
  // typing into keeps its text.
  void Mostrar(const TPanelRenglon& Panel);
  // The line's values are what both edits show.
  bool EditsMuestran(const TPanelRenglon& Panel) const;
  // Takes the focus into the quantity edit when it can.
  bool EnfocarCantidad();

  // The product search box takes the focus (after Enter in one of the edits, once the event is
  // over). Empty: nothing.
  std::function<void()> EnfocarBuscador;

  TRengVentas& Renglon;

  // The controls, by their place in the row.
  QWidget* pnlIzquierda = nullptr;
  QLabel* lblCodigo = nullptr;
  QLabel* LabelProducto = nullptr;
  QLineEdit* edtNombre = nullptr;  // created for the products whose name is edited
  QWidget* pnlCantidad = nullptr;
  QAbstractButton* btnMenos = nullptr;
  QAbstractButton* btnOpciones = nullptr;
  QWidget* boxCantidad = nullptr;
  QLineEdit* edtCantidad = nullptr;
  QAbstractButton* btnMas = nullptr;
  QWidget* pnlPrecio = nullptr;
  QWidget* boxPrecio = nullptr;
  QLineEdit* edtPrecio = nullptr;
  QLabel* lblTotal = nullptr;
  QAbstractButton* btnEliminar = nullptr;
  QLabel* lblPromocion = nullptr;
  // The strip: created on the first chip, beside the product code under the name, so a line with
  // chips is no taller than one without and the counter sees as many lines either way.
  QWidget* pnlInfo = nullptr;
  QWidget* chipPromocion = nullptr;
  QLabel* lblChipPromocion = nullptr;
  QLabel* lblChipPromocionImporte = nullptr;
  QWidget* chipPromocionCliente = nullptr;
  QLabel* lblChipPromocionCliente = nullptr;
  QLabel* lblChipPromocionClienteImporte = nullptr;
  QWidget* chipDescuento = nullptr;
  QLabel* lblChipDescuento = nullptr;
  QLabel* lblChipDescuentoImporte = nullptr;
  QWidget* chipOpciones = nullptr;
  QLabel* lblChipOpciones = nullptr;
  QWidget* pnlAnidados = nullptr;  // created with the first nested add-on

  QColor ColorPanel() const { return m_color; }

protected:
  // At least two text rows high, and as high as its rows ask (the strip of chips, the add-ons):
  // the lines list gives each line what it needs and scrolls, rather than squeezing them.
  QSize minimumSizeHint() const override;
  void paintEvent(QPaintEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void Construir(TListaImagenesSVG* Imagenes);
  void AplicarAspecto();
  void CrearFranja();
  void MostrarFranja(const TFranjaRenglon& Franja);
  void MostrarAnidados(const TPanelRenglon& Panel);
  void CrearEdtNombre();
  bool TeclaEnCantidad(QKeyEvent* Evento);
  bool TeclaEnPrecio(QKeyEvent* Evento);
  void EdicionTerminada(bool EsCantidad);
  void EnfocarBuscadorDiferido();

  QColor m_color;
  int m_decimalesCantidad = 4;
  int m_alturaMinima = 0;
  QVBoxLayout* m_anidados = nullptr;
  QHBoxLayout* m_filaCodigo = nullptr;  // the product code and the strip
};

// The text a line's edit shows for a value, in the locale's decimal separator without grouping.
QString TextoEditRenglon(Currency Valor, int Decimales);
// The value of such a text ("," or "." as the separator); nothing when it is not a number.
std::optional<Currency> ValorEditRenglon(const QString& Texto);
// Every font of a widget and its descendants enlarged by ZoomFuentes (a percentage): the larger
// of the size and 16, times 1 + ZoomFuentes / 100, rounded. Nothing with ZoomFuentes 0.
void AplicarZoomFuentes(QWidget* Widget, int ZoomFuentes);
