#pragma once
// The sale creation route, POST "crear-venta": a sale made on another device (the sales web app,
// the waiters' app) is stored on this point of sale, numbered here: the header from "venta", one
// item per element of "ventaitems" and one stock row per element of an item's "opcionales". It
// drives no sale-closing engine, writes no cash movement, asks for no invoice and prints nothing.
//
// - Only a caller EscrituraHTTPAdmitida accepts is served; anyone else gets 401 and nothing is
//   stored. "idvendedor" must then be a seller's id.
// - The sale, its items and its stock rows are one transaction, numbered inside it (the highest
//   number of the point of sale and document type plus one, "TKT" when "venta" names no type), so
//   two sales never share a number and a failure stores nothing.
// - A sale id already stored is a client sending again: nothing is stored or released, and the
//   reply is rebuilt from the stored sale (its number kept). An empty id is refused.
// - With "bimprimir" (true by default) and a table ("imesa"), the table's orders are marked
//   charged under the orders lock, then the main window removes the table's order.
//
// Replies (status 200): {"error": false, "mensaje": "Venta creada exitosamente", "idVenta": ...,
// "idNumDoc": n, "idTipoDoc": ...}, or {"error": true, "mensaje": ...}.

#include "httpapi/uhttprutas.h"

TRespuestaRuta EndpointCrearVenta(TSolicitudHttp& Solicitud);

// Installs "crear-venta".
void InstalarRutasCrearVentaHTTP(TRutasHttp& Rutas);
