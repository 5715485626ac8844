#pragma once
// The LAN discovery answer as one of the main window's services (NombreServicio::ServidorUDP):
// InstalarServidorDescubrimiento fills the registry's seam, and TServiciosPrincipal starts it
// while this station takes no LAN orders and restarts it when its parameters change.
// Iniciar takes "Direccion", "Puerto", "idEmpresa", "idPV", "nombrePV" and "ModoKVS"
// (orders/uudpserver.h) and starts the answering thread; a port that cannot be opened is logged
// by the thread and the service simply does not run. Detener asks the thread to stop; Esperar
// joins it within its bound.

#include <QVariantMap>

class TServidorDescubrimientoLAN;

// Replacements, when given, override what Iniciar receives (tests pass a loopback address and
// port 0).
void InstalarServidorDescubrimiento(const QVariantMap& Reemplazos = {});
// The thread last started and not yet joined; nullptr when none (tests).
TServidorDescubrimientoLAN* ServidorDescubrimientoEnMarcha();
