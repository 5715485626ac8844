#pragma once
// TfrmExtractoCuenta: one customer's current account, from the local database or the cloud, with
// its payments, collections, annulments and assignments (accounts/ucuentacorriente.h,
// accounts/uasignarsaldo.h), the receipts, the statement report and its export. The opener sets
// Clientes on the customer's row before showing it.

#include "kit/uformbase.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TfrmAviso;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

class TfrmExtractoCuenta : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmExtractoCuenta(QWidget* parent = nullptr);
  ~TfrmExtractoCuenta() override;

  // The opener's customers dataset on the customer's row. Its row is read once, when the window
  // shows: the main window's table may be refreshed or moved while the statement is open.
  TDataSet* Clientes = nullptr;

  TQuerySQL sqlqyVentas;
  TMemTable sqlqyVentas1;
  bool bOnlineCargado = false;
  // The file the export writes to (tests set it; empty asks with the save dialog).
  QString ArchivoExportacion;

  QLabel* Header = nullptr;
  QComboBox* cbMostrar = nullptr;
  QCheckBox* chkMostrarMovimientosSaldoCero = nullptr;
  QCheckBox* chkMostrarVentasContado = nullptr;
  QLabel *lblClienteRazonSocial, *lblLimite, *lblSaldo, *lblAviso;
  QPushButton *btbtnPagar, *btbtnCargarSaldo, *btbtnAnularPago, *btbtnAsignarSaldo, *btbtnVerDetalle, *bbtnExportar,
      *btnImprimir;
  TGrillaConPie* dbgVentas = nullptr;
  QAction *actGrabar, *actCancelar;
  TMostrovaLiteFormFooter* Footer = nullptr;

  QString IdCliente() const;
  QString RazonSocial() const;

  void MostrarExtracto();
  // The buttons of the grid's current row (the row kinds' rules).
  void ActualizarBotones();

public slots:
  void cbMostrarChange();
  void btbtnPagarClick();
  void btbtnCargarSaldoClick();
  void btbtnAnularPagoClick();
  void btbtnAsignarSaldoClick();
  void btbtnVerDetalleClick();
  void bbtnExportarClick();
  void btnImprimirClick();
  void actGrabarExecute();
  void actCancelarExecute();

protected:
  void showEvent(QShowEvent* Evento) override;

private:
  void MostrarEtiquetas();
  void MoverAFila(int Fila);
  void LeerCliente();
  TfrmAviso* m_aviso = nullptr;
  bool m_clienteLeido = false;
  QString m_id, m_codigo, m_razon, m_credito;
  TMemTable m_movCajaPropia;
};
