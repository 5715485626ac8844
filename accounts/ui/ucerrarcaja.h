#pragma once
// TfrmCerrarCaja: the cash-box closing window. It shows what TCierreCaja (accounts/ucierrecaja.h)
// computes and forwards its commands: the cash tab with the totals by medium, the movements and
// the bill count, the stock-control tab, the reports tab and the delivery tab. The main window
// creates it from the "TfrmCerrarCaja" factory, sets "idCaja", themes it and runs it; OK (1)
// means the box was closed, Cancel (2) that nothing was written.

#include "accounts/ucierrecaja.h"
#include "kit/uformbase.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class TGrillaConPie;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TfrmOnboarding;

// A label that reports a click (the medium panels' caption and amount labels).
class TEtiquetaClic : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;
signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* Evento) override;
};

class TfrmCerrarCaja : public TfrmBase {
  Q_OBJECT
  Q_PROPERTY(QString idCaja READ IdCaja WRITE SetIdCaja)
public:
  explicit TfrmCerrarCaja(QWidget* parent = nullptr);
  ~TfrmCerrarCaja() override;

  QString IdCaja() const { return Cierre.idCaja; }
  void SetIdCaja(const QString& Id) { Cierre.idCaja = Id; }

  TCierreCaja Cierre;

  // --- Commands ---
  QAction *actGrabar = nullptr, *actCancelar = nullptr, *actMostrarCaja = nullptr, *actMostrarStock = nullptr,
          *actMostrarInforme = nullptr, *actMostrarDelivery = nullptr, *actNuevoMovCaja = nullptr,
          *actImprimir = nullptr, *ActVerHistorial = nullptr;

  // --- Controls ---
  TMostrovaLiteFormHeader* Header = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QToolButton *btnHelp = nullptr, *sbAgregarFamilia = nullptr;
  QPushButton *btnCaja = nullptr, *btnStock = nullptr, *btnInformes = nullptr, *btnDelivery = nullptr;
  QWidget *pnlCaja = nullptr, *pnlStock = nullptr, *pnlInformes = nullptr, *pnlDelivery = nullptr;
  QLabel *lblOperador = nullptr, *lblPuntoDeVenta = nullptr, *lblFechaApertura = nullptr, *lblAvisoCAEA = nullptr;
  QCheckBox *chkCierreZ = nullptr, *chkImprimirInformeFinancieroPorFamilias = nullptr;
  // Totals: panel, caption and amount by the form's names.
  QFrame *PnlTotales = nullptr, *pnlTotal = nullptr, *pnlSaldoInicial = nullptr, *pnlEfectivo = nullptr,
         *pnlACredito = nullptr, *pnlCobranza = nullptr, *pnlCobranza1 = nullptr, *pnlTarjetas = nullptr,
         *pnlTransferencias = nullptr, *pnlCheques = nullptr, *pnlGiftCards = nullptr, *pnlMercadoPago = nullptr,
         *pnlCashOutMP = nullptr, *pnlSuperPos = nullptr, *pnlPayway = nullptr, *pnlUnicobros = nullptr,
         *pnlQRBind = nullptr, *pnlClover = nullptr, *pnlPosnet = nullptr, *pnlMovCajaTitulo = nullptr,
         *pnlMovCaja = nullptr;
  QFrame* pnlPagar[5] = {};
  QLabel* lblTotalPagar[5] = {};
  QLabel* lblPagar[5] = {};
  QLabel *lblSaldoInicial = nullptr, *lblVentas = nullptr, *lblEfectivo = nullptr, *lblTotalCashOutMP = nullptr,
         *lblCobranzas = nullptr, *lblCobranzas1 = nullptr, *lblTarjeta = nullptr, *lblPosnet = nullptr,
         *lblClover = nullptr, *lblMercadoPago = nullptr, *lblQRBind = nullptr, *lblSuperPos = nullptr,
         *lblCredito = nullptr, *lblSaldoCaja = nullptr, *lblMovCaja = nullptr, *lblGiftCards = nullptr,
         *lblTransferencia = nullptr, *lblCheque = nullptr, *lblUnicobros = nullptr, *lblPayway = nullptr;
  QScrollArea* sbMovCaja = nullptr;
  QVBoxLayout* MovCajaFilas = nullptr;
  // Bill count.
  QFrame* pnlBilletesXMovimiento = nullptr;
  QTableWidget* dbgBilletesXMovCaja = nullptr;
  QLineEdit* edtTotalBilletes = nullptr;
  QLabel* lblFaltante = nullptr;
  QFrame* pnlNumerico = nullptr;
  // Stock tab.
  QRadioButton *rbProductosFavoritos = nullptr, *rbFavoritas = nullptr, *rbFamilas = nullptr;
  QComboBox* cbFamilias = nullptr;
  QPushButton *bbtnActualizar = nullptr, *btnImprimir = nullptr;
  QLineEdit* edtBuscar = nullptr;
  TGrillaConPie* dbgProductos = nullptr;
  // Reports tab.
  QComboBox* cbInforme = nullptr;
  QPushButton *bbtnMostrarInforme = nullptr, *btnImprimirInforme = nullptr;
  TGrillaConPie* dbgProductos1 = nullptr;
  // Delivery tab.
  TGrillaConPie *dbgDelivery = nullptr, *dbgDelivery1 = nullptr;
  QPushButton *bbtnMostrarDelivery = nullptr, *btnImprimirDelivery = nullptr;

  QPointer<TfrmOnboarding> VentanaGuia;

  // --- Handlers ---
  // The closing from any tab; once the box is closed the window keeps the closing's summary in
  // its property "ResumenCierre" for the main window to show.
  void actGrabarExecute();
  QString ResumenCierre() const;
  void actCancelarExecute();
  void actMostrarCajaExecute();
  void actMostrarStockExecute();
  void actMostrarInformeExecute();
  void actMostrarDeliveryExecute();
  void actNuevoMovCajaExecute();
  // Reloads and shows every total; a failure is shown and leaves OK as it was.
  bool ActualizarTotales();
  void MostrarTotales();
  void CreoTipoMovCaja(const QString& Tipo, double Saldo);
  void AbrirDetalle(int Tipo);
  void btnHelpClick();
  // The steps of the tour for the controls' current visibility (their texts).
  QStringList PasosGuia() const;
  void AfterShow();
  void bbtnActualizarClick();
  void edtBuscarChange();
  void ActVerHistorialExecute();
  void bbtnMostrarInformeClick();
  void btnImprimirInformeClick();
  void bbtnMostrarDeliveryClick();
  void MostrarDetalleDelivery();
  // A key of the on-screen keypad, queued to the focused control as a press and a release.
  void PulsarTecla(int Tecla, const QString& Texto);

protected:
  void showEvent(QShowEvent* Evento) override;
  void done(int Resultado) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void ConstruirCaja();
  void ConstruirStock();
  void ConstruirInformes();
  void ConstruirDelivery();
  QFrame* PanelTotal(const QString& Panel, const QString& Caption, QLabel*& Importe, QLabel** Titulo = nullptr,
                     bool ConBoton = false);
  void MostrarTab(QPushButton* Boton, QWidget* Panel);
  void CargarGrillaBilletes();
  void MostrarFaltante();
  void ColorearSeleccion(QWidget* Grilla);
  bool m_mostrada = false;
  bool m_cargandoGrilla = false;
};
