#pragma once
// The embedded HTTP server as one of the main window's services (NombreServicio::ServidorHTTP):
// InstalarServidorHTTP fills the registry's seam, and TServiciosPrincipal starts and stops it.
// Iniciar takes "Direccion" (default "0.0.0.0": the LAN terminals and phones reach it),
// "Puerto" and "CarpetaHtdocs"; a second Iniciar while the listener runs does nothing, so a busy
// port never starts a second one. Detener asks the listener to stop; Esperar shuts every
// connection and joins every thread within its bound. Listo is "the listener is bound".

#include <QVariantMap>

class TTCPHttpDaemon;

// Replacements, when given, override what Iniciar receives (tests pass a loopback address and
// port 0).
void InstalarServidorHTTP(const QVariantMap& Reemplazos = {});
// The daemon that runs; nullptr when none (tests).
TTCPHttpDaemon* ServidorHTTPEnMarcha();
