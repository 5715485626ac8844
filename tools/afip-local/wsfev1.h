#pragma once
// What the operations of afip-local's WSFEv1 share, for the ones that live in source files of
// their own (wsfev1_*.cpp): the namespace, the answer's frame, the Errors element and the check
// of Auth. wsfev1.cpp dispatches every operation by name.

#include "tools/afip-local/afiplocal_estado.h"

#include <QList>
#include <optional>
#include <vector>

// "http://ar.gov.afip.dif.FEV1/": every element of the service is qualified in it.
const QString& EspacioWsfev1();

// The answer of an operation: its Response element holding its Result element, whose content
// resultado writes.
QByteArray RespuestaWsfev1(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& resultado);

// Errors with one Err (Code, Msg) of that error.
void EscribirErroresWsfev1(QXmlStreamWriter& x, const TErrorAfip& error);
// The log line's text of it: "Errors <code> <message>".
QString TextoErroresWsfev1(const TErrorAfip& error);

// The ticket of Auth checked as WSFEv1 checks it: issued by the login service for "wsfe",
// unexpired at ahoraMs, and for the CUIT the request represents (which goes to cuit). The error
// as the service reports it (600, 601) otherwise. Raises the Client fault for an Auth out of
// schema.
std::optional<TErrorAfip> ValidarAuthWsfev1(TBaseAfip& bd, const TNodoXml* auth, qint64 ahoraMs, qint64& cuit);

// --- One document: FECAESolicitar's FECAEDetRequest, FECAEARegInformativo's FECAEADetRequest ----
// The two requests carry the same detail (the CAEA one adds two elements at its end), are checked
// with the same sums and stored and answered alike; wsfev1_detalle.cpp holds what they share.

// An xsd:double amount as it came: its value, and its text for the store.
struct TImporteWsfev1 {
  double Valor = 0;
  QString Texto;
};

// One detail as it came, with the sums of its arrays.
struct TDetalleWsfev1 {
  qint64 Concepto = 0, DocTipo = 0, DocNro = 0, CbteDesde = 0, CbteHasta = 0, CondicionIVAReceptorId = 0;
  QString CbteFch, MonId, MonCotiz;
  TImporteWsfev1 ImpTotal, ImpTotConc, ImpNeto, ImpOpEx, ImpTrib, ImpIVA;
  bool ConIva = false;  // the Iva array came, empty or not
  double SumaBaseIva = 0, SumaImporteIva = 0, SumaTributos = 0;
  QList<qint64> IdsIva;
  QString CAEA, CbteFchHsGen;  // FECAEADetRequest's own
};

// A request of documents: Auth (nullptr when absent), then the request element holding FeCabReq
// (CantReg, PtoVta, CbteTipo) and FeDetReq with its details.
struct TPedidoWsfev1 {
  const TNodoXml* Auth = nullptr;
  qint64 CantReg = 0, PtoVta = 0, CbteTipo = 0;
  std::vector<TDetalleWsfev1> Detalles;
};

// The request of an operation's element read in schema order: pedido names its request element
// ("FeCAEReq", "FeCAEARegInfReq"); with caea the details are FECAEADetRequest, whose CAEA and
// CbteFchHsGen follow FECAEDetRequest's elements, otherwise FECAEDetRequest. Raises the Client
// fault for anything out of schema and for an amount that is no decimal number.
TPedidoWsfev1 LeerPedidoWsfev1(const TNodoXml& elemento, const QString& pedido, bool caea);

// The observations of a detail's amounts, in the authority's order, appended to o: ImpTotal the
// sum of its parts (10048), ImpTrib that of the Tributos (10029); a C document (types 11, 12, 13)
// without the Iva array (10071); any other one's AlicIva entries adding up to ImpNeto (10061) and
// ImpIVA (10051). With reglasIva, FECAESolicitar's further checks: a C document's ImpIVA 0 (10070)
// and only known AlicIva ids (10019).
void ObservarImportesWsfev1(const TDetalleWsfev1& d, qint64 tipo, bool reglasIva, QList<TErrorAfip>& o);

// The store's row of an accepted detail: issuer, point of sale, type, number, receiver, the date
// cbteFch and the amounts as they came, result "A". The caller adds the authorisation (code, kind,
// due date, processing time).
TComprobanteAfip ComprobanteWsfev1(const TDetalleWsfev1& d, qint64 cuit, qint64 ptoVta, qint64 tipo,
                                   const QString& cbteFch);

// The answer's FeCabResp for one document.
void EscribirCabeceraWsfev1(QXmlStreamWriter& x, qint64 cuit, qint64 ptoVta, qint64 tipo, const QString& fchProceso,
                            const QString& resultado);
// The first children of a detail's answer (FECAEDetResponse, FECAEADetResponse): Concepto to
// CbteFch, Resultado, and Observaciones when there are any.
void EscribirDetalleWsfev1(QXmlStreamWriter& x, const TDetalleWsfev1& d, const QString& cbteFch,
                           const QString& resultado, const QList<TErrorAfip>& observaciones);
// The log line's end for observations: " observaciones 10016, 10048"; empty when there are none.
QString TextoObservacionesWsfev1(const QList<TErrorAfip>& observaciones);
