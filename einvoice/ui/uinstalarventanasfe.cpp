/*
 * Registers a factory under each e-invoicing window's class name, so that a window can be created
 * from its name and a parent; the review window registers itself through its own installer.
 */
#include "einvoice/ui/uinstalarventanasfe.h"

#include "einvoice/ui/uconvertirpspafv.h"
#include "einvoice/ui/uivacompras.h"
#include "einvoice/ui/uivaventas.h"
#include "einvoice/ui/urevisarfe.h"
#include "kit/uventanas.h"

void InstalarVentanasFE() {
  InstalarFabricaVentana(QStringLiteral("TfrmConvertirPSPaFV"), [](QWidget* Padre) { return new TfrmConvertirPSPaFV(Padre); });
  InstalarVentanaRevisarFE();
  InstalarFabricaVentana(QStringLiteral("TfrmIVAVentas"), [](QWidget* Padre) { return new TfrmIVAVentas(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmIVACompras"), [](QWidget* Padre) { return new TfrmIVACompras(Padre); });
}
