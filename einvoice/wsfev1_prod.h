#pragma once
// The message classes of the tax authority's WSFEv1 service: one class per complex type of its
// schema, named as the type, one member per element with the element's name, in schema order
// (a derived type's inherited elements first). Each class lists its elements, with their
// presence, in Describir (wsfev1_prod*.cpp); the SOAP layer (einvoice/usoap.h) writes and reads
// them through that list, every element qualified in kEspacioWSFEv1 and every array wrapped (an
// `Iva` element holding `AlicIva` elements).
//
// - Amounts, rates, exchange rates and percentages are text: the caller formats them, the binding
//   never formats or parses them.
// - Presence when writing: an optional text only when not empty, an optional number only when not
//   0, nested objects always (they exist from construction), arrays when they hold items;
//   required elements always (an empty required amount as an empty element).
// - Reading: an element missing from the answer leaves the member as constructed (empty object,
//   empty text, 0, empty array).
// - Request classes are the operation's name + "_Type" and are written as the bare operation name;
//   answers are the operation's name + "Response" and carry one element, <operation> + "Result".
//
// The classes live in the namespace wsfev1_prod, named after the module: several schema names
// (`Periodo`, `CbteTipo`, `DocTipo`) are also element names, and short ones (`Err`, `Obs`,
// `Moneda`) would crowd the program's global names.

#include "einvoice/uservicios_afip.h"  // the namespace, kEspacioWSFEv1
#include "einvoice/usoap.h"

#include <QString>
#include <QStringList>

// The service's 22 operations, in the order of its interface (ServiceSoap): FECAESolicitar,
// FECompTotXRequest, FEDummy, FECompUltimoAutorizado ... FEParamGetActividades. Each one's SOAP
// action is kEspacioWSFEv1 immediately followed by its name.
const QStringList& OperacionesWSFEv1();

// Registers every class of this module with the SOAP layer's type registry under its XML name in
// kEspacioWSFEv1 (request classes under the bare operation name). Runs once however often it is
// called; thread-safe.
void RegistrarTiposWSFEv1();

