#pragma once
// The GET data routes of the HTTP server: the simple table routes, the public catalogue reads of
// the table-order app, the change counters and the two table notifications.

// Installs every data route into the route table, with the price, barcode and stock-count
// POST routes (uhttpprecios.h).
void InstalarRutasDatosHTTP();

// The derived reads (uhttpdatoscatalogo.cpp); InstalarRutasDatosHTTP installs them too.
void InstalarRutasCatalogoHTTP();
