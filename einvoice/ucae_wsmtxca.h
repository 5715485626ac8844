#pragma once
// The CAE of an itemised document: a company that invoices through WSMTXCA (UsarWSMTXCA) sends
// every sale line as an item, with the document's totals, its VAT per rate and its other taxes
// computed from the same lines. The builder fills the request and hands it to the WSMTXCA client
// (einvoice/AFIPConnectorStandalone.h), which sends it and reads the answer; it never talks to
// the network itself.

#include "checkout/uresultadofe.h"
#include "data/currency.h"

#include <QString>
#include <cstdint>

class TDataSet;

// The authority's VAT condition code of a sale line by the whole part of its rate: 2 (2.5 %) 9,
// 5 8, 10 (10.5 %) 4, 21 5, 27 6, 0 3; any other whole part 0.
int32_t CodigoCondicionIVAWSMTXCA(double PorcentajeIVA);

// Builds and sends the itemised CAE request of one document.
//   Mensaje, AprobadoParcial   out: the client's text of the answer (observations, errors, the
//                              failure) and whether the document was approved with observations
//   TipoComprobante            "FCA" ... "NCM"
//   Renglones                  the sale lines (rPorcIVA, rNeto, rDescuentos, rPromociones,
//                              rPrecioU, rValorImpInterno, rCantidad, rPorcDGR, sEAN,
//                              sCodProducto, sNombre); walked from the first row
//   Cliente                    the customer row (sCUIT, sDocumento, sCondicionIVA)
//   CbteTipo, PtoVta           the authority's document type and the point of sale
//   UltimoNumero               the last number the authority authorised; this one is the next
//   MostrarMensajes            unexpected failures are shown in a message box (on the main thread)
//   NumeroAsociado             for a credit note, the number of the invoice it refers to
//   PercepcionRG5329           the RG 5329/23 VAT perception the sale charged (FCA and NCA only,
//                              from 3000.00)
//   DocumentoComprador         the buyer's document typed at the counter for this sale; empty
//                              when none. It wins over the customer's CUIT and document.
//   Resultado                  in and out: cleared at the start, then the client's result
// The ticket sent is TokenFE / SignFE (einvoice/uafip.h): the caller has logged in first.
// Raises, before anything is sent: EErrorCliente "El cliente no tiene configurado CUIT / DNI.";
// EErrorFEOthers "La alícuota de IVA <rate> % no es válida para la Factura Electrónica." for a
// line whose rate is none of 0, 2.5, 5, 10.5, 21 and 27; EErrorMontoExcedido "El total de la
// factura electronica, supera el monto maximo configurado." (Resultado.Aprobado false) when the
// total is not below rMontoMaximoTicket; an Excepcion when a credit note's customer CUIT is not
// a number. Afterwards whatever the client raises (EDocumentoRechazado "Rechazado: ...",
// EErrorFEOthers, "CAE no valido, reintente. (...)"), Resultado then holding the cleared values
// and the next number. Outcomes the client returns without raising (a fault, no ticket, an
// answer without the expected elements) arrive as Resultado.Aprobado false.
void SolicitarCAEWSMTXCA(QString& Mensaje, bool& AprobadoParcial, const QString& TipoComprobante, TDataSet& Renglones,
                         TDataSet& Cliente, int32_t CbteTipo, int32_t PtoVta, int32_t UltimoNumero,
                         bool MostrarMensajes, int64_t NumeroAsociado, Currency PercepcionRG5329,
                         const QString& DocumentoComprador, TFEResult& Resultado);
