#pragma once
// TfrmConvertirPSPaFV ("Facturacion de pendientes"): the operator's window for the two kinds of
// pending electronic documents, the CAEA sales not yet informed to the tax authority and the
// pending sales ("PSP", "NCP") still to become electronic invoices. It lists them with their
// items and payments (einvoice/upendientesfe.h), shows how many sales are authorised by CAE,
// informed CAEA and uninformed CAEA, and informs or converts one or all of them through
// InformarCAEAVenta and ConvertirPSPaFactura (einvoice/uconvertirpsp.h). The "Registro" tab shows
// today's report log. The main window opens it from the "TfrmConvertirPSPaFV" factory.

#include "einvoice/upendientesfe.h"
#include "kit/uformbase.h"
#include "platform/sqlbd.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QModelIndex;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStyleOptionViewItem;
class QTabWidget;
class QWidget;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;

class TfrmConvertirPSPaFV : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmConvertirPSPaFV(QWidget* parent = nullptr);
  ~TfrmConvertirPSPaFV() override;

  // --- Data ---
  TQuerySQL sqlqyVentas, sqlqyVentasItems, sqlqyDetallePagos;
  // The column lists of Ventas and VentasItems, read at creation.
  QStringList ColumnasVentas, ColumnasVentasItems;
  // The text of the last failed informing.
  QString MensajeError;
  // The list column the search text looks in.
  QString ColumnaBusqueda = QStringLiteral("sRazonSocial");
  int CantidadCAE = 0, CantidadCAEAInformado = 0, CantidadCAEASinInformar = 0, CantidadTotal = 0;

  // --- Controls ---
  TMostrovaLiteFormHeader* Header = nullptr;
  QTabWidget* pcPestanias = nullptr;
  QWidget *tsInformar = nullptr, *tsRegistro = nullptr;
  TGrillaConPie* dbgVentas = nullptr;
  QLabel *lblPorcentajeCAE = nullptr, *lblPorcentajeCAEA = nullptr, *lblPorcentajeCAEASinInformar = nullptr,
         *lblTotalVentas = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget *tsDetalleVenta = nullptr, *tsDetallePagos = nullptr;
  TGrillaConPie *dbgVentasItems = nullptr, *dbgDetallePagos = nullptr;
  QGroupBox* gbFiltroVentas = nullptr;
  QDateEdit *deVentasDesde = nullptr, *deVentasHasta = nullptr;
  QLabel* lblGuion = nullptr;  // the "-" between the two dates
  QPushButton *btnMostrarVentas = nullptr, *btnConvertirPSPaFV = nullptr, *btnConvertirTodoPSPaFV = nullptr;
  QCheckBox *chkFiltroDeFecha = nullptr, *chkSoloEstePV = nullptr, *chkPreguntarCliente = nullptr;
  QComboBox* cbVentasPendientes = nullptr;
  TMostrovaLiteMaterialEdit* edtBuscarVenta = nullptr;
  QPlainTextEdit* mRegistro = nullptr;
  QPushButton* btnRecargarRegistro = nullptr;
  QProgressBar* pgInformar = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction *Action1 = nullptr, *Action2 = nullptr;

  // The kind the combo shows.
  TPendientesFE Pendientes() const;
  // Whether Ventas has the CAEA columns.
  bool ConCAEA() const;
  // True when the current row is a pending CAEA sale with earlier uninformed CAEA sales (then
  // logged), on an electronic-invoice point of sale.
  bool ExisteCAEASinInformar();
  // Converts (PSP, NCP) or informs the current row; false with MensajeError when informing failed.
  // Raises what the conversion or the informing raises.
  bool ProcesarVentaPendiente();

public slots:
  void FormShow();
  void btnMostrarVentasClick();
  void btnConvertirPSPaFVClick();
  void btnConvertirTodoPSPaFVClick();
  void cbVentasPendientesChange();
  void chkPreguntarClienteChange();
  void dssqlqyVentasDataChange();
  void dbgVentasTitleClick(int Columna);
  void edtBuscarVentaChange();
  void tsRegistroShow();
  void btnRecargarRegistroClick();
  void pgInformarRedraw();
  void btnCancelarClick();
  void Action1Execute();
  void Action2Execute();
  void btnAnularClick();

public:
  // Row drawing of the three grids: the list's pending and voided rows, and the selected row of
  // each in the theme's selection colour.
  void dbgVentasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void dbgVentasItemsPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void dbgDetallePagosPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void FormCreate();
  TFiltroPendientesFE Filtro() const;
  void MostrarContadores(const TFiltroPendientesFE& Filtro);
  void AsignarGrillaVentas();
  // The list's current row follows the grid's.
  void SeguirFilaActual();
  void HabilitarFiltro(bool Habilitado);
  void MostrarError(const QString& Texto);
  QString CampoActual(const char* Campo);
  bool m_mostrado = false;
};
