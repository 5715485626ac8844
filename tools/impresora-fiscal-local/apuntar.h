#pragma once
// Points the "demo" section of a settings file (config.json) at a running stand-in printer: the
// protocol of its brand, its port, the speed "9600" and serial printing (TipoImpresion 2), the
// values the demo account's start-up reads. Every other section and key is kept. A file that is
// not a JSON object is refused (raises Excepcion) rather than replaced.

#include "tools/impresora-fiscal-local/tramas.h"

#include <QString>

void ApuntarConfiguracionAImpresora(const QString& Archivo, TMarcaSimulada Marca, const QString& Puerto);

// Points the "demo" section at a stand-in network printer: the protocol ("HASAR 2DA GEN HTTP" or
// "EPSON 2DA GEN HTTP"), IPImpresora "127.0.0.1:PUERTO" and TipoImpresion 2, the rest kept.
void ApuntarConfiguracionAImpresoraHttp(const QString& Archivo, const QString& Protocolo, int Puerto);
