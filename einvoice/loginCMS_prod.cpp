#include "einvoice/loginCMS_prod.h"

#include "settings/variables_configuracion.h"

QString DireccionProduccionLoginCMS() {
  return DireccionServicioAfip(ServidorWSAAProduccion, QString::fromLatin1(kRutaLoginCMS));
}

QString DireccionHomologacionLoginCMS() {
  return DireccionServicioAfip(ServidorWSAAHomologacion, QString::fromLatin1(kRutaLoginCMS));
}

QString DireccionLoginCMS() {
  const QString servicio = QString::fromLatin1(kServicioLoginCMS);
  if (!EstaRegistradoServicioSoap(servicio)) return DireccionProduccionLoginCMS();
  return ServicioSoapRegistrado(servicio).Direccion;
}

void RegistrarFallaLoginCMS() {
  RegistrarTipoSoap(DireccionLoginCMS(), QStringLiteral("LoginFault"), QStringLiteral("LoginFault"));
}
