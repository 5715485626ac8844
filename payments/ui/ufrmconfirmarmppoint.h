#pragma once
// The Mercado Pago Point wait window and its worker: a payment intent sent to the older Point card
// terminal (mpDevice_Name), then the payment searched by its reference until it is approved. The
// window is the shared wait window (payments/ui/uconfirmarpago.h) without the connection panel and
// with its own cancel and worker:
//   - Cancel, Esc and the footer's Cancelar remove the intent waiting on the terminal (when a token
//     exists) and close with Cancel; the close button does not (the next payment's worker clears
//     the terminal before it sends its intent).
//   - F10 stops the worker, draws a new reference and starts a new worker.
//   - The reference is never empty: an empty one becomes a new GUID when the window shows, since
//     a search by an empty reference could find another payment of the account.
//   - An approved payment is accepted when its amount lies within 1 of what was asked; otherwise
//     the window warns and stays open.
//
// On OK, IdPago is Mercado Pago's payment id and EstadoPago "approved". Main thread only; the
// worker reaches the window only through synchronised calls.

#include "payments/mercadopago/uconfirmacionmercadopago.h"
#include "payments/ui/uconfirmarpago.h"

// The confirmation's side of the client, for the shared window: configured with a client id and
// secret or a stored token; its cancel removes the terminal's waiting intent and never refuses.
class TConfirmacionMercadoPagoPoint : public TConfirmacionMercadoPago {
public:
  QString Nombre() const override { return QStringLiteral("MP Point"); }
  // Removes the intent waiting on mpDevice_Name when a token is stored; always true.
  bool CancelarPago(const QString& IdPago) override;
  QString TituloEspera() const override;
};

class TfrmConfirmarMPPoint : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarMPPoint(QWidget* parent = nullptr);
  ~TfrmConfirmarMPPoint() override;

  // The intent's id, or the refused intent's answer text.
  QString UltimoError;

  // --- The cashier's commands ---
  void actCancelarExecute() override;
  void lblEmpresaClick();

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void MostrarEstadoMPPoint(const QString& Texto);
  // The intent's answer: a positive id waits for the card, anything else is the refusal.
  // Referencia is the reference as the intent carries it (the search uses it).
  void EnviarPagoFinish(const QString& IdIntento, const QString& Referencia);
  // One search's result: approved within the tolerance closes with OK; approved off it warns;
  // any other status is shown.
  void BuscarPagoFinish(const QString& Estado, double Importe, const QString& IdPagoMP);

  // Whether an approved amount answers for the requested one (within 1).
  static bool ImporteAceptado(double Aprobado, double Solicitado);
  // Whether an intent's answer is an intent id (a positive number).
  static bool IntentoAceptado(const QString& IdIntento);

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  TConfirmarPagoThread* CrearHilo() override;
};

// The worker of one Point attempt: the token (a new one handed to the main thread to store), the
// terminal cleared, the intent sent, then the payment searched until it is approved or the window
// stops it. It frees itself.
class TConfirmarMPPointThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarMPPointThread(TfrmConfirmarMPPoint& Ventana);

protected:
  void Procesar() override;

private:
  bool SincronizarPoint(const char* Nombre, const std::function<void(TfrmConfirmarMPPoint&)>& f);

  double m_importe = 0;
  QString m_referencia;
  QString m_dispositivo;
};

// Registers the Mercado Pago Point window among the payment windows the checkout opens.
void InstalarVentanaMPPoint();
