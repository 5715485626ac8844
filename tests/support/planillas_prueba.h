#pragma once
// Spreadsheets read back, header only: the cells of the first sheet of an Excel 97 file (freexl),
// an Excel 2007 file and an OpenDocument file (QuaZip and Qt's XML reader), each row as texts.
// Numbers are written with a point and no trailing zeros ("1234.5"), date-times as the files hold
// them. A test program that includes it links PkgConfig::FREEXL (QuaZip comes with mostrova_data).

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <freexl.h>
#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <vector>

// In a namespace of their own: the program's reader has functions of the same names and
// arguments (returning its own table), and a test program linking both must not mix them up.
namespace planillas_prueba {

inline QString NumeroDePlanilla(double Valor) { return QString::number(Valor, 'g', 15); }

inline std::vector<QStringList> LeerPlanillaXls(const QString& Archivo) {
  std::vector<QStringList> filas;
  const void* h = nullptr;
  // freexl answers FREEXL_OK without a handle for a file it cannot parse.
  if (freexl_open(QFile::encodeName(Archivo).constData(), &h) != FREEXL_OK || !h) {
    ADD_FAILURE() << "freexl no abre " << Archivo.toStdString();
    return filas;
  }
  unsigned int nFilas = 0;
  unsigned short nColumnas = 0;
  EXPECT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  EXPECT_EQ(freexl_worksheet_dimensions(h, &nFilas, &nColumnas), FREEXL_OK);
  for (unsigned int f = 0; f < nFilas; ++f) {
    QStringList fila;
    for (unsigned short c = 0; c < nColumnas; ++c) {
      FreeXL_CellValue v;
      EXPECT_EQ(freexl_get_cell_value(h, f, c, &v), FREEXL_OK);
      switch (v.type) {
        case FREEXL_CELL_INT: fila << QString::number(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: fila << NumeroDePlanilla(v.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: fila << QString::fromUtf8(v.value.text_value); break;
        default: fila << QString(); break;
      }
    }
    filas.push_back(fila);
  }
  freexl_close(h);
  return filas;
}

// One entry of a zip file; empty when it is missing.
inline QByteArray EntradaDePlanilla(const QString& Archivo, const QString& Nombre) {
  QuaZip zip(Archivo);
  if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(Nombre)) return {};
  QuaZipFile f(&zip);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The column number of a cell reference ("C7" -> 2).
inline int ColumnaDeReferencia(const QString& Referencia) {
  int n = 0;
  for (const QChar c : Referencia) {
    if (!c.isLetter()) break;
    n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
  }
  return n - 1;
}

inline std::vector<QStringList> LeerPlanillaXlsx(const QString& Archivo) {
  QStringList textos;
  QXmlStreamReader t(EntradaDePlanilla(Archivo, QStringLiteral("xl/sharedStrings.xml")));
  while (!t.atEnd()) {
    t.readNext();
    if (t.isStartElement() && t.name() == QLatin1String("si")) textos << QString();
    if (t.isStartElement() && t.name() == QLatin1String("t") && !textos.isEmpty()) textos.last() += t.readElementText();
  }
  std::vector<QStringList> filas;
  QXmlStreamReader x(EntradaDePlanilla(Archivo, QStringLiteral("xl/worksheets/sheet1.xml")));
  int columna = 0;
  QString tipo;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("row")) filas.emplace_back();
    if (x.isStartElement() && x.name() == QLatin1String("c") && !filas.empty()) {
      columna = ColumnaDeReferencia(x.attributes().value(QStringLiteral("r")).toString());
      tipo = x.attributes().value(QStringLiteral("t")).toString();
      while (filas.back().size() <= columna) filas.back() << QString();
    }
    if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) && !filas.empty()) {
      const QString v = x.readElementText();
      QString& celda = filas.back()[columna];
      if (tipo == QLatin1String("s")) celda = textos.value(v.toInt());
      else if (tipo.isEmpty() || tipo == QLatin1String("n")) celda = NumeroDePlanilla(v.toDouble());
      else celda = v;
    }
  }
  EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
  return filas;
}

inline std::vector<QStringList> LeerPlanillaOds(const QString& Archivo) {
  std::vector<QStringList> filas;
  QXmlStreamReader x(EntradaDePlanilla(Archivo, QStringLiteral("content.xml")));
  QString celda, valor;
  int repetidas = 1;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("table-row")) filas.emplace_back();
    if (x.isStartElement() && x.name() == QLatin1String("table-cell")) {
      const auto a = x.attributes();
      const QString tipo = a.value(QStringLiteral("office:value-type")).toString();
      valor = tipo == QLatin1String("float")  ? NumeroDePlanilla(a.value(QStringLiteral("office:value")).toDouble())
              : tipo == QLatin1String("date") ? a.value(QStringLiteral("office:date-value")).toString()
                                              : QString();
      repetidas = std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
      celda.clear();
    }
    if (x.isStartElement() && x.name() == QLatin1String("p")) {
      if (!celda.isEmpty()) celda += QLatin1Char('\n');
      celda += x.readElementText();
    }
    if (x.isEndElement() && x.name() == QLatin1String("table-cell") && !filas.empty())
      for (int i = 0; i < repetidas; ++i) filas.back() << (valor.isEmpty() ? celda : valor);
  }
  EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
  return filas;
}

// By the file's extension, as the export chooses its format.
inline std::vector<QStringList> LeerPlanilla(const QString& Archivo) {
  if (Archivo.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return LeerPlanillaXlsx(Archivo);
  if (Archivo.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive)) return LeerPlanillaOds(Archivo);
  return LeerPlanillaXls(Archivo);
}

}  // namespace planillas_prueba
using namespace planillas_prueba;
