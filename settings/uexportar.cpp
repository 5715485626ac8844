/*
 * Turns a dataset into a table of typed cells and writes that table as a file whose format follows
 * the file name. Both export functions take the same path: LeerPlanilla walks the dataset once,
 * then EscribirPlanilla picks a writer. CSV and Excel 97 output is built in memory and saved by
 * GuardarBytes, while the zip formats stream their entries through EscribirZip into a temporary
 * file that is swapped in at the end. The conversions of numbers, date serials and XML text are
 * shared, so that the formats agree on a value.
 */
#include "settings/uexportar.h"

#include "data/globales.h"
#include "settings/uservicios.h"

#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <charconv>
#include <cmath>

namespace {

bool EsTipoNumerico(TTipoCampo tipo) {
  switch (tipo) {
    case TTipoCampo::Entero:
    case TTipoCampo::EnteroLargo:
    case TTipoCampo::Flotante:
    case TTipoCampo::Moneda:
      return true;
    default:
      return false;
  }
}

// A text read as a number only when the whole of it is one ("12.5", "-3"), never through the
// locale.
bool TextoANumero(const QString& texto, double& valor) {
  // toLatin1 turns characters outside Latin-1 into '?', where from_chars stops, so such text stays
  // text. So do "12.5 kg" (the parse ends before the text does) and "+5" (from_chars takes no plus
  // sign). "inf" and "nan" do parse, hence the isfinite test.
  const QByteArray b = texto.trimmed().toLatin1();
  if (b.isEmpty()) return false;
  const char* fin = b.constData() + b.size();
  auto r = std::from_chars(b.constData(), fin, valor);
  return r.ec == std::errc() && r.ptr == fin && std::isfinite(valor);
}

TCeldaPlanilla Numero(double v) {
  TCeldaPlanilla c;
  c.Tipo = TCeldaPlanilla::TTipo::Numero;
  c.Numero = v;
  return c;
}

TCeldaPlanilla Texto(const QString& t) {
  TCeldaPlanilla c;
  c.Tipo = TCeldaPlanilla::TTipo::Texto;
  c.Texto = t;
  return c;
}

// The cell of one value: numbers stay numbers (also numeric text in a numeric column, as
// SQLite may store it), date-times become date cells, blobs are left out.
TCeldaPlanilla Celda(const QVariant& v, TTipoCampo tipo) {
  if (v.isNull() || tipo == TTipoCampo::Blob) return {};
  switch (v.typeId()) {
    case QMetaType::Bool:
      return Texto(BoolATF(v.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return Numero(v.toDouble());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      // Infinities and NaN have no number form in a spreadsheet cell, so their text is shown
      // instead.
      if (std::isfinite(d)) return Numero(d);
      return Texto(v.toString());
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
      TCeldaPlanilla c;
      c.Tipo = TCeldaPlanilla::TTipo::FechaHora;
      // A date without a time becomes midnight, which gives a serial with no fraction.
      c.Fecha = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
      if (!c.Fecha.isValid()) return {};
      return c;
    }
    case QMetaType::QByteArray:
      return {};
    default:
      break;
  }
  // The column type decides here: "007" becomes the number 7 in an Entero column but keeps its
  // zeros in a text column.
  const QString texto = v.toString();
  double d = 0;
  if (EsTipoNumerico(tipo) && TextoANumero(texto, d)) return Numero(d);
  return Texto(texto);
}

// A CSV field: quoted when it holds the separator, a quote or a line break; inner quotes
// doubled.
QString CampoCsv(const QString& t) {
  if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')) &&
      !t.contains(QLatin1Char('\r')))
    return t;
  // Inner quotes are doubled before the outer ones are added, or the outer ones would be doubled
  // too: a "b" becomes "a ""b""".
  QString r = t;
  r.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + r + QLatin1Char('"');
}

QString TextoCeldaCsv(const TCeldaPlanilla& c) {
  switch (c.Tipo) {
    case TCeldaPlanilla::TTipo::Vacia:
      return {};
    case TCeldaPlanilla::TTipo::Numero:
      return NumeroATexto(c.Numero);
    case TCeldaPlanilla::TTipo::FechaHora:
      return c.Fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TCeldaPlanilla::TTipo::Texto:
      break;
  }
  // Numbers use '.' and dates have a fixed pattern without commas, so text is the one kind that
  // may need quoting.
  return CampoCsv(c.Texto);
}

}  // namespace

void GuardarBytes(const QByteArray& bytes, const QString& archivo) {
  QSaveFile f(archivo);
  // A short write counts as a failure: commit is then skipped and QSaveFile discards what it
  // wrote.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw Excepcion(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, f.errorString()));
}

QString ArchivoTemporalJunto(const QString& Destino) {
  QTemporaryFile t(Destino + QStringLiteral(".XXXXXX"));
  // The file must outlive this object, because it reserves the name. It stays on disk, empty, and
  // the caller has to rename or remove it. Being in the destination's folder lets the later rename
  // stay within one file system.
  t.setAutoRemove(false);
  if (!t.open())
    throw Excepcion(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(Destino, t.errorString()));
  return t.fileName();
}

void ReemplazarArchivo(const QString& Temporal, const QString& Destino) {
  // QFile::rename refuses to overwrite, so the old file has to go first. Each failure also removes
  // the temporary file, so callers have nothing to clean up.
  if (QFile::exists(Destino) && !QFile::remove(Destino)) {
    QFile::remove(Temporal);
    throw Excepcion(QStringLiteral("No se pudo reemplazar el archivo %1").arg(Destino));
  }
  if (!QFile::rename(Temporal, Destino)) {
    QFile::remove(Temporal);
    throw Excepcion(QStringLiteral("No se pudo escribir el archivo %1").arg(Destino));
  }
}

