#pragma once
// The sales tab ("Ventas") of the main window's right-hand tabs: the filter panel, the list and
// its two detail pages. The main window fills the tables and answers the signals.

#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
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
class TDataSet;
class TGrillaConPie;
struct TColumnaGrilla;

class TPestanaVentas : public QWidget {
  Q_OBJECT
public:
  explicit TPestanaVentas(QWidget* parent = nullptr);

  QGroupBox* gbFiltroVentas = nullptr;
  QDateEdit* deVentasDesde = nullptr;
  QDateEdit* deVentasHasta = nullptr;
  QCheckBox* chkVentasEstado = nullptr;
  QComboBox* cbVentasEstado = nullptr;
  QCheckBox* chkVentasCondicion = nullptr;
  QComboBox* cbVentasCondicion = nullptr;
  QCheckBox* chkSoloEstePV = nullptr;
  QLabel* lblBuscarVenta = nullptr;
  QLineEdit* edtBuscarVenta = nullptr;
  QPushButton* btnMostrarVentas = nullptr;
  QPushButton* btnMostrarVentasMore = nullptr;
  TGrillaConPie* dbgVentas = nullptr;
  QTabWidget* pcDetalleVenta = nullptr;  // "Detalle" and "Pagos"
  QWidget* tsDetalleVenta = nullptr;
  QWidget* tsDetallePagos = nullptr;
  TGrillaConPie* dbgVentasItems = nullptr;
  TGrillaConPie* dbgDetallePagos = nullptr;
  // The filter's second row (state, condition, point of sale): shown while the panel is tall
  // enough to hold it.
  QWidget* pnlFiltroMas = nullptr;
  QScrollArea* sbFiltroVentas = nullptr;  // holds gbFiltroVentas: a narrow panel scrolls it sideways

  // The columns of the three grids, in order; the first of the list is the colour column.
  static std::vector<TColumnaGrilla> ColumnasVentas();
  static std::vector<TColumnaGrilla> ColumnasVentasItems();
  static std::vector<TColumnaGrilla> ColumnasDetallePagos();
};

// The filter panels' heights: collapsed and open.
inline constexpr int kAltoFiltroCerrado = 40;
inline constexpr int kAltoFiltroAbierto = 95;
// Toggles a filter panel between its two heights: a panel at any height but the collapsed one
// collapses, the collapsed one opens. Every back-office tab's "more" button uses it.
void AlternarAlturaFiltro(QWidget* Panel);

// A grid's new dataset with the same columns hidden as before (by field): what the screen's
// adaptation hid stays hidden over every reload.
void AsignarDatosConservandoOcultas(TGrillaConPie* Grilla, TDataSet* Datos, std::vector<TColumnaGrilla> Columnas);

// A grid's cells prepared by a handler before they are drawn: the row's colours and font, and a
// cell that keeps its own background on the selected row (the handler clears its selected state).
class TDelegadoPrepareCanvas : public QStyledItemDelegate {
public:
  using TPreparar = std::function<void(const QModelIndex& Indice, QStyleOptionViewItem& Opcion)>;
  TDelegadoPrepareCanvas(QObject* Padre, TPreparar Preparar)
      : QStyledItemDelegate(Padre), preparar_(std::move(Preparar)) {}

protected:
  void initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const override;

private:
  TPreparar preparar_;
};
