#pragma once
// The kinds, states and origins of the stored orders (Pedidos.iTipo, iEstado, iOrigen), and the
// labels of the states the boards show. Every writer and reader of orders uses these names.

#include <QString>

// --- Kinds (Pedidos.iTipo) ---
// A counter order saved to be charged later, or an online pickup order.
constexpr int kPedidoTipoMostrador = 0;
constexpr int kPedidoTipoMesa = 1;              // a table's running bill
constexpr int kPedidoTipoDelivery = 2;          // a delivery order not yet charged
constexpr int kPedidoTipoDeliveryCobrado = 3;   // a delivery order charged; idVenta names the sale
// The order record of a charged counter sale with kitchen items, or a saved order once charged.
constexpr int kPedidoTipoFacturado = 5;

// --- States (Pedidos.iEstado) ---
constexpr int kPedidoEstadoEsperandoAprobacion = 0;  // new: online not yet accepted, or a counter order
constexpr int kPedidoEstadoEnPreparacion = 1;        // accepted
constexpr int kPedidoEstadoEnviado = 2;              // sent; fEnvio holds the time
constexpr int kPedidoEstadoEntregado = 3;            // delivered; fEntrega holds the time
constexpr int kPedidoEstadoPendiente = 4;            // with the kitchen: every table save writes it
constexpr int kPedidoEstadoRechazado = 5;            // rejected or cancelled from the boards
constexpr int kPedidoEstadoPreparado = 6;            // ready on the kitchen side
constexpr int kPedidoEstadoCuentaPedida = 7;         // bill requested; a table save never changes it
constexpr int kPedidoEstadoFinalizado = 10;          // finished: leaves every list
constexpr int kPedidoEstadoRechazadoNube = -1;       // rejected or withdrawn through the cloud
constexpr int kPedidoEstadoRechazadoMarketplace = -2;  // rejected on the delivery marketplace

// --- Origins (Pedidos.iOrigen) ---
constexpr int kPedidoOrigenPantallaVenta = 0;  // this terminal's sale screen
constexpr int kPedidoOrigenRutaHTTP = 1;       // the HTTP table-order route (waiters' app, LAN clients)
constexpr int kPedidoOrigenWeb = 2;            // the web shop and the cloud
constexpr int kPedidoOrigenMarketplace = 3;    // the delivery marketplace
constexpr int kPedidoOrigenTiendaOnline = 4;   // the online store
constexpr int kPedidoOrigenCocina = 99;        // a kitchen order received from another terminal

// --- Payment kinds of an online order (Pedidos.iTipoPago) ---
constexpr int kPedidoPagoYaFacturado = 10;  // already invoiced

// The label the boards show for a state ("Esperando Aprobación", "En Preparación", "Pendiente",
// "Rechazado", "Preparado"); "-" for the states that have none.
QString EtiquetaEstadoPedido(int Estado);

// A delivery order may still be changed while its state is 0, 1, 4 or 6.
constexpr bool DeliveryEstaEnPreparacion(int Estado) {
  return Estado == kPedidoEstadoEsperandoAprobacion || Estado == kPedidoEstadoEnPreparacion ||
         Estado == kPedidoEstadoPendiente || Estado == kPedidoEstadoPreparado;
}
