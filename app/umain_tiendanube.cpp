// The main window's side of the online store's threads: the two services of the registry, the
// clock's "run now" that raises both threads' Pendiente, the alert of an imported order and the
// refresh of the in-memory products after a download.
#include "app/umain.h"

#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/utablas_principales.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "orders/umesa_actual.h"
#include "orders/utiendanube.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <memory>

namespace {

std::unique_ptr<TTiendaNube>& HiloPedidos() {
  static std::unique_ptr<TTiendaNube> hilo;
  return hilo;
}

std::unique_ptr<TProductosTiendaNube>& HiloProductos() {
  static std::unique_ptr<TProductosTiendaNube> hilo;
  return hilo;
}

// One service over one of the two threads (created and started on the main thread).
template <class THilo>
TServicio ServicioTiendaNube(std::unique_ptr<THilo>& (*Hilo)(), std::function<void(THilo&)> Enlazar) {
  TServicio s;
  s.Iniciar = [Hilo, Enlazar](const QVariantMap&, const TAvisosServicio&) {
    if (Hilo() && Hilo()->isRunning()) return 0;
    Hilo() = std::make_unique<THilo>();
    Enlazar(*Hilo());
    Hilo()->start();
    return 0;
  };
  s.Detener = [Hilo] {
    if (Hilo()) Hilo()->Detener();
  };
  s.Esperar = [Hilo](int Milisegundos) {
    if (Hilo() && !Hilo()->wait(QDeadlineTimer(Milisegundos))) return false;
    Hilo().reset();
    return true;
  };
  s.Activo = [Hilo] { return Hilo() && Hilo()->isRunning(); };
  return s;
}

}  // namespace

void TfrmMain::InstalarHilosTiendaNube() {
  InstalarServicio(NombreServicio::TiendaNube,
                   ServicioTiendaNube<TTiendaNube>(&HiloPedidos, [](TTiendaNube& h) {
                     h.AvisarPedidoTiendaNube = [] {
                       if (TfrmMain* v = VentanaPrincipalActual()) v->AvisarPedidoTiendaNube();
                     };
                   }));
  InstalarServicio(NombreServicio::ProductosTiendaNube,
                   ServicioTiendaNube<TProductosTiendaNube>(&HiloProductos, [](TProductosTiendaNube& h) {
                     h.RefrescarProductosTiendaNube = [](const QString& Ids) {
                       if (TfrmMain* v = VentanaPrincipalActual()) v->RefrescarProductosTiendaNube(Ids);
                     };
                   }));
}

void TfrmMain::DispararPedidosTiendaNube() {
  if (HiloPedidos()) HiloPedidos()->Pendiente.store(true);
  if (HiloProductos()) HiloProductos()->Pendiente.store(true);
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
