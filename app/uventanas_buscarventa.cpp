/*
 * Registers two window factories by name. Each runs when its window is asked for, so the finder
 * looks up the main window then and is wired to its sales lists only if there is one.
 */
#include "app/uventanas_buscarventa.h"

#include "app/umain.h"
#include "backoffice/ui/ucambio.h"
#include "backoffice/ui/uverventas.h"
#include "kit/uventanas.h"

#include <QPointer>

void InstalarVentanasBuscarVenta() {
  InstalarFabricaVentana(QStringLiteral("TfrmVerVentas"), [](QWidget* Padre) -> QWidget* {
    auto* v = new TfrmVerVentas(Padre);
    if (TfrmMain* m = VentanaPrincipalActual()) {
      v->VentasPrincipal = &m->sqlqyVentas;
      v->ItemsPrincipal = &m->sqlqyVentasItems;
      // The callback may be called after the main window is gone; the QPointer is null by then and
      // the call does nothing.
      QPointer<TfrmMain> p(m);
      v->MostrarVentas = [p](const QString& Id) {
        if (p) p->MostrarVentas(Id);
      };
    }
    return v;
  });
  InstalarFabricaVentana(QStringLiteral("TfrmCambio"), [](QWidget* Padre) -> QWidget* { return new TfrmCambio(Padre); });
}
