#pragma once
// The table-order route: POST "pedidosmesas" (also "grabar-pedido" and "actualizar-pedido")
// takes the whole order of one table ({"pedido": {...}, "items": [...], "cerrar_mesa",
// "modificada"}) and makes it the table's open order: a new Pedidos row with new PedidosItems
// rows and their Pedidosstock options, the printed quantities and load times of the stored items
// carried over, and the previous order deleted. Table 0 is an order of no table: nothing is
// loaded, checked or deleted.
//
// Only a caller that EscrituraHTTPAdmitida accepts is served (header credentials, or the
// waiter's or LAN pair at the top of the body); anyone else gets 401, nothing is written and no
// hand-over is made.
//
// Under CriticalSectionPedidos the route reads the table's order, refuses a paid table
// ("modificada" without an order), a dropped product, a lowered quantity and fewer items, builds
// every statement of the request and stores them in one transaction: a failure stores nothing
// and the previous order stays whole. The order and item ids it writes are fresh: an id that a
// stored row already has (of this table or any other) is replaced by a new GUID, so a post can
// never overwrite another order's rows.
//
// Replies (status 200): the request document as it stood once the order row was built (the
// order's new "id", the carried-over "icantidadimpreso" and "fcarga"), or {"error": text}. After
// the lock is released, on every path but a refused caller: RepintarMesasEnMain,
// RepintarMesasPorPedidoEnMain, MetodoVacioEnMain, ActualizarMesaEnMain, then
// AvisarNuevoPedidoEnMain for table 0 and CerrarMesaEnMain for "cerrar_mesa", each given the
// order's table (0 when the request never named one it could read).

#include "httpapi/uhttprutas.h"

#include <QString>

// A failure to build the working datasets raises (the dispatcher's 500, no hand-over); every
// other failure is the reply.
TRespuestaRuta EndpointCrearPedidoDeMesa(TSolicitudHttp& Solicitud);

// Installs "pedidosmesas", "grabar-pedido" and "actualizar-pedido".
void InstalarRutasPedidosMesaHTTP(TRutasHttp& Rutas);
