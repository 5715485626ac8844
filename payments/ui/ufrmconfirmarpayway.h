#pragma once
// The Payway terminal payment's wait window and its worker: the shared wait (uconfirmarpago.h)
// over the Payway provider (payments/payway/uconfirmarpayway.h). The window shows the amount, the
// "TAP_TO_PAY" animation and the connection indicator; what differs from the shared wait is in the
// provider, but for the customer display: once the payment waits on the terminal, the display is
// put in its paying mode (1), as for the other terminals that wait for the customer.

#include "payments/ui/uconfirmarpago.h"

class TfrmConfirmarPayway : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarPayway(QWidget* parent = nullptr);

  void PagoCreado(const TCreacionPago& Creacion) override;

protected:
  TConfirmarPagoThread* CrearHilo() override;
};

// One attempt of a Payway payment: token, the terminal's pending payments cleared, the payment
// put on the terminal, its state polled and verified once more before the window closes with OK.
class TConfirmarPaywayThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarPaywayThread(TfrmConfirmarPayway& Ventana);
};

// Registers the Payway window with the payment providers' windows (uventanaspagos.h), so the
// payment window offers "Payway (Tarjeta)" and "Payway (QR)" while Payway is configured.
void InstalarVentanaPayway();
