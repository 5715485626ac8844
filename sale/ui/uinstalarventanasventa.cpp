/*
 * Registers two factories that build a window for a given parent, and stores in each new editor a
 * callback that passes that same editor to AbrirComentarios, left unset when the caller gave none.
 */
#include "sale/ui/uinstalarventanasventa.h"

#include "kit/uventanas.h"
#include "sale/ui/uInputnumber.h"
#include "sale/ui/ueditarrenglon.h"

void InstalarVentanasVenta(TAbrirListaComentarios AbrirComentarios) {
  InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), [](QWidget* Padre) { return new TfrmInputNumber(Padre); });
  InstalarFabricaVentana(QStringLiteral("TfrmEditarRenglon"), [AbrirComentarios](QWidget* Padre) {
    auto* v = new TfrmEditarRenglon(Padre);
    if (AbrirComentarios) v->AbrirListaComentarios = [v, AbrirComentarios] { return AbrirComentarios(v); };
    return v;
  });
}
