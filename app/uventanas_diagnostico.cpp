/*
 * Registers the diagnostics window by name; the parent passed in owns it.
 */
#include "app/uventanas_diagnostico.h"

#include "app/udiagnostico.h"
#include "kit/uventanas.h"

void InstalarVentanasDiagnostico() {
  InstalarFabricaVentana(QStringLiteral("TfrmDiagnostico"), [](QWidget* Padre) { return new TfrmDiagnostico(Padre); });
}
