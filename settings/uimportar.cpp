/*
 * Holds what the spreadsheet readers share: gathering cells into rows, reading zip entries,
 * converting cells and choosing the reader by extension. A reader fills a row with Poner, hands it
 * to Fila under its index and ends with Terminar, which turns the first row into the headers. The
 * zip class checks the whole file when constructed, then gives entries as a stream (Abrir, then
 * Cerrar) or whole (Leer). Failures leave as an Excepcion, mostly worded by Danado. The zip has
 * one current entry, so one must be finished before the next is opened.
 */
#include "settings/uimportar.h"
#include "settings/uimportar_zip.h"

#include "data/globales_textos.h"
#include "platform/excepcion.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <charconv>

namespace {

// The parts held whole in memory (relations, workbook, shared strings) are small in any real
// file; a larger one is a damaged or hostile zip that would inflate without end.
constexpr qint64 kMaxEntradaEnMemoria = 256LL * 1024 * 1024;

// A zip entry name that could reach outside the folder it is unpacked into: absolute, with a
// drive letter, or with a ".." step, whichever separator it uses.
bool NombreInseguro(const QString& nombre) {
  if (nombre.startsWith(QLatin1Char('/')) || nombre.startsWith(QLatin1Char('\\'))) return true;
  if (nombre.size() >= 2 && nombre[1] == QLatin1Char(':') && nombre[0].isLetter()) return true;
  QString n = nombre;
  // With one separator left, whole steps are compared: "a\..\b" splits into "a", ".." and "b" and
  // is refused, while "a..b" is a single step and passes.
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const auto partes = QStringView(n).split(QLatin1Char('/'));
  for (const QStringView p : partes)
    if (p == QLatin1String("..")) return true;
  return false;
}

}  // namespace

// --- Rows ----------------------------------------------------------------------------------

void TFilasPlanilla::Poner(std::vector<TCeldaPlanilla>& Fila, qint64 Columna, TCeldaPlanilla Celda) {
  // Blank cells are not stored, so a row ends at its last cell with a value. Setting column 3 of
  // an empty row makes it 4 cells long, the first three blank.
  if (Columna < 0 || Columna >= kMaxColumnasImportar || Celda.Tipo == TCeldaPlanilla::TTipo::Vacia) return;
  if (qint64(Fila.size()) <= Columna) Fila.resize(size_t(Columna) + 1);
  Fila[size_t(Columna)] = std::move(Celda);
}

void TFilasPlanilla::Fila(qint64 Indice, std::vector<TCeldaPlanilla> Celdas, qint64 Repeticiones) {
  // A row without cells takes no storage here. Its place is kept by the indices: a later row with
  // a higher index makes the resize below fill the gap with empty rows.
  if (Celdas.empty() || Indice < 0 || Completa(Indice)) return;
  // The repeat count is cut at the row limit: index 99999 repeated 5 times stops at 100001, so
  // only rows 99999 and 100000 are filled.
  const qint64 hasta = std::min<qint64>(Indice + std::max<qint64>(Repeticiones, 1), kMaxFilasImportar);
  if (qint64(m_filas.size()) < hasta) m_filas.resize(size_t(hasta));
  for (qint64 f = Indice; f < hasta; ++f) {
    auto& destino = m_filas[size_t(f)];
    if (destino.empty()) {
      // Only the last repetition may take the cells by move, since the earlier ones still need
      // them to copy from.
      destino = f + 1 == hasta ? std::move(Celdas) : Celdas;
      continue;
    }
    // The row already has cells, so the two are merged: new values replace old ones, and blanks
    // leave what was there.
    for (size_t c = 0; c < Celdas.size(); ++c)
      if (Celdas[c].Tipo != TCeldaPlanilla::TTipo::Vacia) Poner(destino, qint64(c), Celdas[c]);
  }
}

// The pointer leads into m_filas and holds only until rows are added or Terminar empties them. It
// is null for a cell that was not kept, such as one beyond the column limit.
TCeldaPlanilla* TFilasPlanilla::Celda(qint64 Fila, qint64 Columna) {
  if (Fila < 0 || Columna < 0 || Fila >= qint64(m_filas.size())) return nullptr;
  auto& fila = m_filas[size_t(Fila)];
  return Columna < qint64(fila.size()) ? &fila[size_t(Columna)] : nullptr;
}

