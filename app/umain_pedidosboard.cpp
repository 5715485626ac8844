// The main window's side of the orders board and the riders.
#include "app/umain_pedidosboard.h"

#include "kit/MostrovaHeader.h"
#include "app/umain.h"
#include "orders/upedidos_venta.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "orders/ui/ulistdelivery.h"
#include "orders/ui/upedidos.h"
#include "sale/uventaencurso.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace {

// Without a main window the links stay empty. With one, each callback holds a guarded pointer and
// does nothing to the window once it is destroyed.
TEnlacesPedidos EnlacesDe(TfrmMain* Main) {
  TEnlacesPedidos e;
  if (!Main) return e;
  QPointer<TfrmMain> m(Main);
  e.BorrarPedido = [m](const QString& id) {
    if (m) m->PedidosVenta->BorrarPedido(id);
  };
  e.CargarRenglonesDesdePedido = [m](const QString& id) {
    if (!m) return;
    m->PedidosVenta->CargarRenglonesDesdePedido(id);
    // Runs after the load, since the promotions have to be worked out over the lines just brought
    // in.
    if (m->Venta) m->Venta->AplicarPromociones();
  };
  e.ImprimirLineaPorPOSComanda = [m](int Mesa, const QString& id, bool EsCAEA) {
    if (m) m->ImprimirLineaPorPOSComanda(Mesa, id, EsCAEA);
  };
  e.BroadcastCustomerDisplay = [m](const QString& Lugar) {
    if (m && m->Venta) m->Venta->BroadcastCustomerDisplay(Lugar);
  };
  // The order view is the delivery board's; it takes the order id as its idPedido property.
  e.VerPedido = [m](const QString& id) {
    // Owned here despite having a parent: the view is deleted on return, and Qt then removes it
    // from the parent's children.
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmVerDelivery"), m));
    auto* d = qobject_cast<QDialog*>(w.get());
    // Covers both no window created and one that is not a dialog.
    if (!d) {
      EscribirLog(QStringLiteral("Sin ventana para ver el pedido ") + id);
      return;
    }
    // Set before the modal run, so the id is already there when the dialog starts.
    d->setProperty("idPedido", id);
    AplicarTemaFormulario(d);
    EjecutarModal(*d);
  };
  return e;
}

}  // namespace

void InstalarVentanasPedidosBoard() {
  InstalarFabricaVentana(QStringLiteral("TfrmPedidos"), [](QWidget* Padre) -> QWidget* {
    return new TfrmPedidos(Padre, EnlacesDe(qobject_cast<TfrmMain*>(Padre)));
  });
  InstalarFabricaVentana(QStringLiteral("TfrmListDelivery"), [](QWidget* Padre) -> QWidget* {
    auto* m = qobject_cast<TfrmMain*>(Padre);
    // Passes the address of the window's own table, not a copy, so the list must not use it after
    // that window is gone.
    return new TfrmListDelivery(Padre, m ? &m->Tablas.Delivery : nullptr);
  });
}
