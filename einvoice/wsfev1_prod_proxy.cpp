#include "einvoice/wsfev1_prod_proxy.h"

#include "einvoice/uservicios_afip.h"

using namespace wsfev1_prod;

namespace {

void DeclararWSFEv1() {
  RegistrarDescripcionServicio(QStringLiteral("WSFEV1_PROD"), QStringLiteral("wsfev1_prod"),
                               QString::fromLatin1(kServicioWSFEv1), OperacionesWSFEv1());
}

}  // namespace

TServiceSoap_Proxy::TServiceSoap_Proxy(TServicioSoap servicio, const QString& direccion, QString formato,
                                       QString transporte)
    : TProxySoap(std::move(servicio), direccion), m_formato(std::move(formato)), m_transporte(std::move(transporte)) {}

FECAESolicitarResponse TServiceSoap_Proxy::FECAESolicitar(const FECAESolicitar_Type& p) {
  return Llamar<FECAESolicitarResponse>(QStringLiteral("FECAESolicitar"), p);
}
FECompTotXRequestResponse TServiceSoap_Proxy::FECompTotXRequest(const FECompTotXRequest_Type& p) {
  return Llamar<FECompTotXRequestResponse>(QStringLiteral("FECompTotXRequest"), p);
}
FEDummyResponse TServiceSoap_Proxy::FEDummy(const FEDummy_Type& p) {
  return Llamar<FEDummyResponse>(QStringLiteral("FEDummy"), p);
}
FECompUltimoAutorizadoResponse TServiceSoap_Proxy::FECompUltimoAutorizado(const FECompUltimoAutorizado_Type& p) {
  return Llamar<FECompUltimoAutorizadoResponse>(QStringLiteral("FECompUltimoAutorizado"), p);
}
FECompConsultarResponse TServiceSoap_Proxy::FECompConsultar(const FECompConsultar_Type& p) {
  return Llamar<FECompConsultarResponse>(QStringLiteral("FECompConsultar"), p);
}
FECAEARegInformativoResponse TServiceSoap_Proxy::FECAEARegInformativo(const FECAEARegInformativo_Type& p) {
  return Llamar<FECAEARegInformativoResponse>(QStringLiteral("FECAEARegInformativo"), p);
}
FECAEASolicitarResponse TServiceSoap_Proxy::FECAEASolicitar(const FECAEASolicitar_Type& p) {
  return Llamar<FECAEASolicitarResponse>(QStringLiteral("FECAEASolicitar"), p);
}
FECAEASinMovimientoConsultarResponse TServiceSoap_Proxy::FECAEASinMovimientoConsultar(
    const FECAEASinMovimientoConsultar_Type& p) {
  return Llamar<FECAEASinMovimientoConsultarResponse>(QStringLiteral("FECAEASinMovimientoConsultar"), p);
}
FECAEASinMovimientoInformarResponse TServiceSoap_Proxy::FECAEASinMovimientoInformar(
    const FECAEASinMovimientoInformar_Type& p) {
  return Llamar<FECAEASinMovimientoInformarResponse>(QStringLiteral("FECAEASinMovimientoInformar"), p);
}
FECAEAConsultarResponse TServiceSoap_Proxy::FECAEAConsultar(const FECAEAConsultar_Type& p) {
  return Llamar<FECAEAConsultarResponse>(QStringLiteral("FECAEAConsultar"), p);
}
FEParamGetCotizacionResponse TServiceSoap_Proxy::FEParamGetCotizacion(const FEParamGetCotizacion_Type& p) {
  return Llamar<FEParamGetCotizacionResponse>(QStringLiteral("FEParamGetCotizacion"), p);
}
FEParamGetTiposTributosResponse TServiceSoap_Proxy::FEParamGetTiposTributos(const FEParamGetTiposTributos_Type& p) {
  return Llamar<FEParamGetTiposTributosResponse>(QStringLiteral("FEParamGetTiposTributos"), p);
}
FEParamGetTiposMonedasResponse TServiceSoap_Proxy::FEParamGetTiposMonedas(const FEParamGetTiposMonedas_Type& p) {
  return Llamar<FEParamGetTiposMonedasResponse>(QStringLiteral("FEParamGetTiposMonedas"), p);
}
FEParamGetTiposIvaResponse TServiceSoap_Proxy::FEParamGetTiposIva(const FEParamGetTiposIva_Type& p) {
  return Llamar<FEParamGetTiposIvaResponse>(QStringLiteral("FEParamGetTiposIva"), p);
}
FEParamGetTiposOpcionalResponse TServiceSoap_Proxy::FEParamGetTiposOpcional(const FEParamGetTiposOpcional_Type& p) {
  return Llamar<FEParamGetTiposOpcionalResponse>(QStringLiteral("FEParamGetTiposOpcional"), p);
}
FEParamGetTiposConceptoResponse TServiceSoap_Proxy::FEParamGetTiposConcepto(const FEParamGetTiposConcepto_Type& p) {
  return Llamar<FEParamGetTiposConceptoResponse>(QStringLiteral("FEParamGetTiposConcepto"), p);
}
FEParamGetPtosVentaResponse TServiceSoap_Proxy::FEParamGetPtosVenta(const FEParamGetPtosVenta_Type& p) {
  return Llamar<FEParamGetPtosVentaResponse>(QStringLiteral("FEParamGetPtosVenta"), p);
}
FEParamGetTiposCbteResponse TServiceSoap_Proxy::FEParamGetTiposCbte(const FEParamGetTiposCbte_Type& p) {
  return Llamar<FEParamGetTiposCbteResponse>(QStringLiteral("FEParamGetTiposCbte"), p);
}
FEParamGetCondicionIvaReceptorResponse TServiceSoap_Proxy::FEParamGetCondicionIvaReceptor(
    const FEParamGetCondicionIvaReceptor_Type& p) {
  return Llamar<FEParamGetCondicionIvaReceptorResponse>(QStringLiteral("FEParamGetCondicionIvaReceptor"), p);
}
FEParamGetTiposDocResponse TServiceSoap_Proxy::FEParamGetTiposDoc(const FEParamGetTiposDoc_Type& p) {
  return Llamar<FEParamGetTiposDocResponse>(QStringLiteral("FEParamGetTiposDoc"), p);
}
FEParamGetTiposPaisesResponse TServiceSoap_Proxy::FEParamGetTiposPaises(const FEParamGetTiposPaises_Type& p) {
  return Llamar<FEParamGetTiposPaisesResponse>(QStringLiteral("FEParamGetTiposPaises"), p);
}
FEParamGetActividadesResponse TServiceSoap_Proxy::FEParamGetActividades(const FEParamGetActividades_Type& p) {
  return Llamar<FEParamGetActividadesResponse>(QStringLiteral("FEParamGetActividades"), p);
}

void RegistrarDescripcionWSFEv1() {
  DeclararWSFEv1();
  RegistrarServicioWSFEv1(true);
}

std::unique_ptr<ServiceSoap> CrearProxyWSFEv1(const QString& formato, const QString& transporte,
                                              const QString& direccion) {
  const QString nombre = QString::fromLatin1(kServicioWSFEv1);
  // The description is fixed: a proxy made before the start-up's declaration still has it.
  if (RecursoDescripcionServicio(nombre).isEmpty()) DeclararWSFEv1();
  TServicioSoap servicio = ServicioSoapRegistrado(nombre);
  const QString destino = direccion.isEmpty() ? servicio.Direccion : direccion;
  const QString formatoCompleto = formato + QStringLiteral("Style=") + servicio.Estilo;
  return std::make_unique<TServiceSoap_Proxy>(std::move(servicio), destino, formatoCompleto,
                                              transporte + QStringLiteral("address=") + destino);
}
