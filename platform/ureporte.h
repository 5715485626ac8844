#pragma once
// The report engine: page documents from the program's own templates, drawn on any paged paint
// device, exported to PDF (QPdfWriter) or sent as one PDF job to a named printer (CUPS).
// QtGui only; the preview window is in platform/ui/ureporte_ui.h.
//
// Template format (XML read with QXmlStreamReader; one file per template under
// resources/reportes/, compiled in as the Qt resource ":/reportes/<name in lower case>.xml"):
//
//   <reporte titulo="...">
//     <pagina papel="9" ancho="210" alto="297" orientacion="vertical|horizontal"
//             izquierda="10" arriba="10" derecha="10" abajo="10"/>
//     <banda tipo="encabezado|datos|hija|resumen|pie" nombre="..." alto="mm"
//            fuente="frDVentasItems"   (datos: the bound source printed one band per row)
//            columnas="4" anchocolumna="48"  (datos: rows laid in N columns, filled across then
//                                       down; each column (page width - margins) / N wide
//                                       unless anchocolumna gives it; a row of columns is as
//                                       tall as its tallest band)
//            padre="MasterData1"       (hija: printed once right after its parent; after the
//                                       last row when the parent is a datos band)
//            condicion="...">          (optional, see below)
//       <memo nombre="..." x="" y="" ancho="" alto="" (mm, inside the band)
//             letra="Roboto" tamano="9" negrita="si" alineacion="izquierda|centro|derecha"
//             ajustar="si" (word wrap) marco="si" estirar="si" (memo and band grow to the text)
//             condicion="...">text, one line per line</memo>
//       <imagen nombre="..." x y ancho alto condicion="..." archivo=":/imagenes/oferta.png"/>
//             (aspect kept, centred; archivo: a picture read at load, a resource or a file)
//       <barras nombre="..." x y ancho alto valor="[sqlqyProductos.EAN]" texto="si"
//             letra tamano negrita condicion="..."/>
//             (a barcode of the resolved value: EAN-13 when it is a valid 13-digit EAN, Code 128
//             otherwise; bars fill the box above the human-readable text (texto="no" hides it);
//             an empty value draws nothing)
//       <linea x1 y1 x2 y2 grosor="0.3"/>
//     </banda>
//   </reporte>
//
// Band order on a page: the page header on every page, the bands in the template's order
// (master data one per row of its source, a new page when a band does not fit; child bands once;
// the summary), the page footer at the bottom of every page.
//
// Memo texts are literal text with three placeholders and no expression language:
//   [fuente.columna] or [fuente.columna:#,##0.00]  a bound source's current row (in a master band
//                                                  the row being printed), with an optional mask
//                                                  written in the regional separators;
//   [SUMA(fuente.columna)] (mask allowed too)      the sum of that column over all rows;
//   [FechaHoraImpresion] or [FechaHoraImpresion:dd/MM/yyyy]  the print time, by default as
//                                                  "dd/MM/yyyy HH:mm:ss", else in the given Qt
//                                                  date-time mask.
// A condition compares one placeholder with a list of texts ("[x.y] = A|M", "<>" too) or with
// zero ("[x.y] > 0", "<", ">=", "<=", "= 0" compare numbers when the right side is a number
// alone). An unknown source or column gives an empty text.

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class TDataSet;

// --- Program-wide environment --------------------------------------------------------------

// How reports read the clock, write numbers and tell an EAN-13. The printing library installs
// the program's clock, regional separators and EAN rule at start-up; until then the system clock,
// the C separators and EsEAN13Basico.
struct TEntornoReporte {
  std::function<QDateTime()> Reloj;
  std::function<QChar()> SeparadorDecimal;
  std::function<QChar()> SeparadorMiles;
  std::function<bool(const QString&)> EsEAN13;
};
// 13 digits whose last is the right EAN check digit.
bool EsEAN13Basico(const QString& Codigo);
void EstablecerEntornoReporte(TEntornoReporte Entorno);

// How a prepared report reaches a printer: the PDF bytes, the printer's name, the job title, the
// page range ("1-3") and the copies. By default one application/pdf job through CUPS
// (platform/uimpresoracups.h), raw mode off; tests may record instead. Raises on failure.
using TEnviarPDF = std::function<void(const QByteArray& Pdf, const QString& Impresora, const QString& Titulo,
                                      const QString& Paginas, int Copias)>;
void EstablecerEnvioPDF(TEnviarPDF Envio);  // an empty function restores CUPS

// --- Template model ------------------------------------------------------------------------

enum class TTipoObjetoReporte { Memo, Imagen, Linea, Barras };
enum class TTipoBanda { EncabezadoPagina, DatosMaestros, Hija, Resumen, PiePagina };

struct TObjetoReporte {
  TTipoObjetoReporte Tipo = TTipoObjetoReporte::Memo;
  QString Nombre;
  QRectF Rect;                 // mm inside the band (a line: from top-left to bottom-right)
  QString Letra = QStringLiteral("Roboto");
  double Tamano = 9;           // points
  bool Negrita = false;
  int Alineacion = 0;          // 0 left, 1 centre, 2 right
  bool Ajustar = true;
  bool Marco = false;
  bool Estirar = false;
  double Grosor = 0.3;         // line and frame width, mm
  QString Condicion;
  bool Visible = true;
  QStringList Lineas;          // memo text; a barcode's value (one line)
  QImage Imagen;               // picture
  QString Archivo;             // picture read at load (resource or file)
  bool TextoVisible = true;    // a barcode's human-readable text
};

