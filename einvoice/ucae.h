#pragma once
// The CAE: one sale turned into an authorisation request to the tax authority, and the answer
// (the code printed on the invoice, its due date and the document number) back in a TFEResult.
//
// The amounts of a document come from one builder, CalcularImportesFE, so that the CAE request
// and the informing of a CAEA document send the same amounts for the same rows. A sale's rows
// are summed by VAT rate; the authority checks that ImpTotal is the sum of the not-taxed, net,
// exempt, tribute and VAT amounts and that the VAT entries add up to the net, so every amount is
// taken to the cent first and every total is the sum of the cents it is made of.
//
// Threads. SolicitarCAE runs on the e-invoice worker (or on the main thread); its dialogs are
// always shown on the main thread. It reads TokenFE / SignFE under the login's lock and the
// company's settings as they are.

#include "checkout/uresultadofe.h"
#include "checkout/usumaiva.h"
#include "data/currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

class TDataSet;
namespace wsfev1_prod {
class FEDetRequest;
}

// The authority's code of the receiver's VAT condition from a customer's sCondicionIVA, in any
// letter case: "consumidor final" 5, "responsable inscripto" 1, "monotributista" 6, "exento" 4,
// "juridico" 1 (a legal person registered for VAT); anything else 5.
int CondicionIVAReceptorId(const QString& CondicionIVA);

// An amount as the authority takes it: two decimals, a point, no grouping, under every locale.
QString FormatearImporteFE(double Importe);

// A column of the customer's row (the dataset's current one) as text: empty when the column is
// missing, no row is current or the value is NULL.
QString CampoClienteFE(TDataSet& Clientes, const char* Columna);

// The last rule of a WSFEv1 detail's receiver, the CAE request's and the CAEA informing's alike:
// a final consumer's placeholder number (2000000001, 20111111112, 99999999) travels as no
// document at all (DocTipo 99, DocNro 0) when CondicionIVA is "Consumidor Final".
void QuitarDocumentoGenericoFE(wsfev1_prod::FEDetRequest& Detalle, const QString& CondicionIVA);
void QuitarDocumentoGenericoFE(qint32& DocTipo, qint64& DocNro, const QString& CondicionIVA);

// The receiver of a WSFEv1 document: the typed document, a valid CUIT, the customer's document, in
// this order, with the rule above. False when the customer has none of them.
bool ReceptorFE(TDataSet& Clientes, const QString& DocumentoComprador, qint32& DocTipo, qint64& DocNro);

// --- The amounts of a document -------------------------------------------------------------------

// One entry of the document's Iva array.
struct TAlicuotaIVAFE {
  int Id = 0;           // the authority's rate id: 2.5 % 9, 5 % 8, 27 % 6, 21 % 5, 10.5 % 4, 0 % 3
  double Alicuota = 0;  // the rate in percent
  double BaseImp = 0;   // the rate's net
  double Importe = 0;   // the rate's VAT
};

// One entry of the document's Tributos array.
struct TTributoFE {
  int Id = 0;    // internal taxes 4, RG 5329/23 9, IIBB 2, VAT perceptions 13
  QString Desc;  // "Impuestos Internos", "RG5329/23", "IIBB Prov Salta", "Percepcion IVA"
  double BaseImp = 0;
  double Alic = 0;  // the amount / the base x 100
  double Importe = 0;
};

