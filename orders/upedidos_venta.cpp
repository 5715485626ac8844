// The order store's instance, its failure messages and the window side's defaults; the writers,
// deleters and loaders live in their own files.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "orders/upedidos_interno.h"
#include "sale/uventaencurso.h"

namespace {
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

void TPedidosVenta::Fallo(const QString& Prefijo, const QString& Mensaje) {
  if (m_fallosDiferidos) *m_fallosDiferidos << Prefijo + QLatin1Char('\n') + Mensaje;
  else pedidos_interno::MostrarFallo(Prefijo, Mensaje);
}

