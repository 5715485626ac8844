// Pointing a settings file at the stand-in.
#include "tools/nube-local/apuntar.h"

#include "platform/json.h"
#include "tools/nube-local/servidor.h"

// All seven keys go into the "local" section through one call. The mail, clock and favicon keys
// share the web site's address, while the other four take an address of their own from the running
// server.
void ApuntarConfiguracionANube(const QString& archivo, const TNubeLocal& nube) {
  JsonFijarTextosEnSeccion(archivo, "local",
                           {{"UrlApiNube", nube.UrlBase()},
                            {"UrlModelosNube", nube.UrlModelo()},
                            {"ServidorCorreo", nube.UrlSitioWeb()},
                            {"ServidorHoraInternet", nube.UrlSitioWeb()},
                            {"UrlWebSocketNube", nube.UrlWebSocket()},
                            {"UrlImagenesPantallaCliente", nube.UrlImagenesPantallaCliente()},
                            {"ServidorFavicon", nube.UrlSitioWeb()}});
}
