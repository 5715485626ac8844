#pragma once
// The machinery every ticket-printer document shares: the job list, the send step (network
// printer, installed printer or nothing), the character-set conversion, the line conventions,
// the amount column and the promotion summary and the log of the printed text. The fixed waits of
// printing go through the program's pause (Pausar, data/reloj.h).
//
// A builder (Armar...) returns the whole job as a TListaTrabajo: command entries carry no line
// end, text entries end with CR LF. Only builders emit control bytes: every data text (names,
// notes, customer and company data, settings) goes on a line through Linea/TextoImpresora, which
// drop the bytes 0x00-0x1F and 0x7F, so a name from the cloud cannot drive the printer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

using TListaTrabajo = QList<QByteArray>;

// --- Character set -------------------------------------------------------------------------------

// Program text to the printer's single-byte set: Windows-1252 when sSimboloMoneda is "€", else
// ISO 8859-1. A character outside the set becomes "?". Nothing else changes.
QByteArray ConvertirTextoImpresora(const QString& Texto);
// Program text to Windows-1252 whatever the currency (the fiscal printers' set): "€" is 0x80, the
// Latin-1 letters are their own byte, and a character outside the set, or a control character of
// U+0080-U+009F, becomes "?". Nothing else changes.
QByteArray TextoAWindows1252(const QString& Texto);
// The printer's bytes back to program text under the same rule as ConvertirTextoImpresora:
// Windows-1252 when sSimboloMoneda is "€" (a byte that set leaves unassigned becomes "?"), else
// ISO 8859-1. For a document built for a ticket printer that goes to a printer taking text.
QString TextoDesdeImpresora(const QByteArray& Bytes);
// ESC t 16 for Windows-1252 ("€"), ESC t 39 otherwise.
QByteArray ComandoCodePageImpresora();
// A data text for a line: the control characters (U+0000-U+001F, U+007F) dropped, then converted.
QByteArray TextoImpresora(const QString& Texto);

// --- Lines -----------------------------------------------------------------------------------------

// The text (TextoImpresora) and CR LF.
QByteArray Linea(const QString& Texto);
// LineWidth hyphens / full stops and CR LF (AnchoLineaImpresora unless given).
QByteArray LineaGuiones(int Ancho = -1);
QByteArray LineaPuntos(int Ancho = -1);
// "- - - - - - - - - - - -" and CR LF, the same on every paper.
QByteArray SeparadorCorto();
// A single blank and CR LF.
QByteArray LineaVacia();
// The text wrapped at blanks into pieces of at most Ancho characters (a word longer than Ancho
// is cut); "" gives one empty piece.
QStringList EnvolverTexto(const QString& Texto, int Ancho);
// The wrapped text as one entry: the pieces joined by CR LF, ending with CR LF (width
// LineWidth - 4).
QByteArray LineaEnvuelta(const QString& Texto);

// Left text, blanks, right text in a line of the given width; the left text is cut when both do
// not fit; trailing blanks removed.
QString AlinearTextos(const QString& Izquierda, const QString& Derecha, int Ancho);
// The amount column: AlinearTextos of the label and the amount text at LineWidth, as a line.
QByteArray LineaImporte(const QString& Etiqueta, const QString& Importe);
// FormatearImporte with the currency symbol (AgregarSimboloMoneda).
QString TextoMoneda(double Importe);

// --- Promotion summary -------------------------------------------------------------------------

struct TPromocionTicket {
  QString Descripcion;  // upper-cased and trimmed
  double Importe = 0;
  double Alicuota = 0;
};
using TResumenPromociones = std::vector<TPromocionTicket>;
// Adds the amount to the entry of the same description (compared upper-cased and trimmed), or
// appends a new entry.
void SumarPromocionTicket(TResumenPromociones& Resumen, const QString& Descripcion, double Importe, double Alicuota);

// --- Letters and labels shared by the documents ----------------------------------------------

// "A" (FCA, NCA), "B", "C", "M"; a blank for PSP, NCP and any other code.
QString LetraComprobante(const QString& TipoComprobante);
// The point of sale shown on documents: the CAEA one when EsCAEA, else this station's.
int PuntoVentaMostrado(bool EsCAEA);
// Whether sPais, trimmed and lower-cased, is "argentina" / "panama".
bool EsArgentina();
bool EsPanama();

// --- Sending -----------------------------------------------------------------------------------

enum class TRutaImpresion {
  Ninguna,  // "<Ninguna>", or neither a network printer nor installed: nothing sent
  Red,      // handed to a network print job (the spooler delivers it)
  Local     // written as one raw job to the installed printer
};
// The send step: "<Ninguna>" sends nothing; a name of the network list always takes a network
// job named NombreRed; else an installed printer gets one raw job titled TituloLocal, under
// ImpresionEnCurso (cleared also on failure), pumping messages when MostrarEstado. A failure of
// the local job raises Excepcion.
TRutaImpresion EnviarTrabajo(const TListaTrabajo& Lista, const QString& Impresora, const QString& NombreRed,
                             const QString& TituloLocal, bool MostrarEstado);
// Lets the application process pending window messages (main thread only; nothing elsewhere).
void ProcesarMensajes();

// "Ticket/Factura: " + CR LF, then every entry followed by CR LF, one log line per entry.
void RegistrarTextoImpreso(const TListaTrabajo& Lista);
