// The main window's side of the web orders: the cloud connector's events handed to the intake
// over the window's in-memory tables.
#include "app/umain.h"

#include "app/utablas_principales.h"
#include "orders/uingreso_pedidos.h"
#include "orders/uventanamesas.h"
#include "sale/uventaencurso.h"

void TfrmMain::EnlazarPedidosWeb() {
  if (!Enlaces.AlRecibirMensajeWeb)
    Enlaces.AlRecibirMensajeWeb = [](TfrmMain& v, const QString& Texto) { v.AlRecibirMensajeWeb(Texto); };
  if (!Enlaces.AlRecibirPedidoWeb) Enlaces.AlRecibirPedidoWeb = [](TfrmMain& v, const QString& Pedido) { v.AlRecibirPedidoWeb(Pedido); };
  if (!Enlaces.AlCambiarPedidoWeb) Enlaces.AlCambiarPedidoWeb = [](TfrmMain& v, const QString& Pedido) { v.AlCambiarPedidoWeb(Pedido); };
}

TIngresoPedidosOnline& TfrmMain::Ingreso() {
  // Before the table routines are made the notices go to the log.
  static IVentanaMesas sinVentana;
  if (!IngresoPedidos)
    IngresoPedidos = std::make_unique<TIngresoPedidosOnline>(Tablas.Productos, Tablas.ProductosExtendido, Tablas.Vendedores,
                                                             VentanaMesas ? *VentanaMesas : sinVentana, Venta.get());
  return *IngresoPedidos;
}

void TfrmMain::AlRecibirMensajeWeb(const QString& Texto) { (void)Texto; }

void TfrmMain::AlRecibirPedidoWeb(const QString& Pedido) { Ingreso().RecibirPedidoWeb(Pedido); }

void TfrmMain::AlCambiarPedidoWeb(const QString& Pedido) { Ingreso().CambiarPedidoWeb(Pedido); }

bool TfrmMain::ProcesarPedidoWeb(const QString& Pedido) { return Ingreso().ProcesarPedidoWeb(Pedido); }

bool TfrmMain::ActualizarEstadoPedidoWeb(const QString& Pedido) { return Ingreso().ActualizarEstadoPedidoWeb(Pedido); }
