#pragma once
// The WSMTXCA client: the tax authority's service for itemised invoices, spoken to without the
// SOAP layer. Each request envelope is written as text from fixed lines, posted once over HTTPS
// and the answer read with a DOM parser. Two operations: the last authorised number of a point
// of sale and document type, and the CAE of one itemised document. (Looking a document up goes
// through the binding, einvoice/MTXCAService.h.)
//
// The token and sign come from the login for the service "wsmtxca" (einvoice/uafip.h); the
// callers pass them in. Nothing is kept between calls; both operations are reentrant and run on
// the caller's thread. No token or sign reaches the log.
//
// The endpoint is ServidorWSMTXCAProduccion or ServidorWSMTXCAHomologacion (by the Produccion
// argument) + "/wsmtxca/services/MTXCAService"; the exchange takes the e-invoicing time-outs
// (AfipTiempoConexionMs, AfipTiempoRespuestaMs), the CA file ArchivoCAAfip and the loopback
// guard of the SOAP layer (ComprobarDestinoAfip, einvoice/usoap.h).
//
// A fault is a Fault element in the answer's Body, whatever its prefix: "AFIP SOAP Fault: " + its
// faultstring, or "Unknown AFIP SOAP Fault: " + the whole answer when it has none. An answer that
// merely mentions the word (an observation's text) is read as the answer it is.

#include "checkout/uresultadofe.h"
#include "data/currency.h"
#include "einvoice/uafip.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

class TDataSet;
class TSumaIVA;

// The credentials of one request.
struct TFEAuthRequest {
  QString Token;
  QString Sign;
  int64_t Cuit = 0;  // the issuing company (the represented taxpayer)
};

// A document a credit or debit note refers to.
struct TFEComprobanteAsociado {
  int64_t Cuit = 0;  // not sent
  int32_t NumeroPuntoVenta = 0;
  int32_t CodigoTipoComprobante = 0;
  int64_t NumeroComprobante = 0;
};

// One line of the document.
struct TFEItem {
  int32_t UnidadesMtx = 0;
  QString CodigoMtx;  // the product's EAN code
  QString Codigo;     // the product's own code
  QString Descripcion;
  double Cantidad = 0;
  int32_t CodigoUnidadMedida = 0;
  double PrecioUnitario = 0;
  double ImporteBonificacion = 0;
  int32_t CodigoCondicionIVA = 0;
  double ImporteIVA = 0;
  double ImporteItem = 0;
};

// The VAT of one rate.
struct TFESubtotalIVA {
  int32_t Codigo = 0;  // the authority's VAT rate code
  double Importe = 0;
};

// One other tax or perception.
struct TFEOtroTributo {
  int32_t Codigo = 0;  // the authority's tribute code
  QString Descripcion;
  double BaseImponible = 0;
  double Importe = 0;
};

// One document to authorise.
struct TFEAutorizarComprobanteRequest {
  TFEAuthRequest Auth;
  int32_t CodigoConcepto = 0;         // 1 products
  int32_t CodigoTipoComprobante = 0;  // the authority's document type
  int32_t NumeroPuntoVenta = 0;
  int32_t CodigoTipoDocumento = 0;  // the buyer's document type (80 CUIT, 96 DNI ...)
  int64_t NumeroDocumento = 0;
  QDateTime FechaEmision;  // sent as its local date
  int64_t NumeroComprobante = 0;
  int32_t CondicionIVAReceptor = 0;
  double ImporteTotal = 0;
  double ImporteNoGravado = 0;
  double ImporteNeto = 0;
  double ImporteExento = 0;
  QList<TFEComprobanteAsociado> ComprobantesAsociados;
  QList<TFEItem> Items;
  QList<TFESubtotalIVA> SubtotalesIVA;
  QList<TFEOtroTributo> OtrosTributos;
};

