// The request and answer classes of the 22 operations.
#include "einvoice/wsfev1_prod.h"

const QStringList& OperacionesWSFEv1() {
  static const QStringList operaciones = {
      QStringLiteral("FECAESolicitar"),
      QStringLiteral("FECompTotXRequest"),
      QStringLiteral("FEDummy"),
      QStringLiteral("FECompUltimoAutorizado"),
      QStringLiteral("FECompConsultar"),
      QStringLiteral("FECAEARegInformativo"),
      QStringLiteral("FECAEASolicitar"),
      QStringLiteral("FECAEASinMovimientoConsultar"),
      QStringLiteral("FECAEASinMovimientoInformar"),
      QStringLiteral("FECAEAConsultar"),
      QStringLiteral("FEParamGetCotizacion"),
      QStringLiteral("FEParamGetTiposTributos"),
      QStringLiteral("FEParamGetTiposMonedas"),
      QStringLiteral("FEParamGetTiposIva"),
      QStringLiteral("FEParamGetTiposOpcional"),
      QStringLiteral("FEParamGetTiposConcepto"),
      QStringLiteral("FEParamGetPtosVenta"),
      QStringLiteral("FEParamGetTiposCbte"),
      QStringLiteral("FEParamGetCondicionIvaReceptor"),
      QStringLiteral("FEParamGetTiposDoc"),
      QStringLiteral("FEParamGetTiposPaises"),
      QStringLiteral("FEParamGetActividades"),
  };
  return operaciones;
}

namespace wsfev1_prod {

void TPeticionSoloAuthWSFEv1::Describir(TDescriptorSoap& d) { d.Objeto("Auth", Auth, kOpcional); }

void FECAESolicitar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Objeto("FeCAEReq", FeCAEReq, kOpcional);
}
void FECAESolicitarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAESolicitarResult", FECAESolicitarResult, kOpcional);
}

void FECompTotXRequestResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECompTotXRequestResult", FECompTotXRequestResult, kOpcional);
}

void FEDummy_Type::Describir(TDescriptorSoap&) {}
void FEDummyResponse::Describir(TDescriptorSoap& d) { d.Objeto("FEDummyResult", FEDummyResult, kOpcional); }

void FECompUltimoAutorizado_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Int32("PtoVta", PtoVta);
  d.Int32("CbteTipo", CbteTipo);
}
void FECompUltimoAutorizadoResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECompUltimoAutorizadoResult", FECompUltimoAutorizadoResult, kOpcional);
}

void FECompConsultar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Objeto("FeCompConsReq", FeCompConsReq, kOpcional);
}
void FECompConsultarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECompConsultarResult", FECompConsultarResult, kOpcional);
}

void FECAEARegInformativo_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Objeto("FeCAEARegInfReq", FeCAEARegInfReq, kOpcional);
}
void FECAEARegInformativoResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAEARegInformativoResult", FECAEARegInformativoResult, kOpcional);
}

void FECAEASolicitar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Int32("Periodo", Periodo);
  d.Int16("Orden", Orden);
}
void FECAEASolicitarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAEASolicitarResult", FECAEASolicitarResult, kOpcional);
}

void FECAEASinMovimientoConsultar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Texto("CAEA", CAEA, kOpcional);
  d.Int32("PtoVta", PtoVta);
}
void FECAEASinMovimientoConsultarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAEASinMovimientoConsultarResult", FECAEASinMovimientoConsultarResult, kOpcional);
}

void FECAEASinMovimientoInformar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Int32("PtoVta", PtoVta);
  d.Texto("CAEA", CAEA, kOpcional);
}
void FECAEASinMovimientoInformarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAEASinMovimientoInformarResult", FECAEASinMovimientoInformarResult, kOpcional);
}

void FECAEAConsultar_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Int32("Periodo", Periodo);
  d.Int16("Orden", Orden);
}
void FECAEAConsultarResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FECAEAConsultarResult", FECAEAConsultarResult, kOpcional);
}

void FEParamGetCotizacion_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Texto("MonId", MonId, kOpcional);
  d.Texto("FchCotiz", FchCotiz, kOpcional);
}
void FEParamGetCotizacionResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetCotizacionResult", FEParamGetCotizacionResult, kOpcional);
}

void FEParamGetTiposTributosResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposTributosResult", FEParamGetTiposTributosResult, kOpcional);
}
void FEParamGetTiposMonedasResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposMonedasResult", FEParamGetTiposMonedasResult, kOpcional);
}
void FEParamGetTiposIvaResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposIvaResult", FEParamGetTiposIvaResult, kOpcional);
}
void FEParamGetTiposOpcionalResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposOpcionalResult", FEParamGetTiposOpcionalResult, kOpcional);
}
void FEParamGetTiposConceptoResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposConceptoResult", FEParamGetTiposConceptoResult, kOpcional);
}
void FEParamGetPtosVentaResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetPtosVentaResult", FEParamGetPtosVentaResult, kOpcional);
}
void FEParamGetTiposCbteResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposCbteResult", FEParamGetTiposCbteResult, kOpcional);
}

void FEParamGetCondicionIvaReceptor_Type::Describir(TDescriptorSoap& d) {
  d.Objeto("Auth", Auth, kOpcional);
  d.Texto("ClaseCmp", ClaseCmp, kOpcional);
}
void FEParamGetCondicionIvaReceptorResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetCondicionIvaReceptorResult", FEParamGetCondicionIvaReceptorResult, kOpcional);
}

void FEParamGetTiposDocResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposDocResult", FEParamGetTiposDocResult, kOpcional);
}
void FEParamGetTiposPaisesResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetTiposPaisesResult", FEParamGetTiposPaisesResult, kOpcional);
}
void FEParamGetActividadesResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FEParamGetActividadesResult", FEParamGetActividadesResult, kOpcional);
}

}  // namespace wsfev1_prod
