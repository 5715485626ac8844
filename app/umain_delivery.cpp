// The main window's side of the delivery board and the order view.
#include "app/umain_delivery.h"

#include "app/umain.h"
#include "orders/upedidos_venta.h"
#include "kit/uventanas.h"
#include "orders/ui/udelivery.h"
#include "orders/ui/useleccionardelivery.h"
#include "orders/ui/uverdelivery.h"
#include "sale/uventaencurso.h"

#include <QPointer>

namespace {

// Builds the board's hooks into the main window, for the factories registered below. Each hook
// holds the window through a QPointer, so a call made after the window is destroyed does nothing.
// A null Main gives back hooks that are all unset.
TEnlacesDelivery EnlacesDe(TfrmMain* Main) {
  TEnlacesDelivery e;
  if (!Main) return e;
  QPointer<TfrmMain> m(Main);
  e.CargarRenglonesDesdeDelivery = [m](const QString& id) {
    if (!m) return;
    m->PedidosVenta->CargarRenglonesDesdeDelivery(id);
    // Comes after the load, so the promotions are applied with the order's lines already in the
    // sale.
    if (m->Venta) m->Venta->AplicarPromociones();
  };
  e.ImprimirLineaPorPOSComanda = [m](int Mesa, const QString& id, bool EsCAEA) {
    if (m) m->ImprimirLineaPorPOSComanda(Mesa, id, EsCAEA);
  };
  e.BroadcastCustomerDisplay = [m](const QString& Lugar) {
    if (m && m->Venta) m->Venta->BroadcastCustomerDisplay(Lugar);
  };
  e.SeleccionarDelivery = [m](QString& IdDelivery, QString& Observacion) {
    // With the window gone this returns false and leaves both output strings untouched.
    return m && ::SeleccionarDelivery(m->Tablas.Delivery, IdDelivery, Observacion);
  };
  return e;
}

}  // namespace

void InstalarVentanasDelivery() {
  InstalarFabricaVentana(QStringLiteral("TfrmDelivery"), [](QWidget* Padre) -> QWidget* {
    // A parent that is null or not a TfrmMain casts to null, so the board is still created, but
    // with unset hooks.
    return new TfrmDelivery(Padre, EnlacesDe(qobject_cast<TfrmMain*>(Padre)));
  });
  InstalarFabricaVentana(QStringLiteral("TfrmVerDelivery"), [](QWidget* Padre) -> QWidget* { return new TfrmVerDelivery(Padre); });
}
