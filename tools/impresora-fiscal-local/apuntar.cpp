// Pointing a settings file at the stand-in printer.
#include "tools/impresora-fiscal-local/apuntar.h"

#include "platform/json.h"

void ApuntarConfiguracionAImpresora(const QString& Archivo, TMarcaSimulada Marca, const QString& Puerto) {
  // The settings file keeps every value as a text, numbers included.
  JsonFijarTextosEnSeccion(Archivo, "demo",
                           {{"ProtocoloImpresora", ProtocoloDeMarca(Marca)},
                            {"PuertoSerial", Puerto},
                            {"VelocidadSerial", QStringLiteral("9600")},
                            {"TipoImpresion", QStringLiteral("2")}});
}

void ApuntarConfiguracionAImpresoraHttp(const QString& Archivo, const QString& Protocolo, int Puerto) {
  JsonFijarTextosEnSeccion(Archivo, "demo",
                           {{"ProtocoloImpresora", Protocolo},
                            {"IPImpresora", QStringLiteral("127.0.0.1:%1").arg(Puerto)},
                            {"TipoImpresion", QStringLiteral("2")}});
}
