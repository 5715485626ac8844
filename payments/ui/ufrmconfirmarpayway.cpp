#include "payments/ui/ufrmconfirmarpayway.h"

#include "payments/payway/uconfirmarpayway.h"
#include "payments/ui/uventanaspagos.h"

TfrmConfirmarPayway::TfrmConfirmarPayway(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionPayway>(), parent) {}

void TfrmConfirmarPayway::PagoCreado(const TCreacionPago& Creacion) {
  // The payment reports no intent: the window waits as it is, with the progress bar hidden.
  TfrmConfirmarPago::PagoCreado(Creacion);
  // The customer now pays on the terminal.
  CustomerDisplay(1);
  PedirCustomerDisplay(QString());
}

TConfirmarPagoThread* TfrmConfirmarPayway::CrearHilo() { return new TConfirmarPaywayThread(*this); }

TConfirmarPaywayThread::TConfirmarPaywayThread(TfrmConfirmarPayway& Ventana) : TConfirmarPagoThread(Ventana) {}

void InstalarVentanaPayway() {
  RegistrarVentanaPago(TVentanaProveedor::Payway, [](QWidget* Padre) { return new TfrmConfirmarPayway(Padre); });
}
