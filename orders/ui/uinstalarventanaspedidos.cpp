#include "orders/ui/uinstalarventanaspedidos.h"

#include "kit/uventanas.h"
#include "orders/ui/ucambiodemesa.h"
#include "orders/ui/umodalmesas.h"

void InstalarVentanasPedidos() {
  InstalarEjecutorModalMesas([](QDialog& Ventana) { return EjecutarModal(Ventana); });
  InstalarFabricaVentana(QStringLiteral("TfrmCambioDeMesa"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmCambioDeMesa(Padre); });
}
