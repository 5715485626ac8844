#include "orders/ui/uinstalarventanaspedidos.h"

#include "kit/uventanas.h"
#include "orders/ui/ucambiodemesa.h"

void InstalarVentanasPedidos() {
  DeclararGanchosVerDelivery();
  InstalarFabricaVentana(QStringLiteral("TfrmCambioDeMesa"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmCambioDeMesa(Padre); });
}
