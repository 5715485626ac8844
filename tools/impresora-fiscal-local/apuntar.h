#pragma once
// Points the "demo" section of a settings file (config.json) at a running stand-in printer: the
// protocol of its brand, its port, the speed "9600" and serial printing (TipoImpresion 2), the
// values the demo account's start-up reads. Every other section and key is kept. A file that is
// not a JSON object is refused (raises Excepcion) rather than replaced.

#include "tools/impresora-fiscal-local/tramas.h"

#include <QString>

void ApuntarConfiguracionAImpresora(const QString& Archivo, TMarcaSimulada Marca, const QString& Puerto);
