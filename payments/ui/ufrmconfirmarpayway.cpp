#include "payments/ui/ufrmconfirmarpayway.h"

#include "payments/payway/uconfirmarpayway.h"
#include "payments/ui/uventanaspagos.h"

TfrmConfirmarPayway::TfrmConfirmarPayway(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionPayway>(), parent) {}

TConfirmarPagoThread* TfrmConfirmarPayway::CrearHilo() { return new TConfirmarPaywayThread(*this); }

TConfirmarPaywayThread::TConfirmarPaywayThread(TfrmConfirmarPayway& Ventana) : TConfirmarPagoThread(Ventana) {}

void InstalarVentanaPayway() {
  RegistrarVentanaPago(TVentanaProveedor::Payway, [](QWidget* Padre) { return new TfrmConfirmarPayway(Padre); });
}
