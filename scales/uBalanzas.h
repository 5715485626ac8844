#pragma once
// The shop's label scales: one TBalanza per configured scale, all of them in the program-wide
// ListaBalanzas, kept in balanzas.json of the data folder. The file is the reference: every window
// that shows scales reloads the list from it when it opens, and every change is saved at once.
// The model table says, for every reader (the product list's upload, the sync window), which
// protocol a scale speaks and over which line. Main thread only.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>
#include <vector>

struct TBalanza {
  QString id;        // a GUID, given when the scale is created and never changed
  QString nombre;    // shown to the operator
  QString modelo;    // position in the model table, as decimal text
  QString tipo;      // "0" serial line, "1" network (TCP)
  QString conexion;  // the serial port's device, or the scale's address
  bool checked = false;  // ticked for the next sync run; only the sync window changes it
};

// Owning and ordered: the order of the file and of every list shown to the operator.
using TListaBalanzas = std::vector<std::unique_ptr<TBalanza>>;
TListaBalanzas& ListaBalanzas();

// The file the list lives in: CarpetaDatos() + "balanzas.json".
QString ArchivoBalanzas();

// Reads balanzas.json into ListaBalanzas. A missing, unreadable or unparsable file (or one that is
// not an array) leaves the list as it was. Otherwise the list is emptied and refilled element by
// element; an element that is not an object, lacks one of the six keys or holds a value of
// another kind ends the load there, keeping the scales read before it. Never raises, no message.
void CargarBalanzas();

// Writes the whole list to balanzas.json: an array of objects with the keys id, nombre, modelo,
// tipo, conexion (texts) and checked (a boolean), in that order, compact. The file is replaced
// whole, so a failed write leaves the old one. False with the reason in Error on failure; never
// raises.
[[nodiscard]] bool GuardarBalanzas(QString& Error);

// The whole list as the file holds it.
QByteArray BalanzasAJson(const TListaBalanzas& Lista);
// A list from such a text by the load's rules: false, Lista untouched, when the text does not
// parse as an array; otherwise Lista holds the elements up to the first unfit one.
bool BalanzasDesdeJson(const QByteArray& Texto, TListaBalanzas& Lista);

// --- The model table ---------------------------------------------------------------------------

// What an upload or a sync run sends over.
enum class TRutaBalanza {
  Ninguna,         // nothing is sent (Report TV or Cuora Neo on a serial line, unknown models)
  Rechazada,       // the Kretz Report Estandar: refused, the file exports serve it
  Kretz,           // Kretz frames (TCP port PuertosBalanza().Kretz, or the serial line)
  ReportTV,        // the Report TV exchange over TCP (PuertosBalanza().ReportTV)
  Systel,          // the Systel exchange (TCP port PuertosBalanza().Systel, or the serial line)
  SystelPostgres,  // the Cuora Neo's price database
};

struct TModeloBalanza {
  int Numero = -1;
  QString Etiqueta;      // the text of the model list
  QChar Letra;           // the sync window's format letter
  int Velocidad = 9600;  // the sync window's line speed
  TRutaBalanza RutaRed = TRutaBalanza::Ninguna;    // tipo "1"
  TRutaBalanza RutaSerie = TRutaBalanza::Ninguna;  // any other tipo
};

// Models 0 to 9 in order; the position is the model number.
const std::vector<TModeloBalanza>& ModelosBalanza();
// The entry of a model number; a number outside the table gives letter H, 9600, no label and no
// route.
const TModeloBalanza& ModeloBalanzaPorNumero(int Numero);
// The route of a scale: RutaRed when tipo is "1", RutaSerie otherwise.
TRutaBalanza RutaBalanza(int Modelo, const QString& Tipo);
// A record's model or kind as a number; -1 when the text is not a whole number.
int NumeroBalanza(const QString& Texto);

// The model the Cuora Neo's database serves; always offered, the PostgreSQL client being linked.
inline constexpr int kModeloSystelCuoraNeo = 9;
// The Kretz Report Estandar, refused by every upload.
inline constexpr int kModeloKretzReportEstandar = 2;