TPlanilla TFilasPlanilla::Terminar() {
  while (!m_filas.empty() && m_filas.back().empty()) m_filas.pop_back();
  TPlanilla p;
  if (m_filas.empty()) return p;
  for (const TCeldaPlanilla& c : m_filas.front()) p.Encabezados << TextoCeldaPlanilla(c);
  // Index 1, the sheet's second row, becomes Filas[0]. The rows are moved, so m_filas is cleared
  // afterwards and this object no longer holds the sheet.
  p.Filas.assign(std::make_move_iterator(m_filas.begin() + 1), std::make_move_iterator(m_filas.end()));
  m_filas.clear();
  return p;
}

// --- The zip -------------------------------------------------------------------------------

TZipPlanilla::TZipPlanilla(const QString& Archivo, const QString& Formato)
    : m_archivo(Archivo), m_formato(Formato), m_zip(std::make_unique<QuaZip>(Archivo)) {
  if (!QFileInfo(Archivo).isFile()) throw Excepcion(QStringLiteral("No se encontró la planilla %1").arg(Archivo));
  // Excel saves a workbook with a password as a compound file, the format of Excel 97, whatever
  // its extension; an operator may also have renamed an Excel 97 file.
  {
    // Looked at before the zip is opened, which would fail on such a file and give the general
    // damage message instead of this advice.
    QFile f(Archivo);
    if (f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1"))
      throw Excepcion(QStringLiteral("La planilla %1 está protegida con contraseña o es un archivo Excel 97-2003: "
                                     "guárdela como %2 sin contraseña para importarla")
                          .arg(Archivo, Formato));
  }
  if (!m_zip->open(QuaZip::mdUnzip)) Danado(QStringLiteral("no se puede abrir como archivo comprimido"));
  const QStringList nombres = m_zip->getFileNameList();
  // The list alone cannot tell an empty zip from a failed listing, so the error code is asked for.
  if (m_zip->getZipError() != 0) Danado(QStringLiteral("su índice de contenido no se puede leer"));
  for (const QString& n : nombres) {
    if (NombreInseguro(n))
      throw Excepcion(
          QStringLiteral("La planilla %1 no se importa: contiene un archivo con un nombre no permitido (%2)")
              .arg(Archivo, n));
    // Keyed by the lower-case name with the real spelling as the value, so lookups ignore case and
    // Abrir can still ask for the exact entry.
    m_nombres.insert(n.toLower(), n);
  }
}

// Defined here, where QuaZip is a complete type, as the unique_ptr needs to delete it.
TZipPlanilla::~TZipPlanilla() = default;

QString TZipPlanilla::NombreReal(const QString& Nombre) const { return m_nombres.value(Nombre.toLower()); }

bool TZipPlanilla::Existe(const QString& Nombre) const { return m_nombres.contains(Nombre.toLower()); }

// Moves the zip's current entry. The returned file works through m_zip, so it must be gone before
// this object is.
std::unique_ptr<QuaZipFile> TZipPlanilla::Abrir(const QString& Nombre) {
  const QString real = NombreReal(Nombre);
  if (real.isEmpty() || !m_zip->setCurrentFile(real, QuaZip::csSensitive))
    Danado(QStringLiteral("falta %1").arg(Nombre));
  auto f = std::make_unique<QuaZipFile>(m_zip.get());
  if (!f->open(QIODevice::ReadOnly)) Danado(QStringLiteral("%1 no se puede leer").arg(Nombre));
  return f;
}

void TZipPlanilla::Cerrar(QuaZipFile& Entrada, const QString& Nombre) {
  Entrada.close();
  // A checksum mismatch in a fully read entry shows up only on closing, so data read earlier
  // counts as good only after this check.
  if (Entrada.getZipError() != 0) Danado(QStringLiteral("%1 no se puede leer").arg(Nombre));
}

QByteArray TZipPlanilla::Leer(const QString& Nombre) {
  auto f = Abrir(Nombre);
  QuaZipFileInfo64 info;
  if (!m_zip->getCurrentFileInfo(&info)) Danado(QStringLiteral("%1 no se puede leer").arg(Nombre));
  // The declared size is tested before anything is inflated into memory.
  if (qint64(info.uncompressedSize) > kMaxEntradaEnMemoria)
    throw Excepcion(QStringLiteral("La planilla %1 no se importa: %2 es demasiado grande").arg(m_archivo, Nombre));
  const QByteArray datos = f->readAll();
  // readAll reports no error of its own; a length other than the declared one is the sign of a
  // failed read.
  if (qint64(datos.size()) != qint64(info.uncompressedSize)) Danado(QStringLiteral("%1 está incompleto").arg(Nombre));
  Cerrar(*f, Nombre);
  return datos;
}

void TZipPlanilla::Danado(const QString& Detalle) const {
  // The three values are filled in by one call, so a "%2" inside a file name is not taken for a
  // placeholder.
  throw Excepcion(QStringLiteral("La planilla %1 está dañada o incompleta, o no es un archivo %2 (%3)")
                      .arg(m_archivo, m_formato, Detalle));
}

void TZipPlanilla::ComprobarXml(const QXmlStreamReader& Xml, const QString& Nombre) const {
  // A reader's loop ends on an XML error just as at the end of the document, so this belongs after
  // the loop; otherwise a cut file would pass as a short one.
  if (Xml.hasError()) Danado(QStringLiteral("%1, línea %2").arg(Nombre).arg(Xml.lineNumber()));
}

// --- Cells and dispatch --------------------------------------------------------------------

QString TextoCeldaPlanilla(const TCeldaPlanilla& Celda) {
  switch (Celda.Tipo) {
    case TCeldaPlanilla::TTipo::Texto: return Celda.Texto;
    case TCeldaPlanilla::TTipo::Numero: {
      // Never the exponent form the shortest text may take ("1e+05"): a code typed as a number
      // must read as the digits the sheet shows.
      char buf[400];
      // The buffer holds the longest fixed forms: 309 digits for the largest double and somewhat
      // over 320 characters for the tiniest.
      const auto r = std::to_chars(buf, buf + sizeof buf, Celda.Numero, std::chars_format::fixed);
      if (r.ec != std::errc()) return NumeroATexto(Celda.Numero);
      return QString::fromLatin1(buf, qsizetype(r.ptr - buf));
    }
    case TCeldaPlanilla::TTipo::FechaHora: return Celda.Fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TCeldaPlanilla::TTipo::Vacia: break;
  }
  return {};
}

double NumeroCeldaPlanilla(const TCeldaPlanilla& Celda, double Defecto) {
  switch (Celda.Tipo) {
    case TCeldaPlanilla::TTipo::Numero: return Celda.Numero;
    case TCeldaPlanilla::TTipo::Texto: return TextoAFloatDef(Celda.Texto.trimmed(), Defecto);
    case TCeldaPlanilla::TTipo::FechaHora:
    case TCeldaPlanilla::TTipo::Vacia: break;
  }
  return Defecto;
}

const TCeldaPlanilla& CeldaDeFila(const std::vector<TCeldaPlanilla>& Fila, int Columna) {
  // Static, because the function returns a reference that must outlive the call.
  static const TCeldaPlanilla vacia;
  if (Columna < 0 || size_t(Columna) >= Fila.size()) return vacia;
  return Fila[size_t(Columna)];
}

TPlanilla LeerPlanillaDeArchivo(const QString& Archivo) {
  // Only what follows the last dot counts: "ventas.marzo.ODS" gives "ods".
  const QString extension = QFileInfo(Archivo).suffix().toLower();
  if (extension == QLatin1String("xls")) return LeerPlanillaXls(Archivo);
  if (extension == QLatin1String("xlsx")) return LeerPlanillaXlsx(Archivo);
  if (extension == QLatin1String("ods")) return LeerPlanillaOds(Archivo);
  throw Excepcion(
      QStringLiteral("La planilla %1 no se puede leer: solo se importan archivos .xls, .xlsx y .ods").arg(Archivo));
}
