/*
 * Registers a factory under a window name, so the assistant can be opened by that name alone.
 */
#include "scales/ui/uinstalar_asistente_balanzas.h"

#include "kit/uventanas.h"
#include "scales/ui/uWizBalanzas.h"

void InstalarAsistenteBalanzas() {
  InstalarFabricaVentana(QStringLiteral("TfrmWizBalanzas"), [](QWidget* Padre) { return new TfrmWizBalanzas(Padre); });
}
