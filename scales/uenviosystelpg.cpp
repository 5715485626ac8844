// Placeholder until the route is written.
#include "scales/uenviobalanza.h"

#include "platform/excepcion.h"

namespace {
[[noreturn]] void Pendiente() { throw Excepcion(QStringLiteral("Ruta de balanza no disponible")); }
}  // namespace

void ActualizarBalanzaSystelPostgres(IVentanaEnvioBalanza&, const QString&) { Pendiente(); }
