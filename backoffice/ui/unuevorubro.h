#pragma once
// TfrmNuevoRubro ("Rubros"): the cashier picks a department product (type "U") and types the
// amount to sell under it, on the keyboard or on the window's keypad and quick amounts. The window
// only collects the choice: its opener presets the product (IdProductoPreseleccionado), shows it
// modally and, on result 1, reads the current row of Productos (its id) and the text of edtNumber;
// result 2 is a cancel. The keypad's keys are key events posted to edtNumber itself, so they pass
// the same filter as typed keys and never reach another window.

#include "kit/uformbase.h"
#include "platform/memtable.h"

#include <QString>

class QAction;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStyleOptionViewItem;
class QWidget;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmNuevoRubro : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevoRubro(QWidget* parent = nullptr);

  // The product to stand on when the window shows (exact match on id); empty for the first one.
  QString IdProductoPreseleccionado;
  // The window's own department products, loaded each time it shows; the current row is the
  // chosen product.
  TMemTable Productos;

  QLineEdit* edtNumber = nullptr;  // the amount, "0,00" at start (the company's amount mask)
  TGrillaConPie* ProductosGrid = nullptr;
  QWidget* pnlNumerico = nullptr;
  // SpeedButton1 to SpeedButton9 type "1" to "9", SpeedButton10 ".", SpeedButton11 "0" and
  // SpeedButton12 deletes the last character; index i holds SpeedButton(i + 1).
  QPushButton* SpeedButtons[12] = {};
  QPushButton* btnMonto[4] = {};  // "100", "200", "500", "1000" unless the banknote list says
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;    // "OK"
  QAction* actCancelar = nullptr;  // "Cancelar"

  // The chosen product's id (empty without one) and the amount as the opener reads it.
  QString IdProductoElegido() const;

  // OK: a zero amount (read in single precision) is refused with "El total no puede ser cero."
  // titled "Error" and the window stays; any other amount, negative ones included, closes it
  // with 1.
  void actGrabarExecute();
  void actCancelarExecute();
  // Closing from the title bar cancels too.
  void reject() override;
  // A digit key, "." and the delete key of the keypad.
  void SpeedButton1Click(QPushButton* Boton);
  void SpeedButton10Click();
  void SpeedButton12Click();
  // A quick amount: added to the box's amount, written "0.00" with the decimal separator, selected.
  void btnMonto1Click(QPushButton* Boton);
  // The key filter of the amount box; true when the key was taken (dropped or handled here).
  bool edtNumberKeyDown(QKeyEvent* Tecla);
  bool edtNumberKeyPress(QKeyEvent* Tecla);
  bool ProductosGridKeyDown(QKeyEvent* Tecla);
  void ProductosGridCellClick();

protected:
  void showEvent(QShowEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void FormCreate();
  void FormShow();
  void ProductosGridPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  // Moves Productos and the grid's selection together.
  void IrAFila(int Fila);
  void EnviarTecla(int Tecla, const QString& Texto);

  QString m_ultimoNombre;  // the product the last letter key reached
  bool m_permitirDecimal = true;
};

// Installs the factory "TfrmNuevoRubro"; once at start-up.
void InstalarVentanaNuevoRubro();
