/*
 * Registers the devices window by name, built anew at each request.
 */
#include "app/uventanas_dispositivos.h"

#include "kit/uventanas.h"
#include "settings/ui/udispositivos.h"

void InstalarVentanasDispositivos() {
  InstalarFabricaVentana(QStringLiteral("TfrmDispositivos"), [](QWidget* Padre) { return new TfrmDispositivos(Padre); });
}
