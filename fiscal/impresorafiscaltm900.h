#pragma once
// The second-generation Epson fiscal printer spoken to over HTTP ("EPSON 2DA GEN HTTP"). Every
// operation is one POST of a JSON object naming a four-character command, a four-character
// extension and a list of text fields to "http://<address>/ext"; the printer answers a JSON object
// whose member "return code" is looked up in the return-code table.
//
// A caller sets the printer's address (the IPImpresora setting) with EstablecerDireccionImpresora,
// creates one TImpresoraFiscalTM900 for the operation at hand and, after each command, reads
// HayError and TextoError:
//   - no answer at all (refused, silent past the read time-out, HTTP error, empty body): the
//     command raises Excepcion("No se pudo recibir ningún dato de la impresora fiscal.");
//   - an answer that is not success (a code other than "0000", a code outside the table, no code,
//     a body that is not JSON): nothing is raised, HayError is set and TextoError says why.
// HayError is never reset: an object that failed once stays failed, so a document routine checks
// it once after several steps.
//
// Money and quantities are Currency (four implied decimals); rates are percentages. Numeric fields
// are written by FormatearNumero, locale-free: the process's formatting is never touched.

#include "data/currency.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// --- Module state --------------------------------------------------------------------------------

// The printer's address, a host or "host:port" used as written. Safe from any thread: each
// exchange takes its own copy.
void EstablecerDireccionImpresora(const QString& Direccion);
QString DireccionImpresora();

// How long a connected printer may stay silent before the exchange counts as unanswered. A Z
// report prints before the printer answers, so the default is long (60,000 ms); tests shorten it.
// A value of 0 or less restores the default.
void EstablecerTiempoLecturaImpresoraTM900(int Milisegundos);
int TiempoLecturaImpresoraTM900();
inline constexpr int kTiempoConexionImpresoraTM900Ms = 2000;
inline constexpr int kTiempoLecturaImpresoraTM900Ms = 60000;

// The printer's return codes with their Spanish texts, 203 of them in the printer's own order.
struct TCodigoRetornoTM900 {
  QString Codigo;  // four upper-case hexadecimal characters
  QString Texto;
};
const QList<TCodigoRetornoTM900>& CodigosRetorno();
// The text of a code of the table, compared exactly; false for a code outside it.
bool BuscarCodigoRetorno(const QString& Codigo, QString& Texto);

// Texts of the failures (callers and tests compare them).
inline const QString kSinDatosImpresoraTM900 = QStringLiteral("No se pudo recibir ningún dato de la impresora fiscal.");
inline const QString kRespuestaInvalidaTM900 = QStringLiteral("Respuesta inválida de la impresora fiscal: ");
inline const QString kCodigoDesconocidoTM900 = QStringLiteral("Error desconocido. Código de retorno: ");

// --- Transport -----------------------------------------------------------------------------------

// Posts Json (UTF-8) to "http://" + DireccionImpresora() + "/ext" with one Content-Type
// "application/json", connecting within 2000 ms. Never raises: any failure of the exchange, a
// status other than 2xx, and an empty body all give the answer "{}".
void EnviarJSON(const QString& Json, QString& Respuesta);

// The value with Decimales decimals, digits only: the point is dropped, the decimals stay implied,
// a negative value keeps its "-" (12.5 with 4 decimals is "125000", 0.5 with 2 is "050", 1 with 0
// is "1"). Ancho is the printer's integer width, which only pads and never cuts. Always fixed
// notation, whatever the magnitude; a value that rounds to zero carries no "-". Raises Excepcion for
// NaN and infinities rather than send the printer a word for an amount.
QString FormatearNumero(int Ancho, int Decimales, double Valor);
// Money and quantities: the Currency's units (its ten-thousandths divided by 10000).
QString FormatearNumero(int Ancho, int Decimales, Currency Valor);

// --- The printer ---------------------------------------------------------------------------------

class TImpresoraFiscalTM900 {
public:
  bool HayError = false;    // an answer was not success; never reset
  QString TextoError;       // why (the return code's text, or what was wrong with the answer)
  int UltimoNumero = 0;     // the last document number read by ConsultarUltimoComprobante

  // The three ways a request is written. Each logs the request, posts it, then checks the answer
  // (VerificarRespuesta); Respuesta holds the answer text as received ("{}" when none came).
  //   EnviarComando            {"command":"CMD","command_extension": "0000", "fields": []}
  //   EnviarComandoExtension   {"command":"CMD","command_extension":"EXT","fields":[]}
  //   EnviarComandoCampos      {"command":"CMD","command_extension":"EXT","fields":["F1","F2"]}
  void EnviarComando(const QString& Comando, QString& Respuesta);
  void EnviarComandoExtension(const QString& Comando, const QString& Extension, QString& Respuesta);
  void EnviarComandoCampos(const QString& Comando, const QString& Extension, const QStringList& Campos,
                           QString& Respuesta);

  // Logs the answer and judges it. Raises kSinDatosImpresoraTM900 for an empty answer or "{}";
  // otherwise never raises: a code other than "0000" sets HayError and TextoError to its text, a
  // code outside the table (or none) sets them to kCodigoDesconocidoTM900 + the code, a body that
  // is not JSON to kRespuestaInvalidaTM900 + the parser's text.
  void VerificarRespuesta(const QString& Respuesta);

