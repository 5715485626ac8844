#pragma once
// The fiscal closing routes: POST "cierrex" prints the fiscal printer's X report (a partial
// report of the day), POST "cierrez" its Z report (the day's closing, for good).
//
// A Z cannot be undone, so only a caller EscrituraHTTPAdmitida accepts is served (a bearer token,
// an authorised device, or a waiter's or the LAN pair at the top of the body); anyone else gets
// 401 and nothing is printed.
//
// The report waits for no document: it is refused while another document prints (the printing
// flag, taken for the whole run), because a report between the items of an open ticket would
// break that ticket. Then the serial driver issues the report when the main printer is
// configured, and the second-generation HTTP Hasar is sent its closing command when it is the
// main printer's protocol.
//
// Replies (status 200): the request body as it came ("{}" when empty), or
// {"error": message, "error_code":"EXCEPTION"} on any failure.

#include "httpapi/uhttprutas.h"

TRespuestaRuta EndpointCierreX(TSolicitudHttp& Solicitud);
TRespuestaRuta EndpointCierreZ(TSolicitudHttp& Solicitud);

// The reply of a failure of either route.
QString RespuestaExcepcionCierre(const QString& Mensaje);

// Installs "cierrex" and "cierrez".
void InstalarRutasCierresHTTP(TRutasHttp& Rutas);
