#pragma once
// Small services that many windows use: the cache of the company's web logo, the guess of a
// receipt printer among the installed ones, loading the settings file through a short-lived
// settings store, the export of any dataset to a spreadsheet file, and counting records.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;

// --- The company logo -----------------------------------------------------------------------

// An image as its encoded file (PNG, JPEG, GIF or BMP) with the size its header gives; the
// report templates of the printed documents decode and draw it. Empty until a logo is loaded.
struct TImagenLogo {
  QByteArray Datos;
  QByteArray Formato;  // "png", "jpg", "gif" or "bmp"
  int Ancho = 0;
  int Alto = 0;
  bool Vacia() const { return Datos.isEmpty(); }
};

// The program-wide company logo; replaced whole, never edited.
extern TImagenLogo LogoEmpresa;

// Reads an image file: false (and an empty image) when it is missing or not an image of a known
// kind with a sound header.
bool CargarImagenDesdeArchivo(const QString& Archivo, TImagenLogo& Imagen);

// Host and path of the public image proxy through which the cloud hands out logos; an address
// containing it is retried through its "&url=" part when the proxy refuses it.
extern QString PrefijoProxyImagenes;

// The cache file of an image address: the cache folder + its HashELF in decimal + ".png".
QString ArchivoCacheImagen(const QString& Direccion);

// Brings the company's web logo (sLogoWeb) into LogoEmpresa, from the cache or by download.
// An empty address does nothing. A failed download leaves the previous logo; only a refused
// proxy address is retried, and an error of that retry reaches the caller, as does a
// downloaded file that is not an image.
void DescargarImagenACache();

// --- Printers --------------------------------------------------------------------------------

// The first installed printer whose upper-case name contains "EPSON-TM" or "POS"; empty when
// none. Never fails.
QString BuscarImpresoraTickets();

// --- Settings file ---------------------------------------------------------------------------

// Creates a settings store in the program-wide store variable, loads config.json into the
// program-wide settings and frees the store again, also when the load fails (the error of the
// load reaches the caller).
void CrearArchivoConfiguracion();

// --- Datasets --------------------------------------------------------------------------------

// The number of records of an open dataset; the current record stays where it was (also when
// the walk is interrupted).
int ContarRegistros(TDataSet& DataSet);

// Writes the dataset's records to a spreadsheet whose format follows the lower-case extension:
// ".xlsx" Excel 2007, ".ods" OpenDocument, ".csv" comma-separated text, anything else Excel 97.
// A header row holds the field names; given field names, exactly those fields in that order,
// otherwise every field. An unknown field name, a dataset beyond what the format holds, or a
// file that cannot be written raises, and nothing is written.
void ExportarDataSetAPlanilla(TDataSet& DataSet, const QString& Archivo, const QStringList& Campos);
// Every column of the dataset, under a header row of the column names, into one sheet named
// Hoja; the format is chosen as ExportarDataSetAPlanilla chooses it.
void ExportarListadoAPlanilla(TDataSet& DataSet, const QString& Archivo, const QString& Hoja);

// The largest number of rows (the header row included) and columns of an Excel 97 sheet.
constexpr int kMaxFilasXls = 65536;
constexpr int kMaxColumnasXls = 256;
