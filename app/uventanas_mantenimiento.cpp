/*
 * Registers both maintenance windows by name; each factory looks up the main window when it runs,
 * not at installation, so Referencia is null if none exists at that moment.
 */
#include "app/uventanas_mantenimiento.h"

#include "app/umain.h"
#include "kit/uventanas.h"
#include "settings/ui/uborrardatos.h"
#include "settings/ui/usincronismo.h"

void InstalarVentanasMantenimiento() {
  InstalarFabricaVentana(QStringLiteral("TfrmBorrarDatos"), [](QWidget* Padre) {
    auto* v = new TfrmBorrarDatos(Padre);
    v->Referencia = VentanaPrincipalActual();
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmSincronismo"), [](QWidget* Padre) {
    auto* v = new TfrmSincronismo(Padre);
    v->Referencia = VentanaPrincipalActual();
    return v;
  });
}
