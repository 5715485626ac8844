// Placeholder until the route is written.
#include "scales/uenviobalanza.h"

#include "platform/excepcion.h"

namespace {
[[noreturn]] void Pendiente() { throw Excepcion(QStringLiteral("Ruta de balanza no disponible")); }
}  // namespace

void ActualizarBalanzaSystelSerial(IVentanaEnvioBalanza&, const QString&, const TTiemposBalanza&) { Pendiente(); }
void ActualizarBalanzaSystelTCP(IVentanaEnvioBalanza&, const QString&, const TTiemposBalanza&) { Pendiente(); }
