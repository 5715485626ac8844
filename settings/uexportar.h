#pragma once
// The spreadsheet writers behind ExportarDataSetAPlanilla and ExportarListadoAPlanilla: the
// dataset is first read into a plain table of cells, which each format then writes.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QIODevice;

class TDataSet;

struct TCeldaPlanilla {
  enum class TTipo { Vacia, Texto, Numero, FechaHora };
  TTipo Tipo = TTipo::Vacia;
  QString Texto;
  double Numero = 0;
  QDateTime Fecha;  // local wall-clock time, written as it reads
};

struct TPlanilla {
  QStringList Encabezados;
  std::vector<std::vector<TCeldaPlanilla>> Filas;
};

// The dataset's fields (the named ones in that order, or all) from its first record to its
// end. Raises "No existe el campo <name>" for an unknown field name.
TPlanilla LeerPlanilla(TDataSet& DataSet, const QStringList& Campos);

// A number as a file holds it: shortest round-trip text, '.' as the decimal point, no grouping,
// never through the locale.
QString NumeroATexto(double Valor);
// The spreadsheet serial of a date-time: days since 1899-12-30, the time as a fraction.
double SerialPlanilla(const QDateTime& Fecha);

// The longest text a cell of the Excel formats holds; longer texts are cut.
constexpr int kMaxTextoCelda = 32767;

// A file written whole through QSaveFile, or left as it was: raises Excepcion "No se pudo escribir
// el archivo <name>: <reason>".
void GuardarBytes(const QByteArray& Bytes, const QString& Archivo);

// Each writer raises an Excepcion with a Spanish message when the file cannot be written. The
// workbooks hold one sheet, named Hoja.
QByteArray TextoCsv(const TPlanilla& Planilla);
// An OLE2 compound file with a BIFF8 workbook.
QByteArray LibroXls(const TPlanilla& Planilla, const QString& Hoja = QStringLiteral("Hoja1"));
void EscribirXlsx(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja = QStringLiteral("Hoja1"));
void EscribirOds(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja = QStringLiteral("Hoja1"));
// The format by the file's extension in lower case: ".xlsx" Excel 2007, ".ods" OpenDocument,
// ".csv" comma-separated text (which has no sheet), anything else Excel 97.
void EscribirPlanilla(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja = QStringLiteral("Hoja1"));

// A new, unused file name beside the destination, for writers that produce a file by name; the
// finished file then replaces the destination (raising a Spanish message when it cannot).
QString ArchivoTemporalJunto(const QString& Destino);
void ReemplazarArchivo(const QString& Temporal, const QString& Destino);

// XML 1.0 cannot hold control characters other than tab and line breaks: they are dropped.
QString TextoXml(const QString& Texto);

// One entry of a zip container: stored uncompressed or deflated, its bytes written by a function.
struct TEntradaZip {
  QString Nombre;
  bool SinComprimir = false;
  std::function<void(QIODevice&)> Escribir;
};
// Writes the entries, in order, into a new zip that then replaces the file; nothing is left
// behind when a step fails.
void EscribirZip(const QString& Archivo, const std::vector<TEntradaZip>& Entradas);
