#pragma once
// WSMTXCA, the itemised-invoice service, as afip-local answers it: what its operations share (the
// namespace, the answer's frame, the check of authRequest, the code-and-description arrays) and
// the table that dispatches a request by its operation's name. Each operation lives in a source
// file of its own (wsmtxca_*.cpp) and has one entry in the table (wsmtxca.cpp).
//
// Only the body element is in the service's namespace; everything inside it is unqualified, in
// schema order. The SOAPAction is empty (the hand-written client) or the namespace + the
// operation (the binding). The body element is the operation + "Request", the answer's the
// operation + "Response"; business errors travel in the answer as arrayErrores.

#include "tools/afip-local/afiplocal_estado.h"

#include <QList>
#include <functional>
#include <optional>

namespace EspaciosAfip {
inline constexpr const char* Mtxca = "http://impl.service.wsmtxca.afip.gov.ar/service/";
}  // namespace EspaciosAfip

// One item of arrayErrores, arrayObservaciones and the like.
struct TCodigoDescripcionMTXCA {
  qint64 Codigo = 0;
  QString Descripcion;
};

// An operation of the service: its name ("autorizarComprobante") and what answers it.
using TAtenderMTXCA = TRespuestaAfip (*)(TAfipLocal::TEstado& estado, TPeticionAfip& peticion);
struct TOperacionMTXCA {
  const char* Nombre;
  TAtenderMTXCA Atender;
};

// The operations afip-local answers, in the order of the service's interface.
const std::vector<TOperacionMTXCA>& OperacionesMTXCA();

// The operations. (One entry each in OperacionesMTXCA.)
TRespuestaAfip MtxcaAutorizarComprobante(TAfipLocal::TEstado& estado, TPeticionAfip& peticion);
TRespuestaAfip MtxcaConsultarUltimoComprobanteAutorizado(TAfipLocal::TEstado& estado, TPeticionAfip& peticion);
TRespuestaAfip MtxcaConsultarComprobante(TAfipLocal::TEstado& estado, TPeticionAfip& peticion);

// The answer envelope of an operation: its Response element in the service's namespace (prefix
// "ns2"), the content unqualified.
QByteArray RespuestaMTXCA(const QString& operacion, const std::function<void(QXmlStreamWriter&)>& contenido);

// An array of codes and descriptions: the wrapper (arrayErrores ...) holding one
// codigoDescripcion per item; nothing at all when there are none.
void EscribirCodigosDescripcionMTXCA(QXmlStreamWriter& x, const QString& arreglo,
                                     const QList<TCodigoDescripcionMTXCA>& items);

// The ticket of authRequest (token, sign, cuitRepresentada) checked for WSMTXCA: issued by the
// login service for "wsmtxca", unexpired, and for the CUIT represented, which goes to cuit. The
// error as the service reports it otherwise. Raises the Client fault for an authRequest out of
// schema.
std::optional<TCodigoDescripcionMTXCA> ValidarAuthMTXCA(TAfipLocal::TEstado& estado, const TNodoXml& authRequest,
                                                        qint64& cuit);

// The log line's text of a list of errors: "Errores 1502 ...; 10 ...".
QString TextoErroresMTXCA(const QList<TCodigoDescripcionMTXCA>& errores);

// A query of one point of sale and document type, as read and checked before its answer.
struct TConsultaMTXCA {
  qint64 Tipo = 0, PtoVta = 0;
  qint64 Numero = 0;  // read with conNumero only
  qint64 Cuit = 0;    // the CUIT represented
  QList<TCodigoDescripcionMTXCA> Errores;
};

// The queries' shared part (consultarUltimoComprobanteAutorizado, consultarComprobante): reads
// authRequest and the element consulta in schema order (codigoTipoComprobante, numeroPuntoVenta
// and, with conNumero, numeroComprobante), then checks the ticket. When it passes, consultar runs
// and adds its own errors; the ticket's error stands alone otherwise. The errors a test asked for
// (ResponderErrores) come last. Raises the Client fault for a request out of schema.
TConsultaMTXCA AtenderConsultaMTXCA(TAfipLocal::TEstado& estado, const TPeticionAfip& peticion, const QString& consulta,
                                    bool conNumero, const std::function<void(TConsultaMTXCA&)>& consultar);
