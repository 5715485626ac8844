#pragma once
// Points the "local" section of a settings file (config.json) at a running afip-local: the seven
// hosts of the tax authority's services, production and homologation alike, and ArchivoCAAfip
// (its ca.pem), the installation values the e-invoicing calls read. Every other section and key
// is kept. A file that is not a JSON object is refused (raises Excepcion) rather than replaced.
// Both afip-local --apuntar-config and the tests use it.

#include <QString>

class TAfipLocal;

void ApuntarConfiguracionAAfip(const QString& archivo, const TAfipLocal& afip);
