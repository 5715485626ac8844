#pragma once
// The purchases tab ("Compras") of the main window's right-hand tabs: the filter panel, the list
// and its two detail pages (the purchase's items and its payments). The main window fills the
// tables and answers the signals, as it does for the sales tab.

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
class QTabWidget;
class TGrillaConPie;
struct TColumnaGrilla;

class TPestanaCompras : public QWidget {
  Q_OBJECT
public:
  explicit TPestanaCompras(QWidget* parent = nullptr);

  QGroupBox* gbFiltroCompras = nullptr;
  QDateEdit* deComprasDesde = nullptr;
  QDateEdit* deComprasHasta = nullptr;
  QCheckBox* chkComprasEstado = nullptr;
  QComboBox* cbComprasEstado = nullptr;  // "Anuladas", "No Anuladas"
  QCheckBox* chkComprasCondicion = nullptr;
  QComboBox* cbComprasCondicion = nullptr;  // "Contado", "Credito"
  QLabel* lblBuscarCompra = nullptr;
  QLineEdit* edtBuscarCompra = nullptr;
  QPushButton* btnMostrarCompras = nullptr;
  QPushButton* btnMostrarVentasMore3 = nullptr;  // "…": opens and closes the filter's second row
  TGrillaConPie* dbgCompras = nullptr;
  QTabWidget* pcDetalleCompra = nullptr;  // "Detalle" and "Pagos"
  QWidget* tsDetalleCompra = nullptr;
  QWidget* tsDetallePagosCompra = nullptr;
  TGrillaConPie* dbgComprasItems = nullptr;
  TGrillaConPie* dbgDetallePagosCompras = nullptr;
  // The filter's second row (state, condition): shown while the panel is tall enough for it.
  QWidget* pnlFiltroMasCompras = nullptr;
  QScrollArea* sbFiltroCompras = nullptr;  // holds gbFiltroCompras: a narrow panel scrolls it sideways

  // The columns of the three grids, in order.
  static std::vector<TColumnaGrilla> ColumnasCompras();
  static std::vector<TColumnaGrilla> ColumnasComprasItems();
  static std::vector<TColumnaGrilla> ColumnasDetallePagosCompras();
};
