/*
 * Gives each WSFEv1 data class a single list of its elements, which the SOAP layer follows both to
 * write a request and to read an answer. A list's order is the order on the wire, so moving a line
 * changes the message. Containers name their nested objects and arrays, whose own lists are then
 * used, and derived classes run the base list before adding theirs. The end of the code joins XML
 * names to class names held as text, which has to happen before the SOAP layer looks these types
 * up by name.
 */
#include "einvoice/wsfev1_prod.h"

#include <mutex>

namespace wsfev1_prod {

void FEAuthRequest::Describir(TDescriptorSoap& d) {
  d.Texto("Token", Token, kOpcional);
  d.Texto("Sign", Sign, kOpcional);
  // Without kOpcional the number is written even when 0, so a request whose Cuit was not set still
  // carries the element.
  d.Int64("Cuit", Cuit);
}

void Err::Describir(TDescriptorSoap& d) {
  d.Int32("Code", Code);
  d.Texto("Msg", Msg, kOpcional);
}

void Obs::Describir(TDescriptorSoap& d) {
  d.Int32("Code", Code);
  d.Texto("Msg", Msg, kOpcional);
}

void Evt::Describir(TDescriptorSoap& d) {
  d.Int32("Code", Code);
  d.Texto("Msg", Msg, kOpcional);
}

void FECabRequest::Describir(TDescriptorSoap& d) {
  // CantReg is not worked out from the details: the caller sets it to match the items placed in
  // FeDetReq. The CAE and CAEA headers inherit this list unchanged.
  d.Int32("CantReg", CantReg);
  d.Int32("PtoVta", PtoVta);
  d.Int32("CbteTipo", CbteTipo);
}

void CbteAsoc::Describir(TDescriptorSoap& d) {
  d.Int32("Tipo", Tipo);
  d.Int32("PtoVta", PtoVta);
  d.Int64("Nro", Nro);
  // Here Cuit is text and optional, unlike the numeric one in FEAuthRequest: left empty, the
  // element is omitted instead of going out as 0.
  d.Texto("Cuit", Cuit, kOpcional);
  d.Texto("CbteFch", CbteFch, kOpcional);
}

void Tributo::Describir(TDescriptorSoap& d) {
  // Id is 16 bits wide here but 32 in AlicIva; the call has to match the member's type, since the
  // descriptor also stores into it when reading.
  d.Int16("Id", Id);
  d.Texto("Desc", Desc, kOpcional);
  d.Texto("BaseImp", BaseImp);
  d.Texto("Alic", Alic);
  d.Texto("Importe", Importe);
}

void AlicIva::Describir(TDescriptorSoap& d) {
  d.Int32("Id", Id);
  d.Texto("BaseImp", BaseImp);
  d.Texto("Importe", Importe);
}

void Opcional::Describir(TDescriptorSoap& d) {
  d.Texto("Id", Id, kOpcional);
  d.Texto("Valor", Valor, kOpcional);
}

void Comprador::Describir(TDescriptorSoap& d) {
  d.Int32("DocTipo", DocTipo);
  d.Int64("DocNro", DocNro);
  d.Texto("Porcentaje", Porcentaje);
}

void Actividad::Describir(TDescriptorSoap& d) { d.Int64("Id", Id); }

void Periodo::Describir(TDescriptorSoap& d) {
  d.Texto("FchDesde", FchDesde, kOpcional);
  d.Texto("FchHasta", FchHasta, kOpcional);
}

// PeriodoAsoc is left out on purpose: an associated period is never sent.
void FEDetRequest::Describir(TDescriptorSoap& d) {
  d.Int32("Concepto", Concepto);
  d.Int32("DocTipo", DocTipo);
  d.Int64("DocNro", DocNro);
  d.Int64("CbteDesde", CbteDesde);
  d.Int64("CbteHasta", CbteHasta);
  d.Texto("CbteFch", CbteFch, kOpcional);
  // The six amounts from here to ImpIVA are required: one left empty goes out as an empty element,
  // so a zero amount has to be set as text by the caller.
  d.Texto("ImpTotal", ImpTotal);
  d.Texto("ImpTotConc", ImpTotConc);
  d.Texto("ImpNeto", ImpNeto);
  d.Texto("ImpOpEx", ImpOpEx);
  d.Texto("ImpTrib", ImpTrib);
  d.Texto("ImpIVA", ImpIVA);
  d.Texto("FchServDesde", FchServDesde, kOpcional);
  d.Texto("FchServHasta", FchServHasta, kOpcional);
  d.Texto("FchVtoPago", FchVtoPago, kOpcional);
  d.Texto("MonId", MonId, kOpcional);
  d.Texto("MonCotiz", MonCotiz, kOpcional);
  d.Texto("CanMisMonExt", CanMisMonExt, kOpcional);
  // 0 stands for "not given" and is not written, so this element can never be sent with the value
  // 0.
  d.Int32("CondicionIVAReceptorId", CondicionIVAReceptorId, kOpcional);
  // An array without items leaves no wrapper element behind. With one rate, Iva is written as an
  // Iva element holding one AlicIva.
  d.Arreglo("CbtesAsoc", CbtesAsoc, kOpcional);
  d.Arreglo("Tributos", Tributos, kOpcional);
  d.Arreglo("Iva", Iva, kOpcional);
  d.Arreglo("Opcionales", Opcionales, kOpcional);
  d.Arreglo("Compradores", Compradores, kOpcional);
  d.Arreglo("Actividades", Actividades, kOpcional);
}

void FECAEADetRequest::Describir(TDescriptorSoap& d) {
  // The qualified call runs the inherited list first, as the schema puts base elements before
  // added ones; unqualified, it would call this same method without end.
  FEDetRequest::Describir(d);
  d.Texto("CAEA", CAEA, kOpcional);
  d.Texto("CbteFchHsGen", CbteFchHsGen, kOpcional);
}

void FECAERequest::Describir(TDescriptorSoap& d) {
  // kOpcional does not suppress a nested object: FeCabReq exists from construction and is written
  // even when nothing in it was set.
  d.Objeto("FeCabReq", FeCabReq, kOpcional);
  // The item name comes from the array class: FeDetReq holds FECAEDetRequest elements here, and
  // FECAEADetRequest elements in the CAEA request below.
  d.Arreglo("FeDetReq", FeDetReq, kOpcional);
}

void FECAEARequest::Describir(TDescriptorSoap& d) {
  d.Objeto("FeCabReq", FeCabReq, kOpcional);
  d.Arreglo("FeDetReq", FeDetReq, kOpcional);
}

void FECabResponse::Describir(TDescriptorSoap& d) {
  d.Int64("Cuit", Cuit);
  d.Int32("PtoVta", PtoVta);
  d.Int32("CbteTipo", CbteTipo);
  d.Texto("FchProceso", FchProceso, kOpcional);
  d.Int32("CantReg", CantReg);
  d.Texto("Resultado", Resultado, kOpcional);
  d.Texto("Reproceso", Reproceso, kOpcional);
}

void FEDetResponse::Describir(TDescriptorSoap& d) {
  d.Int32("Concepto", Concepto);
  d.Int32("DocTipo", DocTipo);
  d.Int64("DocNro", DocNro);
  d.Int64("CbteDesde", CbteDesde);
  d.Int64("CbteHasta", CbteHasta);
  d.Texto("CbteFch", CbteFch, kOpcional);
  d.Texto("Resultado", Resultado, kOpcional);
  d.Arreglo("Observaciones", Observaciones, kOpcional);
}

void FECAEDetResponse::Describir(TDescriptorSoap& d) {
  FEDetResponse::Describir(d);
  // A missing CAE reads as empty text, so Resultado, Observaciones and the answer's Errors are
  // what tell why there is none.
  d.Texto("CAE", CAE, kOpcional);
  d.Texto("CAEFchVto", CAEFchVto, kOpcional);
}

void FECAEADetResponse::Describir(TDescriptorSoap& d) {
  FEDetResponse::Describir(d);
  d.Texto("CAEA", CAEA, kOpcional);
}

void FECAEResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FeCabResp", FeCabResp, kOpcional);
  d.Arreglo("FeDetResp", FeDetResp, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
}

void FECAEAResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("FeCabResp", FeCabResp, kOpcional);
  d.Arreglo("FeDetResp", FeDetResp, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
}

void FECAEAGet::Describir(TDescriptorSoap& d) {
  d.Texto("CAEA", CAEA, kOpcional);
  d.Int32("Periodo", Periodo);
  d.Int16("Orden", Orden);
  d.Texto("FchVigDesde", FchVigDesde, kOpcional);
  d.Texto("FchVigHasta", FchVigHasta, kOpcional);
  d.Texto("FchTopeInf", FchTopeInf, kOpcional);
  d.Texto("FchProceso", FchProceso, kOpcional);
  d.Arreglo("Observaciones", Observaciones, kOpcional);
}

void FECAEAGetResponse::Describir(TDescriptorSoap& d) {
  // ResultGet is an object, not a pointer: when the answer brings only Errors it is still there,
  // with empty texts and zeros, so its presence proves nothing.
  d.Objeto("ResultGet", ResultGet, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void FECAEASinMov::Describir(TDescriptorSoap& d) {
  d.Texto("CAEA", CAEA, kOpcional);
  d.Texto("FchProceso", FchProceso, kOpcional);
  d.Int32("PtoVta", PtoVta);
}

void FECAEASinMovConsResponse::Describir(TDescriptorSoap& d) {
  // An array here, where FECAEAGetResponse has a single object: no rows simply leaves it empty.
  d.Arreglo("ResultGet", ResultGet, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void FECAEASinMovResponse::Describir(TDescriptorSoap& d) {
  // The result extends the record itself, so CAEA, FchProceso and PtoVta sit beside Resultado and
  // Errors, with no ResultGet around them.
  FECAEASinMov::Describir(d);
  d.Texto("Resultado", Resultado, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void FECompConsultaReq::Describir(TDescriptorSoap& d) {
  d.Int32("CbteTipo", CbteTipo);
  d.Int64("CbteNro", CbteNro);
  d.Int32("PtoVta", PtoVta);
}

void FECompConsResponse::Describir(TDescriptorSoap& d) {
  // FECAEDetRequest adds no list of its own, so this runs the one of FEDetRequest; PeriodoAsoc is
  // therefore not read back either.
  FECAEDetRequest::Describir(d);
  d.Texto("Resultado", Resultado, kOpcional);
  d.Texto("CodAutorizacion", CodAutorizacion, kOpcional);
  d.Texto("EmisionTipo", EmisionTipo, kOpcional);
  d.Texto("FchVto", FchVto, kOpcional);
  d.Texto("FchProceso", FchProceso, kOpcional);
  d.Arreglo("Observaciones", Observaciones, kOpcional);
  // PtoVta and CbteTipo come last, after the outcome, although in the request headers they lead.
  d.Int32("PtoVta", PtoVta);
  d.Int32("CbteTipo", CbteTipo);
}

void FECompConsultaResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("ResultGet", ResultGet, kOpcional);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void FERecuperaLastCbteResponse::Describir(TDescriptorSoap& d) {
  d.Int32("PtoVta", PtoVta);
  d.Int32("CbteTipo", CbteTipo);
  // A missing CbteNro also reads as 0, so Errors has to be looked at before taking 0 as the last
  // number. It is 32 bits wide here, against 64 in FECompConsultaReq.
  d.Int32("CbteNro", CbteNro);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void FERegXReqResponse::Describir(TDescriptorSoap& d) {
  d.Int32("RegXReq", RegXReq);
  d.Arreglo("Errors", Errors, kOpcional);
  d.Arreglo("Events", Events, kOpcional);
}

void DummyResponse::Describir(TDescriptorSoap& d) {
  d.Texto("AppServer", AppServer, kOpcional);
  d.Texto("DbServer", DbServer, kOpcional);
  d.Texto("AuthServer", AuthServer, kOpcional);
}

}  // namespace wsfev1_prod

namespace {

// Every class of the module under its XML name: the request classes under the bare operation
// name, every other class under its own.
// clang-format off
const char* const kTiposWSFEv1[] = {
    "FEAuthRequest", "Err", "Obs", "Evt", "ArrayOfErr", "ArrayOfObs", "ArrayOfEvt", "FECabRequest",
    "FECAECabRequest", "FECAEACabRequest", "CbteAsoc", "Tributo", "AlicIva", "Opcional", "Comprador",
    "Actividad", "Periodo", "ArrayOfCbteAsoc", "ArrayOfTributo", "ArrayOfAlicIva", "ArrayOfOpcional",
    "ArrayOfComprador", "ArrayOfActividad", "FEDetRequest", "FECAEDetRequest", "FECAEADetRequest",
    "ArrayOfFECAEDetRequest", "ArrayOfFECAEADetRequest", "FECAERequest", "FECAEARequest", "FECabResponse",
    "FECAECabResponse", "FECAEACabResponse", "FEDetResponse", "FECAEDetResponse", "FECAEADetResponse",
    "ArrayOfFECAEDetResponse", "ArrayOfFECAEADetResponse", "FECAEResponse", "FECAEAResponse", "FECAEAGet",
    "FECAEAGetResponse", "FECAEASinMov", "ArrayOfFECAEASinMov", "FECAEASinMovConsResponse",
    "FECAEASinMovResponse", "FECompConsultaReq", "FECompConsResponse", "FECompConsultaResponse",
    "FERecuperaLastCbteResponse", "FERegXReqResponse", "DummyResponse", "Cotizacion", "FECotizacionResponse",
    "CondicionIvaReceptor", "TributoTipo", "Moneda", "IvaTipo", "OpcionalTipo", "ConceptoTipo", "PtoVenta",
    "CbteTipo", "DocTipo", "PaisTipo", "ActividadesTipo", "ArrayOfCondicionIvaReceptor", "ArrayOfTributoTipo",
    "ArrayOfMoneda", "ArrayOfIvaTipo", "ArrayOfOpcionalTipo", "ArrayOfConceptoTipo", "ArrayOfPtoVenta",
    "ArrayOfCbteTipo", "ArrayOfDocTipo", "ArrayOfPaisTipo", "ArrayOfActividadesTipo",
    "CondicionIvaReceptorResponse", "FETributoResponse", "MonedaResponse", "IvaTipoResponse",
    "OpcionalTipoResponse", "ConceptoTipoResponse", "FEPtoVentaResponse", "CbteTipoResponse",
    "DocTipoResponse", "FEPaisResponse", "FEActividadesResponse",
};
// clang-format on

}  // namespace

void RegistrarTiposWSFEv1() {
  static std::once_flag una;
  // Callers arriving while the first one registers wait until it ends, so none goes on with a
  // half-filled registry. If the registration throws, the next call tries again.
  std::call_once(una, [] {
    const QString ns = QString::fromLatin1(kEspacioWSFEv1);
    // "Err" becomes the class name "wsfev1_prod::Err". These are plain strings the compiler does
    // not check: renaming a class means changing its entry in the table too.
    for (const char* tipo : kTiposWSFEv1)
      RegistrarTipoSoap(ns, QString::fromLatin1(tipo), QStringLiteral("wsfev1_prod::") + QString::fromLatin1(tipo));
    // Each operation gives two entries: "FECAESolicitar" maps to wsfev1_prod::FECAESolicitar_Type
    // and "FECAESolicitarResponse" to the class of that name. An operation added to the list needs
    // both classes under exactly these names.
    for (const auto& operacion : OperacionesWSFEv1()) {
      RegistrarTipoSoap(ns, operacion, QStringLiteral("wsfev1_prod::") + operacion + QStringLiteral("_Type"));
      const QString respuesta = operacion + QStringLiteral("Response");
      RegistrarTipoSoap(ns, respuesta, QStringLiteral("wsfev1_prod::") + respuesta);
    }
  });
}
