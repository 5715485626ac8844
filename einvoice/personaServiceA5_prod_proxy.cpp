#include "einvoice/personaServiceA5_prod_proxy.h"

#include "einvoice/uservicios_afip.h"

namespace a5 = personaServiceA5_prod;

namespace {

void DeclararPadronA5() {
  RegistrarDescripcionServicio(QStringLiteral("PERSONASERVICEA5_PROD"), QStringLiteral("personaServiceA5_prod"),
                               QString::fromLatin1(kServicioPadronA5), OperacionesPadronA5());
}

}  // namespace

TPersonaServiceA5_Proxy::TPersonaServiceA5_Proxy(TServicioSoap servicio, const QString& direccion, QString formato,
                                                 QString transporte)
    : TProxySoap(std::move(servicio), direccion), m_formato(std::move(formato)), m_transporte(std::move(transporte)) {}

a5::getPersonaResponse TPersonaServiceA5_Proxy::getPersona(const a5::getPersona& p) {
  return Llamar<a5::getPersonaResponse>(QStringLiteral("getPersona"), p);
}
a5::getPersonaListResponse TPersonaServiceA5_Proxy::getPersonaList(const a5::getPersonaList& p) {
  return Llamar<a5::getPersonaListResponse>(QStringLiteral("getPersonaList"), p);
}
a5::getPersona_v2Response TPersonaServiceA5_Proxy::getPersona_v2(const a5::getPersona_v2& p) {
  return Llamar<a5::getPersona_v2Response>(QStringLiteral("getPersona_v2"), p);
}
a5::dummyResponse TPersonaServiceA5_Proxy::dummy(const a5::dummy& p) {
  return Llamar<a5::dummyResponse>(QStringLiteral("dummy"), p);
}
a5::getPersonaList_v2Response TPersonaServiceA5_Proxy::getPersonaList_v2(const a5::getPersonaList_v2& p) {
  return Llamar<a5::getPersonaList_v2Response>(QStringLiteral("getPersonaList_v2"), p);
}

void RegistrarDescripcionPadronA5() {
  DeclararPadronA5();
  RegistrarServicioPadronA5();
}

std::unique_ptr<PersonaServiceA5> CrearProxyPadronA5(const QString& formato, const QString& transporte,
                                                     const QString& direccion) {
  const QString nombre = QString::fromLatin1(kServicioPadronA5);
  // The description is fixed: a proxy made before the start-up's declaration still has it.
  if (RecursoDescripcionServicio(nombre).isEmpty()) DeclararPadronA5();
  TServicioSoap servicio = ServicioSoapRegistrado(nombre);
  const QString destino = direccion.isEmpty() ? servicio.Direccion : direccion;
  const QString formatoCompleto = formato + QStringLiteral("Style=") + servicio.Estilo;
  return std::make_unique<TPersonaServiceA5_Proxy>(std::move(servicio), destino, formatoCompleto,
                                                   transporte + QStringLiteral("address=") + destino);
}
