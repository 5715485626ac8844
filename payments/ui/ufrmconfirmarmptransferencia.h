#pragma once
// The Mercado Pago transfer wait window and its worker. A transfer carries no reference the point
// of sale chose, so the worker searches the account's transfers of the last three minutes whose
// amount lies within ten per cent of the amount due and which no saved sale has used, and the
// window lists them, one panel each; the cashier confirms the one the customer sent. The window is
// the shared wait window (payments/ui/uconfirmarpago.h) with its own controls and worker:
//   - sbOpciones takes the animation's place; the list is built once and the search then stops.
//   - "Confirmar" (the footer's Guardar) confirms by hand with a typed operation code: shown 20 s
//     after the window opened when PermitirPagoManualMP is on. A cancelled code input returns to
//     the window; an empty code gives "MANUAL".
//   - Cancel, Esc and the close button close with Cancel; nothing was asked of Mercado Pago.
//
// On OK, IdPago (and IdTransaccion) is the chosen transfer's reference or the typed code, and
// Resultado.MontoAcreditado with ImporteRecibido the transfer's amount. The payment window frees
// the window after reading them. Main thread only; the worker reaches the window only through
// synchronised calls.

#include "payments/mercadopago/uconfirmacionmercadopago.h"
#include "payments/ui/uconfirmarpago.h"

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class tMercadoPago;

// The confirmation's side of the client for the shared window: configured with a client id and
// secret or a stored token. Nothing is created at Mercado Pago, so nothing is cancelled there.
class TConfirmacionMercadoPagoTransferencia : public TConfirmacionMercadoPago {
public:
  QString Nombre() const override { return QStringLiteral("MP Transferencia"); }
  bool CancelarPago(const QString& IdPago) override;
  QString TituloEspera() const override;
  QString TextoInicializando() const override;
};

// One candidate transfer: who sent it, its amount and the button that confirms it.
class TConfirmarMPPanel : public QFrame {
  Q_OBJECT
public:
  explicit TConfirmarMPPanel(QWidget* parent = nullptr);

  QString Referencia() const { return m_referencia; }
  void SetReferencia(const QString& Valor);
  double Monto() const { return m_monto; }
  void SetMonto(double Valor);

  QString IdOperacion;  // the transfer's external_reference
  // Raised by the button, when assigned.
  std::function<void(TConfirmarMPPanel& Sender)> OnConfirmar;

  QLabel* lblReferencia = nullptr;
  QLabel* lblMonto = nullptr;
  QPushButton* btnConfirmar = nullptr;

private:
  QString m_referencia;
  double m_monto = 0;
  bool m_montoPuesto = false;
};

class TfrmConfirmarMPTransferencia : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarMPTransferencia(QWidget* parent = nullptr);
  ~TfrmConfirmarMPTransferencia() override;

  // --- Controls (besides the shared window's) ---
  QScrollArea* sbOpciones = nullptr;
  QLabel* lblEmpresa = nullptr;
  QAction* actGrabar = nullptr;  // "Ok", F10: no command of its own
  QTimer* TimerConfirmarManual = nullptr;

  QString NombreEmpresa;  // the account's brand name

  // The candidates listed, in order.
  QList<TConfirmarMPPanel*> Opciones() const;

  // --- The cashier's commands ---
  void actCancelarExecute() override;
  void TimerConfirmarManualTimer();
  void ConfirmarManual();
  void ConfirmarOpcion(TConfirmarMPPanel& Panel);
  void lblEmpresaClick();

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void ObtenerTokenFinish();
  void ObtenerEmpresaFinish(const QString& Nombre);
  // Lists the search's candidates; how many were listed.
  int MostrarOpciones(const QString& Respuesta);

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  QWidget* m_contenidoOpciones = nullptr;
  QVBoxLayout* m_listaOpciones = nullptr;
  bool m_primeraVez = true;
};

// The worker of one transfer wait: the stored token, the account's name, then the search every
// 250 ms until candidates are found or the window stops it. It frees itself.
class TConfirmarMPTransferenciaThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarMPTransferenciaThread(TfrmConfirmarMPTransferencia& Ventana);

protected:
  void Procesar() override;

private:
  bool SincronizarMP(const char* Nombre, const std::function<void(TfrmConfirmarMPTransferencia&)>& f);
  bool ObtenerToken(tMercadoPago& Cliente);
  void ObtenerEmpresa();
  void RecibirPago(tMercadoPago& Cliente);

  double m_importe = 0;
};

// Registers the Mercado Pago transfer window among the payment windows the checkout opens.
void InstalarVentanaMPTransferencia();
