#pragma once
// WSFEv1's interface and its proxy: one method per operation, in the service's order. Each takes
// the operation's request and returns a new answer, the caller's to keep; one SOAP call each
// (body element the operation, answer read from the operation + "Response", SOAP action
// kEspacioWSFEv1 + the operation), no retry. Every method raises ESOAPException when the answer
// is a Fault and ETransportExecption on every other failure of the exchange; rejected documents,
// Errors and Observaciones arrive as data.

#include "einvoice/usoap.h"
#include "einvoice/wsfev1_prod.h"

#include <QString>
#include <memory>

class ServiceSoap {
public:
  virtual ~ServiceSoap() = default;
  virtual wsfev1_prod::FECAESolicitarResponse FECAESolicitar(const wsfev1_prod::FECAESolicitar_Type& p) = 0;
  virtual wsfev1_prod::FECompTotXRequestResponse FECompTotXRequest(const wsfev1_prod::FECompTotXRequest_Type& p) = 0;
  virtual wsfev1_prod::FEDummyResponse FEDummy(const wsfev1_prod::FEDummy_Type& p) = 0;
  virtual wsfev1_prod::FECompUltimoAutorizadoResponse FECompUltimoAutorizado(
      const wsfev1_prod::FECompUltimoAutorizado_Type& p) = 0;
  virtual wsfev1_prod::FECompConsultarResponse FECompConsultar(const wsfev1_prod::FECompConsultar_Type& p) = 0;
  virtual wsfev1_prod::FECAEARegInformativoResponse FECAEARegInformativo(
      const wsfev1_prod::FECAEARegInformativo_Type& p) = 0;
  virtual wsfev1_prod::FECAEASolicitarResponse FECAEASolicitar(const wsfev1_prod::FECAEASolicitar_Type& p) = 0;
  virtual wsfev1_prod::FECAEASinMovimientoConsultarResponse FECAEASinMovimientoConsultar(
      const wsfev1_prod::FECAEASinMovimientoConsultar_Type& p) = 0;
  virtual wsfev1_prod::FECAEASinMovimientoInformarResponse FECAEASinMovimientoInformar(
      const wsfev1_prod::FECAEASinMovimientoInformar_Type& p) = 0;
  virtual wsfev1_prod::FECAEAConsultarResponse FECAEAConsultar(const wsfev1_prod::FECAEAConsultar_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetCotizacionResponse FEParamGetCotizacion(
      const wsfev1_prod::FEParamGetCotizacion_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposTributosResponse FEParamGetTiposTributos(
      const wsfev1_prod::FEParamGetTiposTributos_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposMonedasResponse FEParamGetTiposMonedas(
      const wsfev1_prod::FEParamGetTiposMonedas_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposIvaResponse FEParamGetTiposIva(const wsfev1_prod::FEParamGetTiposIva_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposOpcionalResponse FEParamGetTiposOpcional(
      const wsfev1_prod::FEParamGetTiposOpcional_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposConceptoResponse FEParamGetTiposConcepto(
      const wsfev1_prod::FEParamGetTiposConcepto_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetPtosVentaResponse FEParamGetPtosVenta(
      const wsfev1_prod::FEParamGetPtosVenta_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposCbteResponse FEParamGetTiposCbte(
      const wsfev1_prod::FEParamGetTiposCbte_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetCondicionIvaReceptorResponse FEParamGetCondicionIvaReceptor(
      const wsfev1_prod::FEParamGetCondicionIvaReceptor_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposDocResponse FEParamGetTiposDoc(const wsfev1_prod::FEParamGetTiposDoc_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetTiposPaisesResponse FEParamGetTiposPaises(
      const wsfev1_prod::FEParamGetTiposPaises_Type& p) = 0;
  virtual wsfev1_prod::FEParamGetActividadesResponse FEParamGetActividades(
      const wsfev1_prod::FEParamGetActividades_Type& p) = 0;
};

class TServiceSoap_Proxy : public ServiceSoap, public TProxySoap {
public:
  TServiceSoap_Proxy(TServicioSoap servicio, const QString& direccion, QString formato, QString transporte);
  // The format and transport texts as the factory composed them ("HTTP:address=https://...").
  const QString& Formato() const { return m_formato; }
  const QString& Transporte() const { return m_transporte; }

  wsfev1_prod::FECAESolicitarResponse FECAESolicitar(const wsfev1_prod::FECAESolicitar_Type& p) override;
  wsfev1_prod::FECompTotXRequestResponse FECompTotXRequest(const wsfev1_prod::FECompTotXRequest_Type& p) override;
  wsfev1_prod::FEDummyResponse FEDummy(const wsfev1_prod::FEDummy_Type& p) override;
  wsfev1_prod::FECompUltimoAutorizadoResponse FECompUltimoAutorizado(
      const wsfev1_prod::FECompUltimoAutorizado_Type& p) override;
  wsfev1_prod::FECompConsultarResponse FECompConsultar(const wsfev1_prod::FECompConsultar_Type& p) override;
  wsfev1_prod::FECAEARegInformativoResponse FECAEARegInformativo(
      const wsfev1_prod::FECAEARegInformativo_Type& p) override;
  wsfev1_prod::FECAEASolicitarResponse FECAEASolicitar(const wsfev1_prod::FECAEASolicitar_Type& p) override;
  wsfev1_prod::FECAEASinMovimientoConsultarResponse FECAEASinMovimientoConsultar(
      const wsfev1_prod::FECAEASinMovimientoConsultar_Type& p) override;
  wsfev1_prod::FECAEASinMovimientoInformarResponse FECAEASinMovimientoInformar(
      const wsfev1_prod::FECAEASinMovimientoInformar_Type& p) override;
  wsfev1_prod::FECAEAConsultarResponse FECAEAConsultar(const wsfev1_prod::FECAEAConsultar_Type& p) override;
  wsfev1_prod::FEParamGetCotizacionResponse FEParamGetCotizacion(
      const wsfev1_prod::FEParamGetCotizacion_Type& p) override;
  wsfev1_prod::FEParamGetTiposTributosResponse FEParamGetTiposTributos(
      const wsfev1_prod::FEParamGetTiposTributos_Type& p) override;
  wsfev1_prod::FEParamGetTiposMonedasResponse FEParamGetTiposMonedas(
      const wsfev1_prod::FEParamGetTiposMonedas_Type& p) override;
  wsfev1_prod::FEParamGetTiposIvaResponse FEParamGetTiposIva(const wsfev1_prod::FEParamGetTiposIva_Type& p) override;
  wsfev1_prod::FEParamGetTiposOpcionalResponse FEParamGetTiposOpcional(
      const wsfev1_prod::FEParamGetTiposOpcional_Type& p) override;
  wsfev1_prod::FEParamGetTiposConceptoResponse FEParamGetTiposConcepto(
      const wsfev1_prod::FEParamGetTiposConcepto_Type& p) override;
  wsfev1_prod::FEParamGetPtosVentaResponse FEParamGetPtosVenta(const wsfev1_prod::FEParamGetPtosVenta_Type& p) override;
  wsfev1_prod::FEParamGetTiposCbteResponse FEParamGetTiposCbte(const wsfev1_prod::FEParamGetTiposCbte_Type& p) override;
  wsfev1_prod::FEParamGetCondicionIvaReceptorResponse FEParamGetCondicionIvaReceptor(
      const wsfev1_prod::FEParamGetCondicionIvaReceptor_Type& p) override;
  wsfev1_prod::FEParamGetTiposDocResponse FEParamGetTiposDoc(const wsfev1_prod::FEParamGetTiposDoc_Type& p) override;
  wsfev1_prod::FEParamGetTiposPaisesResponse FEParamGetTiposPaises(
      const wsfev1_prod::FEParamGetTiposPaises_Type& p) override;
  wsfev1_prod::FEParamGetActividadesResponse FEParamGetActividades(
      const wsfev1_prod::FEParamGetActividades_Type& p) override;

private:
  QString m_formato;
  QString m_transporte;
};

// Declares the service's description ("WSFEV1_PROD": repository wsfev1_prod, service
// ServiceSoap, the 22 operations of OperacionesWSFEv1, each with one input part and one result),
// then registers production (RegistrarServicioWSFEv1(true)). Run once at start-up.
void RegistrarDescripcionWSFEv1();

// A proxy for WSFEv1. An empty address takes the one registered now (production or homologation,
// as the last RegistrarServicioWSFEv1 set it), copied: a later switch leaves this proxy alone.
// Raises an Excepcion when the service was never registered. Callers pass "SOAP:", "HTTP:" and
// an empty address, and make one proxy per call.
std::unique_ptr<ServiceSoap> CrearProxyWSFEv1(const QString& formato = QStringLiteral("SOAP:"),
                                              const QString& transporte = QStringLiteral("HTTP:"),
                                              const QString& direccion = QString());
