#pragma once
// The sales tab ("Ventas") of the main window's right-hand tabs: the filter panel, the list and
// its two detail pages. The main window fills the tables and answers the signals.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGrillaConPie;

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
  TGrillaConPie* dbgVentasItems = nullptr;
  TGrillaConPie* dbgDetallePagos = nullptr;
};
