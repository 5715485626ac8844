#pragma once
// Barcode labels and shelf price labels of the product list: the formats on offer, the
// printer-language templates (ESC/POS, TSPL, ZPL), the texts filled for a run (one byte string per
// entry of the raw job) and the ESC/POS shelf label. No widgets: the product list window calls
// these and sends the result with ImprimirTrabajoCrudo.
//
// Product data never drives the printer: names, codes and the foot text are written into each
// language through its safe-text routine below. The operator's own .zpl files print as written;
// only the values put into them are escaped.
//
// Byte encodings of the values put into the templates:
// - ESC/POS: TextoImpresora (the ticket printers' single-byte set, control characters dropped).
// - TSPL: UTF-8, as the sale document on TSPL printers.
// - ZPL: per field, after the character set the label has chosen so far (^CI): ^CI28 is UTF-8,
//   ^CI27 Windows-1252, anything else (no ^CI, ^CI0 ...) code page 850, which the printers use for
//   bytes above 127 under their single-byte sets. A character outside the set becomes "?". In a
//   Code 128 field (^BC) a '>' of the data is written "><", so that it is not read as a start or
//   subset code.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "printing/utextotspl.h"

class TDataSet;

// --- Safe texts in the printer languages -------------------------------------------------------

// The text in code page 850, the set of a ZPL label that chose no other: a character outside it is
// "?".
QByteArray TextoACP850(const QString& Texto);

// TextoSeguroTSPL (printing/utextotspl.h): a TSPL quoted string's content, '"' written as \["],
// control characters dropped. The sale document on TSPL printers uses the same routine.
// A ZPL field's data. In a field opened with ^FH\ (ConFH) '^', '~' and '\' are written as \5E, \7E
// and \5C; in other fields '^' and '~' are dropped. Both drop characters below 0x20 and DEL.
QString TextoSeguroZPL(const QString& Texto, bool ConFH);

// --- Barcode label formats ---------------------------------------------------------------------

enum class TLenguajeEtiqueta { EscPos, TSPL, ZPL, Reporte };

struct TFormatoEtiqueta {
  TLenguajeEtiqueta Lenguaje = TLenguajeEtiqueta::TSPL;
  // The template with its placeholders (copies and foot text already in), one character per byte
  // of the printer text (the bytes read as Latin-1), so a user file's own bytes go out unchanged.
  QString Plantilla;
  int Ancho = 20;   // the width the name is wrapped at
  QString Reporte;  // the report template's name, for Lenguaje Reporte
};

inline constexpr int kEtiquetasIncorporadas = 26;
// The 26 built-in entries of the format list, in order.
QStringList EtiquetasIncorporadas();
// The built-in entries, then one per "*.zpl" file directly in the folder, by name, without the
// extension.
QStringList CargarEtiquetasPersonalizadas(const QString& CarpetaDatos);
// The format of the entry at Posicion of that list (Texto: the entry's text, which names a user
// format's file), with the copy count and foot text put into its template. A user format whose
// file is gone is TSPL 38x20.
TFormatoEtiqueta FormatoEtiqueta(int Posicion, const QString& Texto, const QString& CarpetaDatos, int Copias,
                                 const QString& Pie);
// The positions printed through report templates (1, 2, 3, 4, 16 and 25).
bool EsFormatoReporte(int Posicion);
inline constexpr int kFormatoTalles = 16;

// Which code a label prints (cbFormato1's entries, in order).
enum class TCodigoEtiqueta { Producto, Barras, Barras2 };
QStringList OpcionesCodigoEtiqueta();  // "Código de Producto", "Código de Barras", "Código de Barras 2"

// The Code 128 text of {CODIGO128}, for a field that opens subset C (">;"): an all-digit code of odd
// length keeps its last digit apart in subset B (123456789 gives 12345678>69), an even-length one
// is the code itself, any other code switches to subset B at once (">6" + code); empty for an
// empty code.
QString Codigo128Etiqueta(const QString& Codigo);

// One product's values for its label.
struct TProductoEtiqueta {
  QString Codigo, EAN, EAN2, Nombre;
  double Precios[9] = {};  // Precio, Precio2 ... Precio9
};
// The current row of the product list (sqlqyProductos's columns; a missing price column is 0).
TProductoEtiqueta ProductoEtiquetaDeFila(TDataSet& Fila);

// The filled labels of a run, one entry per label (or per label row of several products), in
// order. Empty for report formats. Copias (at least 1) is what {COPIAS} says ("^PQ" + n). A label
// row holds as many products as the highest {CODIGOn} (n up to 5) of the template; a partly
// filled last row is printed with its free positions empty.
QList<QByteArray> LlenarEtiquetas(const TFormatoEtiqueta& Formato, const QList<TProductoEtiqueta>& Productos,
                                  TCodigoEtiqueta Codigo, int Copias);

// --- Shelf price labels ------------------------------------------------------------------------

// cbFormatoPrecio's 20 entries, in order.
QStringList FormatosPrecio();
// The report template of a shelf format (1 to 19); empty for 0, "Altura de 35 mm".
QString ReporteFormatoPrecio(int Posicion);
// The ESC/POS "Altura de 35 mm" label of one product: the name wrapped at 23 characters, its
// first two lines, and the price with the currency symbol.
QByteArray EtiquetaPrecioEscPos(const QString& Nombre, double Precio);
