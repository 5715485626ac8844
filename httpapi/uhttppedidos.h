#pragma once
// Three small order routes beside the table-order route, and the LAN master's table clearing:
//
// - POST "pedidos" replaces the orders of a table with one posted order row ({Pedidos columns,
//   "imesa", "param_idvendedor", "param_codigo"}). The waiter's (or LAN) pair in the body must
//   pass ValidarVendedorApp, else 401 and nothing changes. Every key but the pair must name a
//   Pedidos column, checked before anything is deleted (400 otherwise). Then, in one
//   transaction, every loaded order of the table with its items and options is deleted and the
//   new row stored (iOrigen 1): the reply is the body as received, or {"error": "no se puede
//   actualizar el registro local"} and nothing changed. RepintarMesasEnMain follows on every path
//   once the lock is released.
// - POST "cerrar-mesa" ({"mesa": n}) closes table n on the main window (CerrarMesaEnMain) and
//   answers {"error": "false"}.
// - POST "etiquetasjson" stores a JSON array of texts (the product ids chosen for label printing)
//   as realm + "_etiquetas.json" in the data folder, each line followed by CR LF, and echoes it.
//   Any other body is answered 400 and no file is written.
// - POST "limpiarmesa" ({"param_codigo", "param_idvendedor", "imesa"}): a pair that
//   ValidarVendedorApp accepts deletes the table's order through the main window
//   (BorrarPedidoDeMesa, every account) and answers {"status": "ok"}; anyone else gets 401.
//
// "cerrar-mesa" admits only a caller that EscrituraHTTPAdmitida accepts (401 otherwise, no
// hand-over). A body that is not the JSON a route needs is answered 400 with {"error": ...}.

#include "httpapi/uhttprutas.h"

#include <QString>

class TMemTable;

// Over the caller's copies of Pedidos and PedidosItems (rows with an id, not deleted), which it
// updates as it deletes; takes CriticalSectionPedidos itself and releases it before the
// hand-over, so the caller must not hold it.
TRespuestaRuta EndpointPedidos(const TSolicitudHttp& Solicitud, TMemTable& Pedidos, TMemTable& Items);
TRespuestaRuta EndpointCerrarMesa(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointEtiquetasJson(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointLimpiarMesa(TSolicitudHttp& Solicitud);

// The label file: CarpetaDatos + realm + "_etiquetas.json".
QString ArchivoEtiquetasJson();

// Installs "pedidos" (the two tables loaded under the orders lock, so no order written meanwhile
// escapes the replacement), "cerrar-mesa", "etiquetasjson" and "limpiarmesa".
void InstalarRutasPedidosHTTP(TRutasHttp& Rutas);
