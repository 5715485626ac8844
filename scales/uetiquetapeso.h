#pragma once
// The weight label of the weighing counter: the scale-label barcode of the product weighed, the
// label formats (three built-in templates and the operator's own "label/*.lbl" files), the
// filling of a label and its one raw print job. No widgets: the counter window hands its state
// over in a TEtiquetaPeso.
//
// The product name, the code and the amount enter each template through that printer language's
// safe-text routine (ESC/POS, ZPL, TSPL), so a name cannot add printer commands; the operator's
// own label files print as written.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The names of the built-in formats, in the order the window lists them.
QString FormatoEtiquetaEscPos();  // "Etiqueta (ESC/POS)"
QString FormatoEtiquetaZPL();     // "Etiqueta 64x32 mm (ZPL)"
QString FormatoEtiquetaSPL();     // "Etiqueta 64x32 mm (SPL)"

// The built-in templates, one byte per character of the printer text. The TSPL label carries the
// foot text given (already in, escaped).
QByteArray PlantillaESCPOS();
QByteArray PlantillaZPL();
QByteArray PlantillaSPL(const QString& Pie);

// The label files' folder of a data folder: Carpeta + "label/".
QString CarpetaEtiquetasPeso(const QString& Carpeta);
// The names, without ".lbl", of the label files directly in that folder, in the order the folder
// listing gives them; the three built-in names when there is none.
QStringList FormatosEtiquetaPeso(const QString& Carpeta);

// What the counter window shows and holds when a label is made.
struct TEtiquetaPeso {
  bool HayProducto = false;   // a product row is loaded
  QString CodProducto;        // its sCodProducto
  QString Nombre;             // its sNombre
  double PrecioFila = 0;      // its rPrecioU, which the code is computed with
  double PrecioProducto = 0;  // the window's unit price, which the amount is computed with
  QString TextoPeso;          // the weight label's text
  QString Formato;            // the chosen format's name
};

// The weight of the label's text (0 when it is no number).
double PesoEtiqueta(const TEtiquetaPeso& Etiqueta);
// The code of the label: empty without a product or for a weight of 0.015 kg or less (which also
// empties UltimaEtiqueta, arming the automatic label again). Raises Excepcion with the coder's
// messages (data/globales_balanza.h) and with "El producto no tiene precio, y el codigo de barra
// se configuro para que utilice precio." for a product without price when the code carries
// the amount.
QString GenerarCodigoBarras(const TEtiquetaPeso& Etiqueta, QString& UltimaEtiqueta);

// Every "[charN]" of the line (at most 500 of them) replaced by the byte N (its low eight bits; 0
// when N is no whole number).
QByteArray ReemplazarCaracteres(const QByteArray& Linea);

// The filled label for the chosen format, and its code in Codigo. Empty without a product or a
// weight above 0.015 kg. Raises Excepcion for a barcode error and for a label file that cannot
// be read.
QByteArray ArmarEtiquetaPeso(const TEtiquetaPeso& Etiqueta, const QString& Carpeta, QString& Codigo);

// One raw job titled "Mostrova" on the printer with the text as its bytes. Raises Excepcion with
// the print system's text.
void EnviarAImpresora(const QString& Impresora, const QByteArray& Texto);

// Prints one label on the printer: the status line emptied, then "Codigo: " + the code; the
// label sent and kept in UltimaEtiqueta (as text). A barcode error, an unreadable label file or
// a failed job shows an error box titled "Error" and prints nothing. True when a label went out.
bool ImprimirEtiqueta(const TEtiquetaPeso& Etiqueta, const QString& Carpeta, const QString& Impresora,
                      QString& UltimaEtiqueta, const std::function<void(const QString&)>& Estado);
