#pragma once
// The Panama e-invoice document of a sale (the request of the operation "feRecepFEDGI") and the
// reading of the provider's answer. Plain functions over the JSON layer (platform/json.h): the
// members go out in the provider's order, every value a JSON string except the nulls and the
// booleans of the format.
//
// Number texts: rounded to two decimals, a half away from zero, and written in the shortest form
// with "." and no grouping ("12.5", "12", "-3.25"). A credit note ("NCA", "NCB", "NCC", "NCM")
// writes its amounts without sign; a sale writes them signed. Quantities keep their sign.

#include "data/currency.h"

#include <QByteArray>
#include <QString>
#include <optional>

class TDataSet;

// The sale's side of the document.
struct TVentaFEPanama {
  QString TipoComprobante;
  Currency Total, TotalNeto, TotalDescuentos, TotalImpuestos;
  // The lines in table order (sNombre, sCodProducto, rCantidad, rNeto, rDescuentos, rTotal,
  // rPorcIVA, rImpuestos); read by row, the cursor is not moved.
  TDataSet* Renglones = nullptr;
  // Positioned on the sale's customer (sCondicionIVA, sRazonSocial, sDomicilio, sTelefono, sCuit,
  // sDocumento, sEmail; a missing column reads as empty). None: a receiver without data.
  TDataSet* Clientes = nullptr;
};

bool EsNotaCreditoFEPanama(const QString& TipoComprobante);

// The number text of the format: "12.5", "12", "0", "-0.5". Money is rounded exactly.
QString NumeroFEPanama(long double Valor);
QString NumeroFEPanama(Currency Valor);

// iTipoRec from the customer's VAT condition (lower case): "consumidor final" and "eventual"
// "02", "natural" and "juridico" "01", "gobierno" "03", "extranjero" "04"; any other: empty (the
// member is left out).
QString TipoReceptorFEPanama(const QString& CondicionIVA);

// dTasaITBMS from the integer part of the VAT rate: 0 "00", 7 "01", 10 "02", 15 "03", any other
// "00".
QString TasaITBMSFEPanama(double PorcentajeIVA);

// The receiver's tax number and check digit. The source is sCuit when it is set and not blank,
// else sDocumento, in lower case, cut at every "d" and "v": the number is the first piece,
// trimmed (in capitals when it came from sCuit); the check digit the third piece, trimmed, when
// there are three pieces or more; a blank or missing check digit is nullopt.
struct TRucReceptorFEPanama {
  QString Ruc;
  std::optional<QString> Dv;
};
TRucReceptorFEPanama RucReceptorFEPanama(const std::optional<QString>& Cuit, const QString& Documento);

// The request document, compact. Reads the point of sale's bFEEnProduccion and Panama account
// (DatosFEPanama), the company's sRazonSocial and sDomicilio, the branch's sTelefonoSucursal and
// the clock (dFechaEm, dFechaSalida: FechaAISOGMTMenos5 of now). Raises when Renglones is missing
// or lacks one of its columns ("Campo no encontrado: " + the column).
QByteArray ArmarDocumentoFEPanama(const TVentaFEPanama& Venta);

// What a 200 answer of "feRecepFEDGI" gives the sale.
struct TRespuestaFEPanama {
  int NumeroComprobante = -1;  // the last eight characters of <dNroDF>; -1 when not a number
  QString UrlCufe, UrlCufeAlternativa, CUFE;
  QString ProtocoloAutorizacion, FechaProcesamiento;  // both empty when either is missing
  bool ProtocoloLeido = false;                          // both were read
};

// Reads the first element of Data: Xml of LoteFE[0] (its <dNroDF>), urlCufe,
// urlCufeAlternative, xProtFe[0].rProtFe.dCufe and its gInfProt's dProtAut and dFecProc. Raises
// Excepcion when the text is not JSON or lacks Data, LoteFE, Xml, urlCufe, urlCufeAlternative or
// dCufe; a missing protocol or date is no error (ProtocoloLeido false).
TRespuestaFEPanama LeerRespuestaFEPanama(const QString& Texto);

// The number inside "<dNroDF>...</dNroDF>" of the document XML: its last eight characters when
// longer, as an integer; -1 when that is not a number (or there is no such element).
int NumeroDeXmlFEPanama(const QString& Xml);
