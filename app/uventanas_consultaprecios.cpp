// The price check opens over the main window's in-memory products, so that it answers with the
// prices the sale screen would charge and leaves its search where the operator can see it.
#include "app/uventanas_consultaprecios.h"

#include "app/umain.h"
#include "backoffice/ui/uconsultadeprecios.h"
#include "kit/uventanas.h"

void InstalarVentanasConsultaPrecios() {
  InstalarFabricaVentana(QStringLiteral("TfrmConsultaDePrecios"), [](QWidget* Padre) {
    auto* v = new TfrmConsultaDePrecios(Padre);
    if (TfrmMain* principal = VentanaPrincipalActual()) v->Productos = &principal->Tablas.Productos;
    return v;
  });
}
