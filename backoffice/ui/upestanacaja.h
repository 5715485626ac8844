#pragma once
// The cash tab ("Caja") of the main window's right-hand tabs: the filter panel (the two operator
// filters beside the dates), the boxes of this point of sale, the chosen box's movements with the
// balance line, and the banknote count of the chosen movement, a small panel floating over the
// bottom-right corner of the tab. The main window fills the tables and answers the signals, as it
// does for the other back-office tabs.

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
class TGrillaConPie;
struct TColumnaGrilla;

class TPestanaCaja : public QWidget {
  Q_OBJECT
public:
  explicit TPestanaCaja(QWidget* parent = nullptr);

  QGroupBox* gbFiltroCajas = nullptr;
  QDateEdit* deCajasDesde = nullptr;
  QDateEdit* deCajasHasta = nullptr;
  QCheckBox* chkCajasOperadorApertura = nullptr;
  QComboBox* cbCajasOperadorApertura = nullptr;
  QCheckBox* chkCajasOperadorCierre = nullptr;
  QComboBox* cbCajasOperadorCierre = nullptr;
  QLabel* lblBuscarCaja = nullptr;
  QLineEdit* edtBuscarCaja = nullptr;
  // "Mostrar" lists; its arrow opens the tab's menu (the window gives it the menu).
  QToolButton* btnMostrarCajas = nullptr;
  QPushButton* btnMostrarVentasMore2 = nullptr;  // "…": opens and closes the operator filters' row
  QWidget* pnlFiltroMasCajas = nullptr;
  QScrollArea* sbFiltroCajas = nullptr;
  TGrillaConPie* dbgCajas = nullptr;
  TGrillaConPie* dbgMovCaja = nullptr;
  QLabel* lblSaldoCaja = nullptr;
  // The banknote count of the chosen movement; hidden until a movement with banknote rows is chosen.
  QWidget* pnlBilletesXMovimiento = nullptr;
  TGrillaConPie* dbgBilletesXMovCaja = nullptr;
  QLabel* lblTotalBilletes = nullptr;
  QPushButton* bBtnCerrarBilletes = nullptr;

  static std::vector<TColumnaGrilla> ColumnasCajas();
  static std::vector<TColumnaGrilla> ColumnasMovCaja();
  // "Cantidad" is the one editable column.
  static std::vector<TColumnaGrilla> ColumnasBilletes();

  // The banknote panel in the bottom-right corner of the tab, 6 pixels from the right edge and 4
  // from the bottom, above the grids.
  void UbicarPanelBilletes();
  // The total line's caption and its background: green when it matches the movement, else yellow.
  void MostrarTotalBilletes(const QString& Texto, const QColor& Fondo);

protected:
  void resizeEvent(QResizeEvent* Evento) override;
};
