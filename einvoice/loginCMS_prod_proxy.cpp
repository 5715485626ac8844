#include "einvoice/loginCMS_prod_proxy.h"

#include "einvoice/uservicios_afip.h"

namespace {

void DeclararLoginCMS() {
  RegistrarDescripcionServicio(QStringLiteral("LOGINCMS_PROD"), QStringLiteral("loginCMS_prod"),
                               QString::fromLatin1(kServicioLoginCMS), QStringList{QStringLiteral("loginCms")});
}

}  // namespace

TLoginCMS_Proxy::TLoginCMS_Proxy(TServicioSoap servicio, const QString& direccion, QString formato, QString transporte)
    : TProxySoap(std::move(servicio), direccion), m_formato(std::move(formato)), m_transporte(std::move(transporte)) {}

loginCmsResponse TLoginCMS_Proxy::loginCms(const loginCms_Type& loginCmsParam) {
  return Llamar<loginCmsResponse>(QStringLiteral("loginCms"), loginCmsParam);
}

void RegistrarDescripcionLoginCMS() {
  DeclararLoginCMS();
  RegistrarServicioLoginCMS(true);
}

std::unique_ptr<LoginCMS> CrearProxyLoginCMS(const QString& formato, const QString& transporte, const QString& direccion) {
  const QString nombre = QString::fromLatin1(kServicioLoginCMS);
  // The description is fixed: a proxy made before the start-up's registration still has it.
  if (RecursoDescripcionServicio(nombre).isEmpty()) DeclararLoginCMS();
  TServicioSoap servicio = ServicioSoapRegistrado(nombre);
  const QString destino = direccion.isEmpty() ? servicio.Direccion : direccion;
  const QString formatoCompleto = formato + QStringLiteral("Style=") + servicio.Estilo;
  return std::make_unique<TLoginCMS_Proxy>(std::move(servicio), destino, formatoCompleto,
                                           transporte + QStringLiteral("address=") + destino);
}
