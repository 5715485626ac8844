// Pointing a settings file at afip-local.
#include "tools/afip-local/apuntar.h"

#include "platform/json.h"
#include "tools/afip-local/afiplocal.h"

// The fake serves its services from one host and tells them apart by path, so one base address
// fits the seven host keys. UrlBase carries the port bound by Iniciar, so call this once the fake
// is serving.
void ApuntarConfiguracionAAfip(const QString& archivo, const TAfipLocal& afip) {
  const QString url = afip.UrlBase();
  JsonFijarTextosEnSeccion(archivo, "local",
                           {{"ServidorWSAAProduccion", url},
                            {"ServidorWSAAHomologacion", url},
                            {"ServidorWSFEv1Produccion", url},
                            {"ServidorWSFEv1Homologacion", url},
                            {"ServidorPadronA5", url},
                            {"ServidorWSMTXCAProduccion", url},
                            {"ServidorWSMTXCAHomologacion", url},
                            {"ArchivoCAAfip", afip.ArchivoCA()}});
}
