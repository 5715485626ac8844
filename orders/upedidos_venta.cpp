// The order store's instance and the window side's defaults. The bodies of the writers,
// deleters and loaders follow in their own files.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "sale/uventaencurso.h"

namespace {
void Pendiente(const char* rutina) {
  EscribirLog(QString::fromLatin1(rutina) + QStringLiteral(": el almacén de pedidos aún no lo hace"));
}
void SinVista(const char* rutina) {
  EscribirLog(QString::fromLatin1(rutina) + QStringLiteral(": la ventana de mesas no está instalada"));
}
}  // namespace

void IVistaPedidos::MostrarDatosCliente(const QString&) { SinVista("MostrarDatosCliente"); }
void IVistaPedidos::LimpiarVenta(TVentaEnCurso& Venta) { Venta.Reiniciar(); }
void IVistaPedidos::RepintarBarraMesas() { SinVista("RepintarBarraMesas"); }
void IVistaPedidos::RepintarMesasPorPedido() { SinVista("RepintarMesasPorPedido"); }
void IVistaPedidos::RepintarMesa(int) { SinVista("RepintarMesa"); }

TPedidosVenta::TPedidosVenta(TVentaEnCurso& AVenta, IVistaPedidos* AVista) : Venta(AVenta), m_vista(AVista) {}
TPedidosVenta::~TPedidosVenta() = default;

void TPedidosVenta::CrearPedidoGeneral(int, const QString&) { Pendiente("CrearPedidoGeneral"); }
void TPedidosVenta::CrearPedidoItemGeneralDesdeRenglones() { Pendiente("CrearPedidoItemGeneralDesdeRenglones"); }
void TPedidosVenta::CrearPedidoItemGeneral(const QString&, int) { Pendiente("CrearPedidoItemGeneral"); }
void TPedidosVenta::CrearPedidoDeMesa(int, int) { Pendiente("CrearPedidoDeMesa"); }
void TPedidosVenta::CrearPedidoItemDeMesa(const QString&, int, int) { Pendiente("CrearPedidoItemDeMesa"); }
void TPedidosVenta::CrearPedidoDelivery(const QString&, const QString&, bool, const QString&) {
  Pendiente("CrearPedidoDelivery");
}
void TPedidosVenta::CrearPedidoItemDeliveryDesdeRenglones() { Pendiente("CrearPedidoItemDeliveryDesdeRenglones"); }
void TPedidosVenta::CrearPedidoItemDelivery(const QString&, int) { Pendiente("CrearPedidoItemDelivery"); }
void TPedidosVenta::BorrarPedido(const QString&) { Pendiente("BorrarPedido"); }
void TPedidosVenta::BorrarPedidoDeMesa(int, int) { Pendiente("BorrarPedidoDeMesa"); }
void TPedidosVenta::BorrarPedidoItemDeMesa(const QString&, int, int) { Pendiente("BorrarPedidoItemDeMesa"); }
void TPedidosVenta::BorrarPedidoItemDelivery(const QString&, int) { Pendiente("BorrarPedidoItemDelivery"); }
void TPedidosVenta::CargarRenglonesDesdePedidos(int, int) { Pendiente("CargarRenglonesDesdePedidos"); }
void TPedidosVenta::CargarRenglonesDesdeDelivery(const QString&) { Pendiente("CargarRenglonesDesdeDelivery"); }
void TPedidosVenta::CargarRenglonesDesdePedido(const QString&) { Pendiente("CargarRenglonesDesdePedido"); }
void TPedidosVenta::CargarRenglonesDesdeLAN(int) { Pendiente("CargarRenglonesDesdeLAN"); }
void TPedidosVenta::CargarRenglonesDesdeVenta(TMemTable&, TMemTable&, bool) { Pendiente("CargarRenglonesDesdeVenta"); }
