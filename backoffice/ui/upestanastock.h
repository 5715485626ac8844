#pragma once
// The stock tab ("Stock") of the main window's right-hand tabs: the filter panel, the list of
// stock move documents, the entry of the chosen document's lines (the product search, the
// spreadsheet import, the room the sale screen's product list is lent to) and the lines. The main
// window fills the tables and answers the signals, as it does for the sales and purchases tabs.

#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TGrillaConPie;
struct TColumnaGrilla;

class TPestanaStock : public QWidget {
  Q_OBJECT
public:
  explicit TPestanaStock(QWidget* parent = nullptr);

  QGroupBox* gbFiltroMovStock = nullptr;
  QDateEdit* deMovStockDesde = nullptr;
  QDateEdit* deMovStockHasta = nullptr;
  QCheckBox* chkMovStockEstado = nullptr;
  QComboBox* cbMovStockEstado = nullptr;  // "Pendientes", "Aplicados"
  QCheckBox* chkMovStockTipo = nullptr;
  QComboBox* dblcbTiposMovStock = nullptr;  // the kinds: their name shown, their id as the item's data
  QLabel* lblBuscarMovStock = nullptr;
  QLineEdit* edtBuscarStock = nullptr;
  // "Mostrar" lists; its arrow opens the tab's menu (the window gives it the menu).
  QToolButton* btnMostrarMovStock = nullptr;
  QPushButton* btnMostrarVentasMore1 = nullptr;  // "…": opens and closes the filter's second row
  QWidget* pnlFiltroMasMovStock = nullptr;
  QScrollArea* sbFiltroMovStock = nullptr;  // holds gbFiltroMovStock: a narrow panel scrolls it sideways
  TGrillaConPie* dbgMovStock = nullptr;
  // The lines' entry: the product search with its quantity prefix, the spreadsheet import.
  QLineEdit* edtProductoMovStock = nullptr;
  QPushButton* bbtnImportarMovStockItems = nullptr;
  // Where the sale screen's product list sits while a line's product is searched; hidden otherwise.
  QWidget* pnlAccesoRapidoStock = nullptr;
  QVBoxLayout* CapaAccesoRapidoStock = nullptr;
  TGrillaConPie* dbgMovStockItems = nullptr;

  // The columns of the two grids, in order; "Cantidad" of the lines is the one editable column.
  static std::vector<TColumnaGrilla> ColumnasMovStock();
  static std::vector<TColumnaGrilla> ColumnasMovStockItems();

signals:
  // Enter, Escape, Up or Down in the product search (Qt key codes); the window swallows the key
  // when it says so.
  void TeclaEnProducto(int Tecla, bool& Consumida);

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};
