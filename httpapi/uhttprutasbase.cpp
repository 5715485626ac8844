// The routes this subsystem answers itself: the device state, the device registration and the
// two logins.
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpdispositivos.h"
#include "httpapi/uhttplogin.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"

void InstalarRutasBaseHTTP() {
  InstalarRutaGET(
      QStringLiteral("me"),
      [](TTCPHttpThrd& c, const QString&, QStringList&, int& estado) {
        const TRespuestaDispositivo d = VerificarDispositivo(c.RequestHeaders);
        estado = d.code;
        return d.body;
      },
      false);
  InstalarRutaGET(
      QStringLiteral("validateLogin"),
      [](TTCPHttpThrd& c, const QString&, QStringList& p, int& estado) { return RutaValidarLogin(c, p, estado); }, false);
  InstalarRutaPOST(QStringLiteral("register-device"), [](TTCPHttpThrd& c, const QString& cuerpo, int& estado) {
    const TRespuestaRegistro r = RegistrarDispositivoHTTP(c, cuerpo);
    estado = r.status;
    return r.body;
  });
  InstalarRutaPOST(QStringLiteral("login"),
                   [](TTCPHttpThrd& c, const QString& cuerpo, int& estado) { return LoginVendedorHTTP(c, cuerpo, estado); });
}
