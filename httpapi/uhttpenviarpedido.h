#pragma once
// The order-by-product route of the table-order page ("enviarPedido") and the tables a waiter
// may serve ("asignarmesas").
//
// "enviarPedido" turns a list of products with quantities (and options) into the order of one
// table: a new order when the table has none, or more items on the one it has, each priced from
// this point of sale's catalogue. It checks no caller: the page of the table's printed QR carries
// no secret. So it only ever adds lines to the table it names: an order id that is another
// table's (or any stored order's) and every item id that a stored line has, repeats, or is
// missing get new ids, and an existing order keeps the customer data a request leaves out. The
// body must come as application/json (415 otherwise); each quantity is above 0 and at most
// kCantidadMaximaItemEnviarPedido; the texts fit their columns. Every row of a request is
// stored in one transaction. The reply is the body when the order was stored (the document with
// the ids used when any was changed); it stays empty (the dispatcher's 500) for table "0" and
// for a failure, which is logged and shown on the main window as the notice
// "Error procesando orden: " + CR LF + ["Mesa N: "] + the program's own message (never text of
// the request), at most once a minute per table, without waiting for the operator. The
// hand-overs (repaints, the table's reload, the display) follow on every path.
//
// "asignarmesas" answers the table numbers of this point of sale's range that the waiter may
// serve, as a JSON array of decimal texts in ascending order: those the assignment file gives the
// waiter, or the whole range when there is no file, no table assigned to anyone, or no waiter
// named. A file that is not a JSON object raises (the dispatcher's 500).

#include "httpapi/uhttprutas.h"
#include "platform/json.h"

#include <QString>

inline constexpr double kCantidadMaximaItemEnviarPedido = 1000;
// The bound of a text whose column declares no size.
inline constexpr int kLargoTextoEnviarPedido = 255;
// The failure notices one caller may raise on the till in a minute.
inline constexpr int kAvisosEnviarPedidoPorOrigen = 3;

TRespuestaRuta EndpointEnviarPedido(TSolicitudHttp& Solicitud);
QString EndpointAsignarMesas(const QString& IdVendedor);

// Whether some waiter of the assignment document has at least one table.
bool HayMesasAsignadas(const TJsonValor& Asignaciones);
// Whether the waiter's member exists and one of its numbers, truncated, is the table.
bool MesaAsignadaAlVendedor(const TJsonValor& Asignaciones, const QString& IdVendedor, int Mesa);

// Installs "enviarPedido" and the GET route "asignarmesas" (for a checked caller).
void InstalarRutasEnviarPedidoHTTP(TRutasHttp& Rutas);
