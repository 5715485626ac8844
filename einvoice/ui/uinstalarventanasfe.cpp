#include "einvoice/ui/uinstalarventanasfe.h"

#include "einvoice/ui/uivacompras.h"
#include "einvoice/ui/uivaventas.h"
#include "kit/uventanas.h"

void InstalarVentanasFE() {
  InstalarFabricaVentana(QStringLiteral("TfrmIVAVentas"), [](QWidget* Padre) { return new TfrmIVAVentas(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmIVACompras"), [](QWidget* Padre) { return new TfrmIVACompras(Padre); });
}
