#include "einvoice/ui/uinstalarventanasfe.h"

#include "einvoice/ui/uconvertirpspafv.h"
#include "einvoice/ui/urevisarfe.h"
#include "kit/uventanas.h"

void InstalarVentanasFE() {
  InstalarFabricaVentana(QStringLiteral("TfrmConvertirPSPaFV"), [](QWidget* Padre) { return new TfrmConvertirPSPaFV(Padre); });
  InstalarVentanaRevisarFE();
}
