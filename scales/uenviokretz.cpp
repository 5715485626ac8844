// Placeholder until the route is written.
#include "scales/uenviobalanza.h"

#include "platform/excepcion.h"

namespace {
[[noreturn]] void Pendiente() { throw Excepcion(QStringLiteral("Ruta de balanza no disponible")); }
}  // namespace

void ActualizarBalanzaKretzSerial(IVentanaEnvioBalanza&, const QString&, const TTiemposBalanza&) { Pendiente(); }
void ActualizarBalanzaKretzTCP(IVentanaEnvioBalanza&, const QString&, const TTiemposBalanza&) { Pendiente(); }
bool EsperarRespuestaSerial(TPuertoSerie&, QByteArray&, const TTiemposBalanza&) { Pendiente(); }
bool EsperarRespuestaTCP(TClienteTCP&, QByteArray&, const TTiemposBalanza&) { Pendiente(); }
