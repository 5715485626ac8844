/*
 * Registers the stored-sale viewer by name, built only on request.
 */
#include "app/uventanas_verventa.h"

#include "backoffice/ui/uverventa.h"
#include "kit/uventanas.h"

void InstalarVentanasVerVenta() {
  InstalarFabricaVentana(QStringLiteral("TfrmVerVenta"), [](QWidget* Padre) { return new TfrmVerVenta(Padre); });
}