QString TextoXml(const QString& Texto) {
  QString r;
  r.reserve(Texto.size());
  for (QChar c : Texto) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF) continue;
    r.append(c);
  }
  return r;
}

void EscribirZip(const QString& Archivo, const std::vector<TEntradaZip>& Entradas) {
  const QString temporal = ArchivoTemporalJunto(Archivo);
  auto Fallo = [&]() { throw Excepcion(QStringLiteral("No se pudo escribir el archivo %1").arg(Archivo)); };
  try {
    QuaZip zip(temporal);
    if (!zip.open(QuaZip::mdCreate)) Fallo();
    // Without data descriptors the sizes and checksum stand in each entry's own header, as
    // OpenDocument readers expect of the leading "mimetype" entry.
    zip.setDataDescriptorWritingEnabled(false);
    for (const TEntradaZip& e : Entradas) {
      QuaZipFile f(&zip);
      const QuaZipNewInfo info(e.Nombre);
      // After the null password and the zero checksum, method 0 and level 0 mean stored, not
      // deflated.
      const bool ok = e.SinComprimir ? f.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0)
                                     : f.open(QIODevice::WriteOnly, info);
      if (!ok) Fallo();
      e.Escribir(f);
      f.close();
      // Closing flushes the rest of the compressed data, so the error code is read after it.
      if (f.getZipError() != 0) Fallo();
    }
    // Closing writes the zip's central directory, without which the file is unreadable; it can
    // fail on its own.
    zip.close();
    if (zip.getZipError() != 0) Fallo();
  } catch (...) {
    // The QuaZip object has already been destroyed here, which closes the file before it is
    // removed.
    QFile::remove(temporal);
    throw;
  }
  ReemplazarArchivo(temporal, Archivo);
}

QString NumeroATexto(double Valor) {
  char buf[64];
  // to_chars picks the shorter of plain and exponent notation: 1234.5 gives "1234.5", 100000 gives
  // "1e+05". A double needs at most 24 characters this way, well within the buffer.
  auto r = std::to_chars(buf, buf + sizeof buf, Valor);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

double SerialPlanilla(const QDateTime& Fecha) {
  // This origin makes serials match Excel's from 1900-03-01 (61) on, since Excel counts a 29
  // February 1900. For example, 2000-01-01 18:00 gives 36526 + 0.75.
  static const QDate origen(1899, 12, 30);
  const qint64 dias = origen.daysTo(Fecha.date());
  return double(dias) + double(Fecha.time().msecsSinceStartOfDay()) / 86400000.0;
}

TPlanilla LeerPlanilla(TDataSet& DataSet, const QStringList& Campos) {
  TPlanilla p;
  std::vector<int> columnas;
  if (Campos.isEmpty()) {
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
      columnas.push_back(i);
      p.Encabezados << DataSet.DefCampo(i).Nombre;
    }
  } else {
    for (const QString& nombre : Campos) {
      const int i = DataSet.IndiceCampo(nombre);
      // Names are resolved before the cursor moves, so an unknown one leaves the dataset where it
      // was.
      if (i < 0) throw Excepcion(QStringLiteral("No existe el campo %1").arg(nombre));
      columnas.push_back(i);
      p.Encabezados << nombre;
    }
  }
  if (!DataSet.IsEmpty()) DataSet.First();
  for (; !DataSet.Eof(); DataSet.Next()) {
    std::vector<TCeldaPlanilla> fila;
    fila.reserve(columnas.size());
    // Each row gets one cell per heading, in the same order; the writers rely on this when they
    // check the column limit on the headings alone. The loop leaves the dataset at its end.
    for (int i : columnas) fila.push_back(Celda(DataSet.Valor(i), DataSet.DefCampo(i).Tipo));
    p.Filas.push_back(std::move(fila));
  }
  return p;
}

QByteArray TextoCsv(const TPlanilla& Planilla) {
  QString texto;
  QStringList linea;
  for (const QString& e : Planilla.Encabezados) linea << CampoCsv(e);
  texto += linea.join(QLatin1Char(',')) + QLatin1String("\r\n");
  for (const auto& fila : Planilla.Filas) {
    linea.clear();
    for (const TCeldaPlanilla& c : fila) linea << TextoCeldaCsv(c);
    texto += linea.join(QLatin1Char(',')) + QLatin1String("\r\n");
  }
  return texto.toUtf8();
}

void EscribirPlanilla(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja) {
  // suffix() takes what follows the last dot, so "ventas.enero.CSV" is CSV, and a name without a
  // dot is written as Excel 97.
  const QString extension = QFileInfo(Archivo).suffix().toLower();
  if (extension == QLatin1String("xlsx")) EscribirXlsx(Planilla, Archivo, Hoja);
  else if (extension == QLatin1String("ods")) EscribirOds(Planilla, Archivo, Hoja);
  else if (extension == QLatin1String("csv")) GuardarBytes(TextoCsv(Planilla), Archivo);
  else GuardarBytes(LibroXls(Planilla, Hoja), Archivo);
}

void ExportarDataSetAPlanilla(TDataSet& DataSet, const QString& Archivo, const QStringList& Campos) {
  EscribirPlanilla(LeerPlanilla(DataSet, Campos), Archivo);
}

void ExportarListadoAPlanilla(TDataSet& DataSet, const QString& Archivo, const QString& Hoja) {
  EscribirPlanilla(LeerPlanilla(DataSet, {}), Archivo, Hoja);
}