namespace wsfev1_prod {

// --- Common types --------------------------------------------------------------------------------

class FEAuthRequest : public TObjetoSoap {
public:
  QString Token;    // opt
  QString Sign;     // opt
  qint64 Cuit = 0;  // the represented taxpayer's CUIT
  void Describir(TDescriptorSoap& d) override;
};

// Err, Obs and Evt share their elements: Code, Msg (opt).
class Err : public TObjetoSoap {
public:
  qint32 Code = 0;
  QString Msg;
  void Describir(TDescriptorSoap& d) override;
};
class Obs : public TObjetoSoap {
public:
  qint32 Code = 0;
  QString Msg;
  void Describir(TDescriptorSoap& d) override;
};
class Evt : public TObjetoSoap {
public:
  qint32 Code = 0;
  QString Msg;
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOfErr : public TArregloSoap<Err> {
public:
  ArrayOfErr() : TArregloSoap(QStringLiteral("Err")) {}
};
class ArrayOfObs : public TArregloSoap<Obs> {
public:
  ArrayOfObs() : TArregloSoap(QStringLiteral("Obs")) {}
};
class ArrayOfEvt : public TArregloSoap<Evt> {
public:
  ArrayOfEvt() : TArregloSoap(QStringLiteral("Evt")) {}
};

// --- Invoice request ---------------------------------------------------------------------------

class FECabRequest : public TObjetoSoap {
public:
  qint32 CantReg = 0;
  qint32 PtoVta = 0;
  qint32 CbteTipo = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECAECabRequest : public FECabRequest {};
class FECAEACabRequest : public FECabRequest {};

class CbteAsoc : public TObjetoSoap {
public:
  qint32 Tipo = 0;
  qint32 PtoVta = 0;
  qint64 Nro = 0;
  QString Cuit;     // opt
  QString CbteFch;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class Tributo : public TObjetoSoap {
public:
  qint16 Id = 0;
  QString Desc;  // opt
  QString BaseImp;
  QString Alic;
  QString Importe;
  void Describir(TDescriptorSoap& d) override;
};

class AlicIva : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString BaseImp;
  QString Importe;
  void Describir(TDescriptorSoap& d) override;
};

class Opcional : public TObjetoSoap {
public:
  QString Id;     // opt
  QString Valor;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class Comprador : public TObjetoSoap {
public:
  qint32 DocTipo = 0;
  qint64 DocNro = 0;
  QString Porcentaje;
  void Describir(TDescriptorSoap& d) override;
};

class Actividad : public TObjetoSoap {
public:
  qint64 Id = 0;
  void Describir(TDescriptorSoap& d) override;
};

class Periodo : public TObjetoSoap {
public:
  QString FchDesde;  // opt
  QString FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOfCbteAsoc : public TArregloSoap<CbteAsoc> {
public:
  ArrayOfCbteAsoc() : TArregloSoap(QStringLiteral("CbteAsoc")) {}
};
class ArrayOfTributo : public TArregloSoap<Tributo> {
public:
  ArrayOfTributo() : TArregloSoap(QStringLiteral("Tributo")) {}
};
class ArrayOfAlicIva : public TArregloSoap<AlicIva> {
public:
  ArrayOfAlicIva() : TArregloSoap(QStringLiteral("AlicIva")) {}
};
class ArrayOfOpcional : public TArregloSoap<Opcional> {
public:
  ArrayOfOpcional() : TArregloSoap(QStringLiteral("Opcional")) {}
};
class ArrayOfComprador : public TArregloSoap<Comprador> {
public:
  ArrayOfComprador() : TArregloSoap(QStringLiteral("Comprador")) {}
};
class ArrayOfActividad : public TArregloSoap<Actividad> {
public:
  ArrayOfActividad() : TArregloSoap(QStringLiteral("Actividad")) {}
};

class FEDetRequest : public TObjetoSoap {
public:
  qint32 Concepto = 0;
  qint32 DocTipo = 0;
  qint64 DocNro = 0;
  qint64 CbteDesde = 0;
  qint64 CbteHasta = 0;
  QString CbteFch;  // opt
  QString ImpTotal;
  QString ImpTotConc;
  QString ImpNeto;
  QString ImpOpEx;
  QString ImpTrib;
  QString ImpIVA;
  QString FchServDesde;               // opt
  QString FchServHasta;               // opt
  QString FchVtoPago;                 // opt
  QString MonId;                      // opt
  QString MonCotiz;                   // opt
  QString CanMisMonExt;               // opt
  qint32 CondicionIVAReceptorId = 0;  // opt: 0 is not written
  ArrayOfCbteAsoc CbtesAsoc;
  ArrayOfTributo Tributos;
  ArrayOfAlicIva Iva;
  ArrayOfOpcional Opcionales;
  ArrayOfComprador Compradores;
  ArrayOfActividad Actividades;
  // The associated period: held with the detail, never one of its elements on the wire.
  wsfev1_prod::Periodo PeriodoAsoc;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEDetRequest : public FEDetRequest {};
class FECAEADetRequest : public FEDetRequest {
public:
  QString CAEA;          // opt
  QString CbteFchHsGen;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOfFECAEDetRequest : public TArregloSoap<FECAEDetRequest> {
public:
  ArrayOfFECAEDetRequest() : TArregloSoap(QStringLiteral("FECAEDetRequest")) {}
};
class ArrayOfFECAEADetRequest : public TArregloSoap<FECAEADetRequest> {
public:
  ArrayOfFECAEADetRequest() : TArregloSoap(QStringLiteral("FECAEADetRequest")) {}
};

class FECAERequest : public TObjetoSoap {
public:
  FECAECabRequest FeCabReq;
  ArrayOfFECAEDetRequest FeDetReq;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEARequest : public TObjetoSoap {
public:
  FECAEACabRequest FeCabReq;
  ArrayOfFECAEADetRequest FeDetReq;
  void Describir(TDescriptorSoap& d) override;
};

// --- Invoice answer ----------------------------------------------------------------------------

class FECabResponse : public TObjetoSoap {
public:
  qint64 Cuit = 0;
  qint32 PtoVta = 0;
  qint32 CbteTipo = 0;
  QString FchProceso;  // opt
  qint32 CantReg = 0;
  QString Resultado;  // opt: "A" approved, "R" rejected, "P" partially approved
  QString Reproceso;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FECAECabResponse : public FECabResponse {};
class FECAEACabResponse : public FECabResponse {};

class FEDetResponse : public TObjetoSoap {
public:
  qint32 Concepto = 0;
  qint32 DocTipo = 0;
  qint64 DocNro = 0;
  qint64 CbteDesde = 0;
  qint64 CbteHasta = 0;
  QString CbteFch;    // opt
  QString Resultado;  // opt
  ArrayOfObs Observaciones;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEDetResponse : public FEDetResponse {
public:
  QString CAE;        // opt
  QString CAEFchVto;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FECAEADetResponse : public FEDetResponse {
public:
  QString CAEA;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOfFECAEDetResponse : public TArregloSoap<FECAEDetResponse> {
public:
  ArrayOfFECAEDetResponse() : TArregloSoap(QStringLiteral("FECAEDetResponse")) {}
};
class ArrayOfFECAEADetResponse : public TArregloSoap<FECAEADetResponse> {
public:
  ArrayOfFECAEADetResponse() : TArregloSoap(QStringLiteral("FECAEADetResponse")) {}
};

class FECAEResponse : public TObjetoSoap {
public:
  FECAECabResponse FeCabResp;
  ArrayOfFECAEDetResponse FeDetResp;
  ArrayOfEvt Events;
  ArrayOfErr Errors;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEAResponse : public TObjetoSoap {
public:
  FECAEACabResponse FeCabResp;
  ArrayOfFECAEADetResponse FeDetResp;
  ArrayOfEvt Events;
  ArrayOfErr Errors;
  void Describir(TDescriptorSoap& d) override;
};

// --- CAEA ----------------------------------------------------------------------------------------

class FECAEAGet : public TObjetoSoap {
public:
  QString CAEA;  // opt
  qint32 Periodo = 0;
  qint16 Orden = 0;
  QString FchVigDesde;  // opt
  QString FchVigHasta;  // opt
  QString FchTopeInf;   // opt
  QString FchProceso;   // opt
  ArrayOfObs Observaciones;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEAGetResponse : public TObjetoSoap {
public:
  FECAEAGet ResultGet;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

class FECAEASinMov : public TObjetoSoap {
public:
  QString CAEA;        // opt
  QString FchProceso;  // opt
  qint32 PtoVta = 0;
  void Describir(TDescriptorSoap& d) override;
};
class ArrayOfFECAEASinMov : public TArregloSoap<FECAEASinMov> {
public:
  ArrayOfFECAEASinMov() : TArregloSoap(QStringLiteral("FECAEASinMov")) {}
};
class FECAEASinMovConsResponse : public TObjetoSoap {
public:
  ArrayOfFECAEASinMov ResultGet;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEASinMovResponse : public FECAEASinMov {
public:
  QString Resultado;  // opt
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

// --- Document queries ----------------------------------------------------------------------------

class FECompConsultaReq : public TObjetoSoap {
public:
  qint32 CbteTipo = 0;
  qint64 CbteNro = 0;
  qint32 PtoVta = 0;
  void Describir(TDescriptorSoap& d) override;
};

// The detail of an authorised document: the request detail's elements, then its outcome.
class FECompConsResponse : public FECAEDetRequest {
public:
  QString Resultado;        // opt
  QString CodAutorizacion;  // opt
  QString EmisionTipo;      // opt
  QString FchVto;           // opt
  QString FchProceso;       // opt
  ArrayOfObs Observaciones;
  qint32 PtoVta = 0;
  qint32 CbteTipo = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECompConsultaResponse : public TObjetoSoap {
public:
  FECompConsResponse ResultGet;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

class FERecuperaLastCbteResponse : public TObjetoSoap {
public:
  qint32 PtoVta = 0;
  qint32 CbteTipo = 0;
  qint32 CbteNro = 0;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

class FERegXReqResponse : public TObjetoSoap {
public:
  qint32 RegXReq = 0;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

class DummyResponse : public TObjetoSoap {
public:
  QString AppServer;   // opt
  QString DbServer;    // opt
  QString AuthServer;  // opt
  void Describir(TDescriptorSoap& d) override;
};

// --- Parameter tables (wsfev1_prod_parametros.cpp) -----------------------------------------------

class Cotizacion : public TObjetoSoap {
public:
  QString MonId;  // opt
  QString MonCotiz;
  QString FchCotiz;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FECotizacionResponse : public TObjetoSoap {
public:
  Cotizacion ResultGet;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override;
};

class CondicionIvaReceptor : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString Desc;       // opt
  QString Cmp_Clase;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class TributoTipo : public TObjetoSoap {
public:
  qint16 Id = 0;
  QString Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class Moneda : public TObjetoSoap {
public:
  QString Id, Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class IvaTipo : public TObjetoSoap {
public:
  QString Id, Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class OpcionalTipo : public TObjetoSoap {
public:
  QString Id, Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class ConceptoTipo : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class PtoVenta : public TObjetoSoap {
public:
  qint32 Nro = 0;
  QString EmisionTipo, Bloqueado, FchBaja;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class CbteTipo : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class DocTipo : public TObjetoSoap {
public:
  qint32 Id = 0;
  QString Desc, FchDesde, FchHasta;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class PaisTipo : public TObjetoSoap {
public:
  qint16 Id = 0;
  QString Desc;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class ActividadesTipo : public TObjetoSoap {
public:
  qint64 Id = 0;
  qint16 Orden = 0;
  QString Desc;  // opt
  void Describir(TDescriptorSoap& d) override;
};

class ArrayOfCondicionIvaReceptor : public TArregloSoap<CondicionIvaReceptor> {
public:
  ArrayOfCondicionIvaReceptor() : TArregloSoap(QStringLiteral("CondicionIvaReceptor")) {}
};
class ArrayOfTributoTipo : public TArregloSoap<TributoTipo> {
public:
  ArrayOfTributoTipo() : TArregloSoap(QStringLiteral("TributoTipo")) {}
};
class ArrayOfMoneda : public TArregloSoap<Moneda> {
public:
  ArrayOfMoneda() : TArregloSoap(QStringLiteral("Moneda")) {}
};
class ArrayOfIvaTipo : public TArregloSoap<IvaTipo> {
public:
  ArrayOfIvaTipo() : TArregloSoap(QStringLiteral("IvaTipo")) {}
};
class ArrayOfOpcionalTipo : public TArregloSoap<OpcionalTipo> {
public:
  ArrayOfOpcionalTipo() : TArregloSoap(QStringLiteral("OpcionalTipo")) {}
};
class ArrayOfConceptoTipo : public TArregloSoap<ConceptoTipo> {
public:
  ArrayOfConceptoTipo() : TArregloSoap(QStringLiteral("ConceptoTipo")) {}
};
class ArrayOfPtoVenta : public TArregloSoap<PtoVenta> {
public:
  ArrayOfPtoVenta() : TArregloSoap(QStringLiteral("PtoVenta")) {}
};
class ArrayOfCbteTipo : public TArregloSoap<wsfev1_prod::CbteTipo> {
public:
  ArrayOfCbteTipo() : TArregloSoap(QStringLiteral("CbteTipo")) {}
};
class ArrayOfDocTipo : public TArregloSoap<wsfev1_prod::DocTipo> {
public:
  ArrayOfDocTipo() : TArregloSoap(QStringLiteral("DocTipo")) {}
};
class ArrayOfPaisTipo : public TArregloSoap<PaisTipo> {
public:
  ArrayOfPaisTipo() : TArregloSoap(QStringLiteral("PaisTipo")) {}
};
class ArrayOfActividadesTipo : public TArregloSoap<ActividadesTipo> {
public:
  ArrayOfActividadesTipo() : TArregloSoap(QStringLiteral("ActividadesTipo")) {}
};

// The answers of the parameter tables: ResultGet (the table), Errors, Events.
template <class A>
class TRespuestaTablaWSFEv1 : public TObjetoSoap {
public:
  A ResultGet;
  ArrayOfErr Errors;
  ArrayOfEvt Events;
  void Describir(TDescriptorSoap& d) override {
    d.Arreglo("ResultGet", ResultGet, kOpcional);
    d.Arreglo("Errors", Errors, kOpcional);
    d.Arreglo("Events", Events, kOpcional);
  }
};
class CondicionIvaReceptorResponse : public TRespuestaTablaWSFEv1<ArrayOfCondicionIvaReceptor> {};
class FETributoResponse : public TRespuestaTablaWSFEv1<ArrayOfTributoTipo> {};
class MonedaResponse : public TRespuestaTablaWSFEv1<ArrayOfMoneda> {};
class IvaTipoResponse : public TRespuestaTablaWSFEv1<ArrayOfIvaTipo> {};
class OpcionalTipoResponse : public TRespuestaTablaWSFEv1<ArrayOfOpcionalTipo> {};
class ConceptoTipoResponse : public TRespuestaTablaWSFEv1<ArrayOfConceptoTipo> {};
class FEPtoVentaResponse : public TRespuestaTablaWSFEv1<ArrayOfPtoVenta> {};
class CbteTipoResponse : public TRespuestaTablaWSFEv1<ArrayOfCbteTipo> {};
class DocTipoResponse : public TRespuestaTablaWSFEv1<ArrayOfDocTipo> {};
class FEPaisResponse : public TRespuestaTablaWSFEv1<ArrayOfPaisTipo> {};
class FEActividadesResponse : public TRespuestaTablaWSFEv1<ArrayOfActividadesTipo> {};

// --- Operations: requests and answers (wsfev1_prod_operaciones.cpp) ------------------------------

class FECAESolicitar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  FECAERequest FeCAEReq;
  void Describir(TDescriptorSoap& d) override;
};
class FECAESolicitarResponse : public TObjetoSoap {
public:
  FECAEResponse FECAESolicitarResult;
  void Describir(TDescriptorSoap& d) override;
};

// The requests that carry Auth alone.
class TPeticionSoloAuthWSFEv1 : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  void Describir(TDescriptorSoap& d) override;
};

class FECompTotXRequest_Type : public TPeticionSoloAuthWSFEv1 {};
class FECompTotXRequestResponse : public TObjetoSoap {
public:
  FERegXReqResponse FECompTotXRequestResult;
  void Describir(TDescriptorSoap& d) override;
};

// No elements.
class FEDummy_Type : public TObjetoSoap {
public:
  void Describir(TDescriptorSoap& d) override;
};
class FEDummyResponse : public TObjetoSoap {
public:
  DummyResponse FEDummyResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECompUltimoAutorizado_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  qint32 PtoVta = 0;
  qint32 CbteTipo = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECompUltimoAutorizadoResponse : public TObjetoSoap {
public:
  FERecuperaLastCbteResponse FECompUltimoAutorizadoResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECompConsultar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  FECompConsultaReq FeCompConsReq;
  void Describir(TDescriptorSoap& d) override;
};
class FECompConsultarResponse : public TObjetoSoap {
public:
  FECompConsultaResponse FECompConsultarResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECAEARegInformativo_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  FECAEARequest FeCAEARegInfReq;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEARegInformativoResponse : public TObjetoSoap {
public:
  FECAEAResponse FECAEARegInformativoResult;
  void Describir(TDescriptorSoap& d) override;
};

// FECAEASolicitar and FECAEAConsultar: the period as yyyymm and the fortnight (1 or 2).
class FECAEASolicitar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  qint32 Periodo = 0;
  qint16 Orden = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEASolicitarResponse : public TObjetoSoap {
public:
  FECAEAGetResponse FECAEASolicitarResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECAEASinMovimientoConsultar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  QString CAEA;  // opt
  qint32 PtoVta = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEASinMovimientoConsultarResponse : public TObjetoSoap {
public:
  FECAEASinMovConsResponse FECAEASinMovimientoConsultarResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECAEASinMovimientoInformar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  qint32 PtoVta = 0;
  QString CAEA;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FECAEASinMovimientoInformarResponse : public TObjetoSoap {
public:
  FECAEASinMovResponse FECAEASinMovimientoInformarResult;
  void Describir(TDescriptorSoap& d) override;
};

class FECAEAConsultar_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  qint32 Periodo = 0;
  qint16 Orden = 0;
  void Describir(TDescriptorSoap& d) override;
};
class FECAEAConsultarResponse : public TObjetoSoap {
public:
  FECAEAGetResponse FECAEAConsultarResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetCotizacion_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  QString MonId;     // opt
  QString FchCotiz;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FEParamGetCotizacionResponse : public TObjetoSoap {
public:
  FECotizacionResponse FEParamGetCotizacionResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposTributos_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposTributosResponse : public TObjetoSoap {
public:
  FETributoResponse FEParamGetTiposTributosResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposMonedas_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposMonedasResponse : public TObjetoSoap {
public:
  MonedaResponse FEParamGetTiposMonedasResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposIva_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposIvaResponse : public TObjetoSoap {
public:
  IvaTipoResponse FEParamGetTiposIvaResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposOpcional_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposOpcionalResponse : public TObjetoSoap {
public:
  OpcionalTipoResponse FEParamGetTiposOpcionalResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposConcepto_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposConceptoResponse : public TObjetoSoap {
public:
  ConceptoTipoResponse FEParamGetTiposConceptoResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetPtosVenta_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetPtosVentaResponse : public TObjetoSoap {
public:
  FEPtoVentaResponse FEParamGetPtosVentaResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposCbte_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposCbteResponse : public TObjetoSoap {
public:
  CbteTipoResponse FEParamGetTiposCbteResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetCondicionIvaReceptor_Type : public TObjetoSoap {
public:
  FEAuthRequest Auth;
  QString ClaseCmp;  // opt
  void Describir(TDescriptorSoap& d) override;
};
class FEParamGetCondicionIvaReceptorResponse : public TObjetoSoap {
public:
  CondicionIvaReceptorResponse FEParamGetCondicionIvaReceptorResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposDoc_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposDocResponse : public TObjetoSoap {
public:
  DocTipoResponse FEParamGetTiposDocResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetTiposPaises_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetTiposPaisesResponse : public TObjetoSoap {
public:
  FEPaisResponse FEParamGetTiposPaisesResult;
  void Describir(TDescriptorSoap& d) override;
};

class FEParamGetActividades_Type : public TPeticionSoloAuthWSFEv1 {};
class FEParamGetActividadesResponse : public TObjetoSoap {
public:
  FEActividadesResponse FEParamGetActividadesResult;
  void Describir(TDescriptorSoap& d) override;
};

}  // namespace wsfev1_prod
