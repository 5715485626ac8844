#pragma once
// Points the cloud client at a local stand-in of the cloud as the demo account's point of sale,
// and back to nothing afterwards.

#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

inline void ApuntarClienteANube(const TNubeLocal& nube) {
  UrlApiNube = nube.UrlBase();
  UrlModelosNube = nube.UrlModelo();
  EstablecerIntentarLoginOnline(true);
  EstablecerTokenApi(QString());
  UsuarioLogin = "admin@demo";
  EstablecerCredencialesNube("admin@demo", "demo1234");
}

inline void DesapuntarCliente() {
  EstablecerIntentarLoginOnline(false);
  EstablecerTokenApi(QString());
  EstablecerCredencialesNube(QString(), QString());
  UrlApiNube.clear();
  UrlModelosNube.clear();
}
