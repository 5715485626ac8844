#pragma once
// The kitchen display routes: the state of one order ("pedidoskds") or one order item
// ("itemskds", also named "itemskvs"), and a whole kitchen order taken on another device
// ("recibir-comanda"), stored as a new order of this point of sale with iOrigen 99.
//
// All three write, so each admits only a caller that EscrituraHTTPAdmitida (uhttpfilas.h) accepts; anyone else
// gets 401 with the unauthorised body, nothing is written and no hand-over is made. A body that
// is not a JSON object (for the state routes, one without "id") gets 400 before the orders lock.
//
// The state routes set iEstado only (no audit or sync column), answer the body itself (also when
// no row has that id) or {"error": "no se puede actualizar el registro local"}, and then, after
// the lock, repaint the tables, reload the delivery board and ask for a customer-display update
// (the item route also repaints the tables by their orders).
//
// "recibir-comanda" stores the order, its items and their options in one transaction: a row that
// cannot be stored stores nothing and answers {"status":"error","message":...} naming the row.
// A repeated order id answers {"status":"ok","message":"Comanda ya existe","id":...} and writes
// nothing. The hand-over (repaints and the display) follows only a stored order.

#include "httpapi/uhttprutas.h"

#include <QString>

TRespuestaRuta EndpointPedidosKDS(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointItemsKDS(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointRecibirComanda(TSolicitudHttp& Solicitud);

// Installs "pedidoskds", "itemskds", "itemskvs" and "recibir-comanda".
void InstalarRutasKDSHTTP(TRutasHttp& Rutas);
