#pragma once
// The sale, payment and fiscal-closing routes of the HTTP server: each file of the group installs
// its own, and InstalarRutasDatosHTTP installs the group.
class TRutasHttp;

void InstalarRutasVentasHTTP(TRutasHttp& Rutas);
