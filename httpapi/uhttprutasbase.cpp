// The routes this subsystem answers itself: the device state, the device registration and the
// two logins. Each is how a caller gets its credentials, so each answers anyone.
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpdispositivos.h"
#include "httpapi/uhttplogin.h"
#include "httpapi/uhttppedidos.h"
#include "httpapi/uhttppedidosmesa.h"
#include "httpapi/uhttprutas.h"

void InstalarRutasBaseHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarGET(QStringLiteral("me"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
    const TRespuestaDispositivo d = VerificarDispositivoContado(s.Cabeceras);
    return {d.code, d.body};
  });
  Rutas.InstalarGET(QStringLiteral("validateLogin"), TAccesoRuta::Publico, RutaValidarLogin);
  Rutas.InstalarPOST(QStringLiteral("register-device"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
    if (!AdmitirEnElMinuto(QStringLiteral("register-device ") + s.DireccionRemota, kRegistrosPorOrigen))
      return {429, QStringLiteral("{\"status\": \"error\", \"message\": \"Demasiados registros desde esta dirección: "
                                  "intente de nuevo en un minuto\"}")};
    const TRespuestaRegistro r = RegistrarDispositivoHTTP(s.Cuerpo);
    return {r.status, r.body};
  });
  Rutas.InstalarPOST(QStringLiteral("login"), TAccesoRuta::Publico, LoginVendedorHTTP);
}

void InstalarRutasHTTP(TRutasHttp& Rutas) {
  InstalarRutasBaseHTTP(Rutas);
  InstalarRutasDatosHTTP(Rutas);
  InstalarRutasPedidosMesaHTTP(Rutas);
  InstalarRutasPedidosHTTP(Rutas);
}
