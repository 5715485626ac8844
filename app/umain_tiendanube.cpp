// The main window's side of the online store's threads: the two services of the registry, the
// clock's "run now" that raises both threads' Pendiente, the alert of an imported order and the
// refresh of the in-memory products after a download.
#include "app/umain.h"

#include "app/ureloj_principal.h"
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "app/utablas_principales.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "orders/umesa_actual.h"
#include "orders/utiendanube.h"

#include <QElapsedTimer>
#include <memory>

namespace {

// The running threads, which the clock's trigger asks for a pass.
std::shared_ptr<std::unique_ptr<TTiendaNube>> HiloPedidos() {
  static auto hilo = std::make_shared<std::unique_ptr<TTiendaNube>>();
  return hilo;
}

std::shared_ptr<std::unique_ptr<TProductosTiendaNube>> HiloProductos() {
  static auto hilo = std::make_shared<std::unique_ptr<TProductosTiendaNube>>();
  return hilo;
}

}  // namespace

void TfrmMain::InstalarHilosTiendaNube() {
  InstalarServicio(NombreServicio::TiendaNube,
                   ServicioDeHiloEn<TTiendaNube>(HiloPedidos(), [](const QVariantMap&, const TAvisosServicio&) {
                     auto h = std::make_unique<TTiendaNube>();
                     h->AvisarPedidoTiendaNube = [] {
                       if (TfrmMain* v = VentanaPrincipalActual()) v->AvisarPedidoTiendaNube();
                     };
                     return h;
                   }));
  InstalarServicio(NombreServicio::ProductosTiendaNube,
                   ServicioDeHiloEn<TProductosTiendaNube>(HiloProductos(), [](const QVariantMap&, const TAvisosServicio&) {
                     auto h = std::make_unique<TProductosTiendaNube>();
                     h->RefrescarProductosTiendaNube = [](const QString& Ids) {
                       if (TfrmMain* v = VentanaPrincipalActual()) v->RefrescarProductosTiendaNube(Ids);
                     };
                     return h;
                   }));
}

void TfrmMain::DispararPedidosTiendaNube() {
  if (*HiloPedidos()) (*HiloPedidos())->Pendiente.store(true);
  if (*HiloProductos()) (*HiloProductos())->Pendiente.store(true);
}

void TfrmMain::EnlazarTiendaNube() {
  if (Reloj) Reloj->DispararPedidosTiendaNube = [] { DispararPedidosTiendaNube(); };
}

void TfrmMain::AvisarPedidoTiendaNube() {
  if (Mesas) Mesas->AvisarNuevoDelivery();
}

void TfrmMain::RefrescarProductosTiendaNube(const QString& Ids) {
  try {
    QElapsedTimer reloj;
    reloj.start();
    TMemTable& productos = Tablas.Productos;
    QVariant id;
    if (productos.Active() && !productos.IsEmpty() && productos.IndiceCampo(QStringLiteral("id")) >= 0)
      id = productos.FieldByName(QStringLiteral("id")).AsVariant();
    // ProductosAtach always shares Productos' rows: the refresh is by id.
    if (!Ids.isEmpty()) (void)ActualizarRegistrosEnMemoria(QStringLiteral("Productos"), Ids, Tablas.ProductosAtach);
    if (id.isValid()) productos.Locate(QStringLiteral("id"), id, true);
    EscribirLogTiempo(QStringLiteral("AsignarTablaEnMemoria: Productos (%1 ms)").arg(reloj.elapsed()));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("RefrescarProductosTiendaNube: ") + QString::fromUtf8(e.what()));
  }
}
