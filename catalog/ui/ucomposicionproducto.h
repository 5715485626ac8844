#pragma once
// One composition tab of the product editor ("Receta", "Opcionales" or "Adicionales"): the
// component products of the edited product of one kind, the search box that adds them and the
// grid that changes their quantity and "Activo". Every change is stored at once; the rules are
// catalog/ucomposicion_logica.h's.
//
// Typing into the search box filters the editor's products 50 ms later into a drop-down list
// (never a service); "2,5*harina" asks for 2.5 of what "harina" finds. Enter adds the product
// the list is on, Escape closes the list, Down and Up move in it; a double click or Enter in the
// list adds its current product.

#include "catalog/ucomposicion_logica.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class TGrillaConPie;
class TMemTable;

class TComposicionProducto : public QWidget {
  Q_OBJECT
public:
  // Tipo: the kind letter, "R" (recipe ingredient), "O" (optional) or "A" (add-on).
  explicit TComposicionProducto(const QString& Tipo, QWidget* parent = nullptr);
  ~TComposicionProducto() override;

  QString Tipo() const { return m_tipo; }
  // The edited (already stored) product and the products the search offers (the editor's
  // search table: the caller's dataset when editing). The products must outlive the tab, or be
  // replaced first; the search leaves its filter on them.
  void Preparar(const QString& idProductoEditado, TMemTable* ProductosBusqueda);
  // Fills the grid with the kind's live rows of the edited product.
  void CargarProductosExtendidos();

  // The rows and the search.
  TComposicionLogica Logica;
  TBusquedaComposicion Busqueda;

  QLabel* lblBuscar = nullptr;
  QLineEdit* edtProducto = nullptr;           // edtProductoReceta / edtProductoOpcionales / edtProductoAdicionales
  QTimer tmrBuscarMovStockItem;               // 50 ms after the last key
  TGrillaConPie* ProductosGrid = nullptr;     // the drop-down list of the search
  TGrillaConPie* dbgMovStockItems = nullptr;  // dbgMovStockItems / dbgMovStockItems1 / dbgMovStockItems2

  // Whether the drop-down list shows (visible or not, the tab itself).
  bool DesplegableAbierto() const;

public slots:
  void edtProductoRecetaChange();
  // True when the key was taken (Enter, Escape with the list open, Down, Up).
  bool edtProductoRecetaKeyDown(int Tecla);
  void tmrBuscarMovStockItemTimer();
  void ProductosGridDblClick();
  bool ProductosGridKeyDown(int Tecla);
  // The character a key typed into a quantity cell stands for: '.' and ',' are the locale's
  // decimal separator.
  QChar dbgMovStockItemsKeyPress(QChar Tecla) const;
  // "Activo" of a grid row (the rows' 0-based number) clicked: ticked or unticked and stored.
  void dbgMovStockItemsUserCheckboxState(int Fila);
  // A grid row was posted: its change is stored.
  void dssqlqryRecetaAfterEdit();

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void resizeEvent(QResizeEvent* Evento) override;

private:
  void MostrarDesplegable(bool Mostrar);
  void UbicarDesplegable();
  // The drop-down list on the search table's current product.
  void SeguirProductoActual();
  // Adds the search table's current product with the search's quantity, then readies the box
  // for the next one.
  void AgregarProductoActual();
  void CantidadEditada(int Fila, const QString& Campo, const QVariant& Valor);

  QString m_tipo;
  TMemTable* m_busqueda = nullptr;
  bool m_desplegable = false;
};
