#pragma once
#include "httpapi/uhttprutas.h"

#include <functional>

// The GET data routes of the HTTP server: the simple table routes, the public catalogue reads of
// the table-order app, the change counters and the two table notifications.

// Installs every data route into a server's route table, with the price, barcode and stock-count
// POST routes (uhttpprecios.h).
void InstalarRutasDatosHTTP(TRutasHttp& Rutas);

// The derived reads (uhttpdatoscatalogo.cpp); InstalarRutasDatosHTTP installs them too.
void InstalarRutasCatalogoHTTP(TRutasHttp& Rutas);

// The logged-in operator's discount limit that "preferencias" serves ("tope_descuento"). The main
// window installs the sale's own rule; while none is installed the limit is 100 (no limit), as
// the sale has it without an operator rule.
void InstalarLimiteDescuentoHTTP(std::function<double()> Limite);
