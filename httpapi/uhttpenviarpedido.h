#pragma once
// The order-by-product route of the table-order page ("enviarPedido") and the tables a waiter
// may serve ("asignarmesas").
//
// "enviarPedido" turns a list of products with quantities (and options) into the order of one
// table: a new order when the table has none, or more items on the one it has, each priced from
// this point of sale's catalogue. It checks no caller: the page of the table's printed QR carries
// no secret, and the route only adds to one table. Every row of a request is stored in one
// transaction. The reply is the body when the order was stored; it stays empty (the dispatcher's
// 500) for table "0" and for a failure, which is logged and shown on the main window as the
// notice "Error procesando orden: " + CR LF + the message, without waiting for the operator. The
// hand-overs (repaints, the table's reload, the display) follow on every path.
//
// "asignarmesas" answers the table numbers of this point of sale's range that the waiter may
// serve, as a JSON array of decimal texts in ascending order: those the assignment file gives the
// waiter, or the whole range when there is no file, no table assigned to anyone, or no waiter
// named. A file that is not a JSON object raises (the dispatcher's 500).

#include "httpapi/uhttprutas.h"
#include "platform/json.h"

#include <QString>

TRespuestaRuta EndpointEnviarPedido(TSolicitudHttp& Solicitud);
QString EndpointAsignarMesas(const QString& IdVendedor);

// Whether some waiter of the assignment document has at least one table.
bool HayMesasAsignadas(const TJsonValor& Asignaciones);
// Whether the waiter's member exists and one of its numbers, truncated, is the table.
bool MesaAsignadaAlVendedor(const TJsonValor& Asignaciones, const QString& IdVendedor, int Mesa);

// Installs "enviarPedido" and the GET route "asignarmesas" (for a checked caller).
void InstalarRutasEnviarPedidoHTTP(TRutasHttp& Rutas);