// What a document sends, every amount already in cents (so FormatearImporteFE writes it
// exactly). Total = NoGravado + Neto + Exento + Tributos + IVA to the cent; the Iva entries add up
// to Neto and IVA, the Tributos entries to Tributos.
struct TImportesFE {
  bool ClaseC = false;   // FCC or NCC: no VAT, no tributes, the whole total as the net
  double Total = 0;      // ImpTotal
  double NoGravado = 0;  // ImpTotConc (always 0)
  double Neto = 0;       // ImpNeto
  double Exento = 0;     // ImpOpEx: the rows at 0 % marked exempt
  double Tributos = 0;   // ImpTrib
  double IVA = 0;        // ImpIVA
  double ImpuestosInternos = 0;
  double RG5329 = 0;  // the RG 5329/23 perception sent (FCA and NCA, from 3000.00)
  double IIBB = 0;
  double PercepcionesIVA = 0;
  double BaseTributos = 0;                  // internal taxes + net + RG 5329 + IIBB + VAT perceptions
  std::vector<TAlicuotaIVAFE> Alicuotas;    // in the order sent: 2.5, 5, 27, 21, 10.5, 0
  std::vector<TTributoFE> DetalleTributos;  // in the order sent
  TSumaIVA PorAlicuota;                     // the taxed rows' net and VAT per rate, as summed

  // The entry of a rate (zeros when the document has none).
  TAlicuotaIVAFE Alicuota(double Porcentaje) const;
};

// The amounts of one document from its sale rows, read without moving the dataset's current row
// (a missing column reads 0 or empty). Per row: the net is rNeto - rDescuentos - rPromociones in
// money arithmetic; a row at 0 % whose __bIVAExento is "T" counts as exempt only; every other
// row adds its net and its VAT (net x rate / 100) under its rate; rIIBB, rPercepcionIVA and
// rCantidad x rValorImpInterno add to their tributes. The RG 5329/23 perception counts on FCA
// and NCA from 3000.00 on. A C document (FCC, NCC) sends its whole total as the net, with no
// VAT, tributes or exempt amount; any other document whose net is above 0 and at most 0.10
// sends net + VAT + tributes as a net at 0 %. Raises EErrorFEOthers "La alícuota de IVA " + rate
// + " % no es válida para la Factura Electrónica." for a taxed row at another rate than 0, 2.5,
// 5, 10.5, 21 and 27 on a document other than C; nothing else.
TImportesFE CalcularImportesFE(const QString& TipoComprobante, TDataSet& Renglones, Currency PercepcionRG5329);

// Raises EErrorMontoExcedido "El total de la factura electronica, supera el monto maximo
// configurado." when the total is not below the company's maximum (rMontoMaximoTicket); a maximum
// of 0 (none configured) limits nothing.
void ComprobarMontoMaximoFE(double Total);

// The amounts into a WSFEv1 detail, the CAE request's and the CAEA informing's alike: ImpTotal,
// ImpTotConc, ImpNeto, ImpOpEx, ImpTrib and ImpIVA (FormatearImporteFE), pesos at "1.00", and,
// unless the document is C, one Iva entry per rate and one Tributos entry per tribute, in order.
void LlenarImportesFE(wsfev1_prod::FEDetRequest& Detalle, const TImportesFE& Importes);

// --- The CAE request -----------------------------------------------------------------------------

// The request of one document's CAE: logs in (IniciarSesionFE), then SolicitarCAEWSFE, or with
// UsarWSMTXCA the itemised SolicitarCAEWSMTXCA (einvoice/ucae_wsmtxca.h), and takes its result.
//   TipoComprobante       "FCA" ... "NCM"
//   Renglones, Clientes   the sale rows, and the customer's row as the dataset's current one
//                         (sCUIT, sDocumento, sCondicionIVA)
//   CbteTipo, PtoVta      the authority's document type and the point of sale
//   UltimoNumero          the last number the authority authorised; the document is the next
//   MostrarMensajes       failures are shown in dialogs too (the e-invoice worker passes false)
//   NumeroAsociado        for a credit note, the number of the invoice it cancels
//   PercepcionRG5329      the RG 5329/23 perception the sale charged
//   DocumentoComprador    the buyer's document typed for this sale; empty when none. It wins
//                         over the customer's CUIT and document.
//   Resultado             in and out: cleared first; on return Aprobado with CAE, CAEFchVto and
//                         Numero. Written only when the builder returns; after any exception
//                         it holds the cleared values.
// A login that returns false leaves Resultado cleared (logged "LoginAfipWSFE NO Inicio sesion");
// the login's exceptions pass. Raises EDocumentoRechazado "Rechazado" when the builder returns
// without approval, and "Aprobado Parcial" for a partial approval without CAE and due date; the
// builders' exceptions pass unchanged.
void SolicitarCAE(const QString& TipoComprobante, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo,
                  int32_t PtoVta, int32_t UltimoNumero, bool MostrarMensajes, int64_t NumeroAsociado,
                  Currency PercepcionRG5329, const QString& DocumentoComprador, TFEResult& Resultado);