// The amounts of the document's head as the envelope writes them.
struct TImportesCabeceraWSMTXCA {
  double Gravado = 0;
  double NoGravado = 0;
  double Exento = 0;
  double Subtotal = 0;
  double Total = 0;
};

// The envelopes, as sent: UTF-8, one element per line, lines separated by CRLF, no indentation,
// texts escaped for XML. Items carry importeIVA except on "FCB" and "NCB"; arrays without items
// are not written at all.
QByteArray SobreConsultarUltimoAutorizadoWSMTXCA(const QString& Token, const QString& Sign, int64_t Cuit,
                                                 int32_t CodigoTipoComprobante, int32_t PtoVta);
QByteArray SobreAutorizarComprobanteWSMTXCA(const TFEAutorizarComprobanteRequest& Request, const QString& TipoDoc,
                                            const TImportesCabeceraWSMTXCA& Importes);

// The other perceptions an "FCA" or "NCA" carries: the RG 5329 perception from 3000.00 on,
// rounded to four decimals; 0 below it and for every other document.
double OtrasPercepcionesWSMTXCA(const QString& TipoDoc, Currency PercepcionRG5329);

// The last number authorised for the point of sale and document code (TipoDoc "FCA" ... "NCM";
// another code is asked as type 1). Exito false with MensajeError for: no token or sign ("Token
// and Sign must be provided.", nothing sent), a fault, an answer without Body ("Could not find
// SOAP Body in the response.") or without numeroComprobante; an error 1502 (nothing authorised
// yet) is Exito true with number 0. Raises what the exchange raises (the loopback guard, a
// transport failure: ETransportExecption keeping the HTTP client's kind) and an Excepcion for an
// answer that is no XML.
TFEConsultarUltimoAutorizadoResult ConsultarUltimoAutorizadoWSMTXCA(const QString& Token, const QString& Sign,
                                                                    int32_t PtoVta, int64_t Cuit,
                                                                    const QString& TipoDoc, bool Produccion);

// Asks for the CAE of one itemised document. The client reads of its arguments Request, TipoDoc,
// PercepcionRG5329, MostrarMensaje, Neto, Exento, ImpTrib (logged), ImpTotal and Produccion; of
// Lineas it only moves back to the first row; Cliente, NumeroAsociado, SumaIVA and ImporteIVA are
// not read. The head's taxed amount and subtotal are Neto; internal taxes and the perception
// travel only as Request.OtrosTributos (summed into ImpTotal by the builder).
//
// The result's Aprobado, Error, CAE, CAEFchVto (yyyymmdd), Numero and MensajeError are cleared
// first; Mensaje and ConObservaciones too. Returned without raising: "A" (approved), "O"
// (approved, ConObservaciones, Mensaje the observation lines " *codigo : descripcion" each ended
// by CRLF), a result letter of another kind ("Unknown result code: X"), a fault (Error true,
// Mensaje = MensajeError), no token or sign, an answer without the expected elements. Raised
// after the result and Mensaje are filled: "R" as EDocumentoRechazado "Rechazado: " + the error
// and observation lines (Mensaje "Error Rechazado: ..."); any other failure (network, unreadable
// answer) as an Excepcion "CAE no valido, reintente. (Error Exception en Factura electronica:
// ...)" keeping the failure's kind, or EErrorFEOthers when a CAE had already been read. With
// MostrarMensaje such a failure is first shown in a message box, on the main thread.
TFEResult AutorizarComprobanteWSMTXCA(QString& Mensaje, bool& ConObservaciones,
                                      const TFEAutorizarComprobanteRequest& Request, TDataSet& Lineas,
                                      TDataSet& Cliente, const QString& TipoDoc, int64_t NumeroAsociado,
                                      Currency PercepcionRG5329, bool MostrarMensaje, const TSumaIVA& SumaIVA,
                                      double Neto, double Exento, double ImpTrib, double ImporteIVA, double ImpTotal,
                                      bool Produccion);