  // Commands. Each raises only as VerificarRespuesta does.
  void EnviarComando020A(QString& Respuesta);  // a harmless query: the test of the connection
  void AbrirCajon(QString& Respuesta);
  void CierreZ(QString& Respuesta);
  void CierreX(QString& Respuesta);
  void ReimprimirCierreZ(int Numero, QString& Respuesta);
  // Asks the last number of a document kind and, on success, stores the answer's fields[5] in
  // UltimoNumero; a success without a whole number there sets HayError instead. A tique (both
  // flags false) is code "83" whatever the letter; an invoice or credit note of a letter other
  // than A, B, C or M sends an empty code.
  void ConsultarUltimoComprobante(const QString& Letra, bool NotaCredito, bool Factura, QString& Respuesta);
  // The document code ConsultarUltimoComprobante sends.
  static QString CodigoDocumento(const QString& Letra, bool NotaCredito, bool Factura);

  // Tique.
  void TiqueAbrir(QString& Respuesta);
  void TiqueItem(const QString& Extra1, const QString& Extra2, const QString& Extra3, const QString& Extra4,
                 const QString& Descripcion, Currency Cantidad, Currency PrecioUnitario, double PorcentajeIVA,
                 Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos, int CodigoUnidad,
                 const QString& CodigoBarras, const QString& CodigoInterno, int Entero, int CondicionIVA,
                 QString& Respuesta);
  void TiqueDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA, int Codigo, int CondicionIVA,
                      QString& Respuesta);
  void TiquePago(const QString& Descripcion, const QString& DescripcionExtra, int Entero, const QString& Texto1,
                 const QString& Texto2, int FormaPago, Currency Monto, QString& Respuesta);
  void TiqueCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2, int Linea3,
                   const QString& Texto3, const QString& TextoFinal, QString& Respuesta);
  void TiqueCancelar(QString& Respuesta);

  // Invoice. The customer block: name, "Codigo:" + code, address, locality, the seller line, the
  // identity type ("T" CUIT, "D" DNI), its number, the VAT responsibility letter, three extra
  // texts and, on a credit note, the associated document.
  void FacturaAbrir(const QString& Nombre, const QString& Codigo, const QString& Domicilio, const QString& Localidad,
                    const QString& Vendedor, const QString& TipoDocumento, const QString& NumeroDocumento,
                    const QString& Responsabilidad, const QString& Extra9, const QString& Extra10,
                    const QString& Extra11, const QString& Asociado, QString& Respuesta);
  // CodigoInterno is taken for the callers' symmetry with TiqueItem but the invoice and credit-note
  // item lines always send that field empty.
  void FacturaItem(const QString& Extra1, const QString& Extra2, const QString& Extra3, const QString& Extra4,
                   const QString& Descripcion, Currency Cantidad, Currency PrecioUnitario, double PorcentajeIVA,
                   Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos, int CodigoUnidad,
                   const QString& CodigoBarras, const QString& CodigoInterno, int Entero, int CondicionIVA,
                   QString& Respuesta);
  void FacturaDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA, int Codigo,
                        int CondicionIVA, QString& Respuesta);
  void FacturaPago(const QString& Descripcion, const QString& DescripcionExtra, int Entero, const QString& Texto1,
                   const QString& Texto2, int FormaPago, Currency Monto, QString& Respuesta);
  void FacturaCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2, int Linea3,
                     const QString& Texto3, QString& Respuesta);
  void FacturaCancelar(QString& Respuesta);

  // Credit note (no payment command: a credit note takes none).
  void NotaCreditoAbrir(const QString& Nombre, const QString& Codigo, const QString& Domicilio,
                        const QString& Localidad, const QString& Vendedor, const QString& TipoDocumento,
                        const QString& NumeroDocumento, const QString& Responsabilidad, const QString& Extra9,
                        const QString& Extra10, const QString& Extra11, const QString& Asociado,
                        QString& Respuesta);
  void NotaCreditoItem(const QString& Extra1, const QString& Extra2, const QString& Extra3, const QString& Extra4,
                       const QString& Descripcion, Currency Cantidad, Currency PrecioUnitario, double PorcentajeIVA,
                       Currency ImpuestosInternosFijos, double PorcentajeImpuestosInternos, int CodigoUnidad,
                       const QString& CodigoBarras, const QString& CodigoInterno, int Entero, int CondicionIVA,
                       QString& Respuesta);
  void NotaCreditoDescuento(const QString& Descripcion, Currency Monto, double PorcentajeIVA, int Codigo,
                            int CondicionIVA, QString& Respuesta);
  void NotaCreditoCerrar(int Linea1, const QString& Texto1, int Linea2, const QString& Texto2, int Linea3,
                         const QString& Texto3, const QString& TextoFinal, QString& Respuesta);
  void NotaCreditoCancelar(QString& Respuesta);

private:
  void Fallar(const QString& Texto);
  // After a closing: the answer's code text goes to the log once more.
  static void AnotarCierre(const QString& Respuesta);
};