struct TBandaReporte {
  TTipoBanda Tipo = TTipoBanda::DatosMaestros;
  QString Nombre;
  double Alto = 0;             // mm
  QString Fuente;              // master data: the bound source's name
  QString Padre;               // child: the parent band's name
  QString Condicion;
  bool Visible = true;
  int Columnas = 1;            // master data: labels across the page
  double AnchoColumna = 0;     // mm; 0 divides the printable width by Columnas
  std::vector<TObjetoReporte> Objetos;
};

// One object as placed on a prepared page (mm from the page's top-left corner), with its
// resolved text (a memo's text, a barcode's value and the symbology it drew with).
struct TObjetoPagina {
  TTipoObjetoReporte Tipo = TTipoObjetoReporte::Memo;
  QString Nombre;
  QRectF Rect;
  QString Texto;
  QString Simbologia;  // barcodes: "EAN-13" or "CODE-128"
};

struct TPaginaReporte {
  int Papel = 9;               // 9 A4, 1 US letter, 27 110 x 220 mm, 256 custom
  double Ancho = 210, Alto = 297;  // mm, portrait
  bool Horizontal = false;
  double Izquierda = 10, Arriba = 10, Derecha = 10, Abajo = 10;
};

// --- The report ----------------------------------------------------------------------------

class TReporte {
public:
  TReporte();
  ~TReporte();
  TReporte(const TReporte&) = delete;
  TReporte& operator=(const TReporte&) = delete;

  QString Titulo;  // the job title when none is given

  // Loads the template ":/reportes/<Nombre in lower case>.xml" (any letter case), replacing what
  // the report held (its bound sources stay bound). Raises Excepcion "No se encontró la plantilla
  // de reporte <name>" or "La plantilla de reporte <name> no es válida: <reason>"; on failure the
  // report is left empty.
  void Cargar(const QString& Nombre);
  // The same from XML text (tests, and templates kept elsewhere). Raises as Cargar.
  void CargarDesdeXML(const QByteArray& Xml, const QString& Nombre = QString());
  bool Cargado() const;
  QString NombrePlantilla() const;

  // The first page's paper (mm, portrait sizes; Horizontal swaps them at drawing).
  void EstablecerPapel(int Papel, double AnchoMm, double AltoMm, bool Horizontal);
  const TPaginaReporte& Pagina() const;

  // An object by name in any letter case; null when the template has none. Valid until the
  // next Cargar.
  TObjetoReporte* BuscarObjeto(const QString& Nombre);
  TBandaReporte* BuscarBanda(const QString& Nombre);
  const std::vector<TBandaReporte>& Bandas() const;

  // Memo text. Each does nothing when the object is missing or not a memo.
  QStringList Lineas(const QString& Memo);
  void EstablecerLineas(const QString& Memo, const QStringList& Lineas);
  // The text split on CR LF / LF.
  void EstablecerTexto(const QString& Memo, const QString& Texto);
  void AgregarTexto(const QString& Memo, const QString& Texto);
  void EstablecerLetra(const QString& Memo, const QString& Letra);
  // A picture: a QImage, or a PNG (or any Qt-readable) stream. False when the object is
  // missing or the stream is not a picture.
  bool AsignarImagen(const QString& Nombre, const QImage& Imagen);
  bool AsignarImagen(const QString& Nombre, const QByteArray& Datos);
  // Hides an object or a band by name; false when there is none.
  bool Ocultar(const QString& Nombre);

  // Named sources over the dataset interface (names in any case). The report does not own them;
  // they must outlive Preparar.
  void VincularFuente(const QString& Nombre, TDataSet* Fuente);
  void DesvincularFuente(const QString& Nombre);
  TDataSet* Fuente(const QString& Nombre) const;

  // Lays the pages out; the page count. Raises Excepcion when nothing is loaded. Master sources
  // are walked from their first row and left on their first row.
  int Preparar();
  int CantidadPaginas() const;
  // The texts drawn on a prepared page (for tests and the text dump), top to bottom.
  QStringList TextosPagina(int Pagina) const;
  // Every object drawn on a prepared page, in drawing order.
  std::vector<TObjetoPagina> ObjetosPagina(int Pagina) const;

  // Draws the prepared pages (1-based, inclusive) on a device that has its page size set.
  void Dibujar(QPagedPaintDevice& Dispositivo, int Desde = 1, int Hasta = -1) const;
  // The prepared pages as PDF bytes / a PDF file (prepares first when not prepared). Raise
  // Excepcion on failure.
  QByteArray GenerarPDF(int Desde = 1, int Hasta = -1);
  void ExportarPDF(const QString& Archivo);
  // Prepares and sends every page ("1-" + the page count) in Copias copies to the printer, as
  // one PDF job. Raises on failure.
  void ImprimirReporte(const QString& Impresora, int Copias = 1, const QString& TituloTrabajo = QString());

  struct TDatos;

private:
  std::unique_ptr<TDatos> d;
};

// Font families: "Courier New" is drawn as the fixed-pitch family fontconfig gives for it
// (Liberation Mono); "Victor Mono" is registered from "VictorMono-Regular.TTF" of the folder
// given to RegistrarLetrasReporte (the program folder), "Roboto" from its fonts folder when the
// system lacks it. Called at first use by the printing library; safe to call again.
void RegistrarLetrasReporte(const QString& CarpetaPrograma);

// Reads a number mask ("#,##0.00", "0.00", "0000") and writes Valor with it in the given
// separators. A mask without '0' or '#' gives the plain number.
QString FormatearConMascara(double Valor, const QString& Mascara, QChar Decimal, QChar Miles);

// The symbology a barcode object uses for a value under the installed EAN rule: "EAN-13",
// "CODE-128", or empty for an empty value.
QString SimbologiaCodigoBarras(const QString& Valor);
