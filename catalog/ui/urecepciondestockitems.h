#pragma once
// TfrmRecepcionDeStockItems: one purchase's reception. The operator types the supplier's
// document (point of sale, letter, number, date) and, line by line, the quantity that arrived,
// from 1 up to the quantity first ordered; GUARDAR stores it all at once
// (GuardarRecepcion, catalog/urecepciondestock_logica.h) and closes with OK.
// The caller sets idCompra (and the header's text) and then calls Cargar.

#include "catalog/urecepciondestock_logica.h"
#include "platform/memtable.h"

#include <QDialog>
#include <QList>
#include <array>

class QAction;
class QDateEdit;
class QListWidget;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TMostrovaLiteMaterialFloatSpinEdit;
class TThemeButton;

class TfrmRecepcionDeStockItems : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRecepcionDeStockItems(QWidget* parent = nullptr);
  ~TfrmRecepcionDeStockItems() override;

  QString idCompra;

  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteMaterialEdit* edtPV = nullptr;      // digits only, at most 4
  TMostrovaLiteMaterialEdit* edtLetra = nullptr;   // one letter, upper case as typed
  TMostrovaLiteMaterialEdit* edtNumero = nullptr;  // digits only, at most 8
  QDateEdit* deFecha = nullptr;
  TMostrovaLiteMaterialFloatSpinEdit* edtCantidad = nullptr;
  TThemeButton* sbEditarProducto = nullptr;  // hint "Editar Producto"
  QListWidget* lbItems = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  TMemTable sqlqyCompras;            // the purchase header
  TMemTable sqlqyComprasItemsVista;  // the lines as the list shows them
  TMemTable sqlqyComprasItems;       // the stored lines, the rows the save updates
  // The purchase's lines, one per row of lbItems (whose item text is the line id).
  QList<TOrdenDeCompraItem> Items;
  std::array<int, 4> Anchos{0, 0, 0, 0};

  // Reads the purchase and its lines; a failure is shown and leaves the list empty.
  void Cargar();
  // The selected line; nullptr without a selection.
  TOrdenDeCompraItem* ItemSeleccionado();

public slots:
  void lbItemsSelectionChange();
  void sbEditarProductoClick();
  void actGrabarExecute();
  void actCancelarExecute();
  // Escape and the title bar's close ask as the cancel button does.
  void reject() override;

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void FormCreate();
};
