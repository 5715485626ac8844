/*
 * Registers a lambda under the dialog's class name; each call builds a new one on Padre.
 */
#include "orders/ui/uinstalarventanaspedidos.h"

#include "kit/uventanas.h"
#include "orders/ui/ucambiodemesa.h"

void InstalarVentanasPedidos() {
  InstalarFabricaVentana(QStringLiteral("TfrmCambioDeMesa"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmCambioDeMesa(Padre); });
}