// One FECAESolicitar for the document, with TokenFE / SignFE and the company's CUIT; the caller
// has logged in. Mensaje receives the answer's lines (errors, the CAE, observations, the result,
// Reproceso), AprobadoParcial whether the authority answered "P". Raises, before anything is
// sent, EErrorCliente "El cliente no tiene configurado CUIT / DNI.", CalcularImportesFE's
// EErrorFEOthers and EErrorMontoExcedido. Then:
//   the answer's Errors, and any transport failure: ETransportExecption "Error de Conexión con
//     AFIP. " + the error lines or the failure (its kind kept);
//   result "R": EDocumentoRechazado "Error Rechazado: " + Mensaje;
//   no CAE in an answer that is not "R", a fault, an unexpected answer: EErrorFEOthers "Error
//     Exception en Factura electronica: " + the failure ("CAE no valido, reintente. (" + Mensaje
//     + ")" for the missing CAE).
// With MostrarMensajes the errors and the failures of the last kind are shown in a dialog
// "Error en Factura electrónica". Resultado is cleared first and holds, on return, Aprobado
// ("A" or "P"), CAE, CAEFchVto and Numero (the last number + 1).
void SolicitarCAEWSFE(QString& Mensaje, bool& AprobadoParcial, const QString& TipoComprobante, TDataSet& Renglones,
                      TDataSet& Clientes, int32_t CbteTipo, int32_t PtoVta, int32_t UltimoNumero, bool MostrarMensajes,
                      int64_t NumeroAsociado, Currency PercepcionRG5329, const QString& DocumentoComprador,
                      TFEResult& Resultado);

// --- A document the authority holds and no sale carries --------------------------------------------
// A CAE may be issued while the sale's save then fails, or the program ends before it. Before a
// sale asks again, its caller reads the authority's last number: when that document is
// authorised and not stored, it takes it back instead of asking for a second CAE.

// True when Ultimo is above 0 and Ventas holds no CAE document (idPVCAEA 0) of that document
// code and point of sale numbered Ultimo with a CAE. Values are bound. Raises Excepcion with the
// database's message when Ventas cannot be read.
[[nodiscard]] bool DocumentoAutorizadoSinGuardar(int32_t PuntoVenta, const QString& TipoComprobante, int32_t Ultimo);

// An authorised document as the authority answers it.
struct TDocumentoAutorizadoFE {
  TFEResult Resultado;  // Aprobado true, CAE, CAEFchVto (yyyymmdd) and Numero
  QString ImpTotal;     // the total as answered, a point as decimal separator
  double Total = 0;     // the same, as a number
  QString FchProceso;   // when the authority processed it, "yyyymmddhhnnss" (Argentina's time)
  QDateTime Procesado;  // the same instant (UTC-3); invalid when the text is not such a time
  int32_t DocTipo = 0;  // the receiver's document: 80 CUIT, 96 DNI, 99 none
  int64_t DocNro = 0;
};

// That document (TAFIPFEv1::ConsultarComprobante: WSFEv1, or WSMTXCA with UsarWSMTXCA) with the
// current TokenFE / SignFE and the company's CUIT; the caller has logged in. True when the
// authority answered it as authorised with a CAE; false on any failure (logged), Documento then
// as constructed. Never raises.
[[nodiscard]] bool RecuperarDocumentoAutorizado(int32_t PuntoVenta, const QString& TipoComprobante, int32_t Numero,
                                                TDocumentoAutorizadoFE& Documento);
