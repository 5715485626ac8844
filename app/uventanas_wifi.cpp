/*
 * Registers the Wi-Fi window by name, built only on request.
 */
#include "app/uventanas_wifi.h"

#include "kit/uventanas.h"
#include "settings/ui/uconnectwifi.h"

void InstalarVentanasWifi() {
  InstalarFabricaVentana(QStringLiteral("Tfrmconnectwifi"), [](QWidget* Padre) { return new Tfrmconnectwifi(Padre); });
}
