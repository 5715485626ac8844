#pragma once
// The routes by which other points of sale and the apps upload rows to this one: five
// single-row uploads ("pedidosweb", "pedidositems", "ventasitems", "movstock", "movcaja"), an
// order with its items from another point of sale's checkout ("pospedidos"), and the two sale
// routes that hand the body to a routine on the main thread ("imprimir", "impresionventas").
//
// Every upload authorises its sender by the waiter's (or the LAN) pair inside the body,
// "param_idvendedor" and "param_codigo" (ValidarVendedorApp); a refused sender gets 401 with the
// unauthorised body and nothing is written. The two keys are removed before the row is filled;
// every other key must name a column of the target table.
//
// Single-row uploads store the row by its "id" (update when it exists) and answer the body, or
// {"error": "no se puede actualizar el registro local"} when the store refused it:
// - "pedidosweb" (orders lock; a float that is no number leaves the column; iOrigen 1) and
//   "pedidositems" (orders lock; such a float fails): a failure is logged and answered
//   {"error": message}; the hand-overs follow a passed check that did not fail;
// - "ventasitems" (idPV and the sale's idNumDoc fixed): a failure answers
//   {"error": "no se puede actualizar el registro local", "exception": message, "field" : key};
// - "movstock", "movcaja": a body that is not the JSON needed gets 400, a failure 500.
//
// "pospedidos" stores the order and its items in one transaction under the orders lock: the
// order row fails as "Error: no se puede actualizar el registro local de pedido " + id, an item
// as a 500; either stores nothing. A repeated order id answers an empty body. The repaints run
// on every path that took the lock; the new-order or new-delivery notice only after a stored one.

#include "httpapi/uhttprutas.h"

#include <QString>
#include <functional>

TRespuestaRuta EndpointPedidosWeb(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointPedidosItems(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointVentasItems(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointMovStock(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointMovCaja(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointPosPedidos(TSolicitudHttp& Solicitud);

// The sale routine runs on the main thread with the body, and what it returns is the reply (the
// body itself when the call is given up because the server stops).
TRespuestaRuta EndpointImprimir(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointImpresionVentas(TSolicitudHttp& Solicitud);

// The sale routines behind "imprimir" (ImprimirEnMain) and "impresionventas"
// (ImpresionVentasEnMain), installed by the sale-closing side of the server; each runs on the
// main thread, takes the request's body and returns the reply. While none is installed the reply
// is kVentasDesdeRedNoDisponible.
using TVentaEnMainHTTP = std::function<QString(const QString& Cuerpo)>;
void InstalarImprimirEnMain(TVentaEnMainHTTP Rutina);
void InstalarImpresionVentasEnMain(TVentaEnMainHTTP Rutina);
inline const QString kVentasDesdeRedNoDisponible =
    QStringLiteral("{\"error\": \"La impresión de ventas desde la red no está disponible\"}");

// Installs the eight routes.
void InstalarRutasTerminalesHTTP(TRutasHttp& Rutas);
