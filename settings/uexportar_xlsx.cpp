// The Excel 2007 writer: the smallest SpreadsheetML package (content types, relations, workbook,
// styles with a date-time format, one sheet and its shared strings), zipped with QuaZip and
// written with Qt's XML writer.
//
// libxlsxwriter cannot be used here: it zips through the system minizip, whose symbols QuaZip
// exports too with another file interface, so inside this program its zip calls land in QuaZip
// and crash.

#include "settings/uexportar.h"

#include "platform/excepcion.h"

#include <QHash>
#include <QIODevice>
#include <QXmlStreamWriter>

namespace {

// As in the check below, the row limit includes the heading row; the last column, number 16384, is
// "XFD".
constexpr qsizetype kMaxFilasXlsx = 1048576;
constexpr qsizetype kMaxColumnasXlsx = 16384;

const QString kPrincipal = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelacionesDoc = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kRelacionesPaquete = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// A prefix ending in a slash, to which Relaciones appends a short type name such as "worksheet".
// kRelacionesDoc, without the slash, is the namespace of the "r:id" attribute.
const QString kTipoRelacion = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// "A", "B", ... "Z", "AA" ...
QString LetrasColumna(qsizetype c) {
  QString r;
  // Letters count from 1 with no zero digit, so one is subtracted before each division. Index 25:
  // c = 26 gives 'Z' and then c = 0, so "Z". Index 27: c = 28 gives 'B' and leaves c = 1, which
  // gives 'A', so "AB".
  for (++c; c > 0; c = (c - 1) / 26) r.prepend(QChar(u'A' + char16_t((c - 1) % 26)));
  return r;
}

// Gives each part of the package its content type: by extension for the relation files and plain
// XML, by name for the four parts that need a type of their own. A part added in EscribirXlsx
// usually needs an Override here, or it counts as plain XML.
void TiposDeContenido(QIODevice& d) {
  QXmlStreamWriter x(&d);
  x.writeStartDocument();
  x.writeStartElement(QStringLiteral("Types"));
  x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
  auto Defecto = [&](const char* ext, const char* tipo) {
    x.writeEmptyElement(QStringLiteral("Default"));
    x.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
    x.writeAttribute(QStringLiteral("ContentType"), QString::fromLatin1(tipo));
  };
  auto Parte = [&](const char* parte, const char* tipo) {
    x.writeEmptyElement(QStringLiteral("Override"));
    x.writeAttribute(QStringLiteral("PartName"), QString::fromLatin1(parte));
    x.writeAttribute(QStringLiteral("ContentType"),
                     QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.") +
                         QString::fromLatin1(tipo));
  };
  Defecto("rels", "application/vnd.openxmlformats-package.relationships+xml");
  Defecto("xml", "application/xml");
  Parte("/xl/workbook.xml", "sheet.main+xml");
  Parte("/xl/worksheets/sheet1.xml", "worksheet+xml");
  Parte("/xl/styles.xml", "styles+xml");
  Parte("/xl/sharedStrings.xml", "sharedStrings+xml");
  x.writeEndDocument();
}

void Relaciones(QIODevice& d, const std::vector<std::pair<const char*, const char*>>& relaciones) {
  QXmlStreamWriter x(&d);
  x.writeStartDocument();
  x.writeStartElement(QStringLiteral("Relationships"));
  x.writeDefaultNamespace(kRelacionesPaquete);
  int id = 0;
  for (const auto& [tipo, destino] : relaciones) {
    x.writeEmptyElement(QStringLiteral("Relationship"));
    // Ids follow the order of the list, starting at "rId1", so reordering a list changes the ids
    // that other parts refer to.
    x.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(++id));
    x.writeAttribute(QStringLiteral("Type"), kTipoRelacion + QString::fromLatin1(tipo));
    x.writeAttribute(QStringLiteral("Target"), QString::fromLatin1(destino));
  }
  x.writeEndDocument();
}

void Libro(QIODevice& d, const QString& Hoja) {
  QXmlStreamWriter x(&d);
  x.writeStartDocument();
  x.writeStartElement(QStringLiteral("workbook"));
  x.writeDefaultNamespace(kPrincipal);
  x.writeNamespace(kRelacionesDoc, QStringLiteral("r"));
  x.writeStartElement(QStringLiteral("sheets"));
  x.writeEmptyElement(QStringLiteral("sheet"));
  x.writeAttribute(QStringLiteral("name"), Hoja);
  x.writeAttribute(QStringLiteral("sheetId"), QStringLiteral("1"));
  // Points to the first relation in the workbook's own list, which therefore has to be the
  // worksheet.
  x.writeAttribute(kRelacionesDoc, QStringLiteral("id"), QStringLiteral("rId1"));
  x.writeEndDocument();
}

// Two cell formats: 0 general, 1 the date-time "dd/mm/yyyy hh:mm:ss".
void Estilos(QIODevice& d) {
  // Cells choose a format by its position in cellXfs, so the order there matters: THoja writes
  // s="1" for date-times. 164 is the first number format id free for custom formats, and Excel
  // reserves the first two fills for "none" and "gray125". The count attributes must follow any
  // change to their lists.
  d.write(R"(<?xml version="1.0" encoding="UTF-8"?>)"
          R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
          R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy hh:mm:ss"/></numFmts>)"
          R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
          R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
          R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
          R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
          R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
          R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
          R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
          R"(</styleSheet>)");
}

// The sheet; its texts go into the shared string list, each once.
class THoja {
public:
  // Keeps a reference, so the table must outlive this object.
  explicit THoja(const TPlanilla& p) : m_p(p) {}

  // Must run once and before EscribirTextos, because writing the cells is what fills the shared
  // string list.
  void Escribir(QIODevice& d) {
    QXmlStreamWriter x(&d);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("worksheet"));
    x.writeDefaultNamespace(kPrincipal);
    x.writeStartElement(QStringLiteral("sheetData"));
    Fila(x, 1, [&](auto celda) {
      for (qsizetype c = 0; c < m_p.Encabezados.size(); ++c) celda(c, TextoCelda(m_p.Encabezados[c]));
    });
    for (size_t f = 0; f < m_p.Filas.size(); ++f) {
      // Rows are numbered from 1 and the headings take row 1, so the record at index 0 goes into
      // row 2.
      Fila(x, qsizetype(f) + 2, [&](auto celda) {
        const auto& fila = m_p.Filas[f];
        for (size_t c = 0; c < fila.size(); ++c) celda(qsizetype(c), fila[c]);
      });
    }
    x.writeEndDocument();
  }

  void EscribirTextos(QIODevice& d) const {
    QXmlStreamWriter x(&d);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("sst"));
    x.writeDefaultNamespace(kPrincipal);
    // "count" is the number of cells that use a string, "uniqueCount" the number of distinct ones:
    // cells "A", "B", "A" give 3 and 2, with indexes 0, 1, 0.
    x.writeAttribute(QStringLiteral("count"), QString::number(m_usos));
    x.writeAttribute(QStringLiteral("uniqueCount"), QString::number(m_textos.size()));
    for (const QString& t : m_textos) {
      x.writeStartElement(QStringLiteral("si"));
      x.writeStartElement(QStringLiteral("t"));
      // Without this attribute a reader may strip blanks at either end of the text. Inner blanks
      // alone do not call for it.
      if (t != t.trimmed()) x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
      x.writeCharacters(t);
      x.writeEndElement();
      x.writeEndElement();
    }
    x.writeEndDocument();
  }

private:
  static TCeldaPlanilla TextoCelda(const QString& t) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Texto;
    c.Texto = t;
    return c;
  }

  // Writes one row; the caller passes a function that receives a cell writer and calls it with a
  // column index and a cell. The writer joins letters and row number into the address: column 27
  // of row 3 is "AB3".
  template <class F>
  void Fila(QXmlStreamWriter& x, qsizetype numero, F celdas) {
    const QString n = QString::number(numero);
    x.writeStartElement(QStringLiteral("row"));
    x.writeAttribute(QStringLiteral("r"), n);
    celdas([&](qsizetype col, const TCeldaPlanilla& c) { Celda(x, LetrasColumna(col) + n, c); });
    x.writeEndElement();
  }

  void Celda(QXmlStreamWriter& x, const QString& ref, const TCeldaPlanilla& c) {
    // Each cell carries its own address, so an empty one can be left out without moving the
    // others.
    if (c.Tipo == TCeldaPlanilla::TTipo::Vacia) return;
    x.writeStartElement(QStringLiteral("c"));
    x.writeAttribute(QStringLiteral("r"), ref);
    QString valor;
    switch (c.Tipo) {
      case TCeldaPlanilla::TTipo::Texto:
        // The type and style attributes have to be written before the value element, since an
        // element takes no attributes once it has content. A cell without "t" is a number, which
        // is why date-times need just the style.
        x.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
        valor = QString::number(Indice(c.Texto));
        break;
      case TCeldaPlanilla::TTipo::Numero:
        valor = NumeroATexto(c.Numero);
        break;
      case TCeldaPlanilla::TTipo::FechaHora:
        x.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
        valor = NumeroATexto(SerialPlanilla(c.Fecha));
        break;
      case TCeldaPlanilla::TTipo::Vacia:
        break;
    }
    x.writeTextElement(QStringLiteral("v"), valor);
    x.writeEndElement();
  }

  qsizetype Indice(const QString& texto) {
    // The text is cut first and cleaned afterwards, so the result never exceeds the limit. The
    // cleaned text is the key: texts that differ merely in dropped control characters share one
    // entry.
    const QString t = TextoXml(texto.left(kMaxTextoCelda));
    ++m_usos;
    auto it = m_indice.constFind(t);
    if (it != m_indice.constEnd()) return *it;
    // The list's size before the append is the new text's index, so the insert has to come first.
    m_indice.insert(t, m_textos.size());
    m_textos << t;
    return m_textos.size() - 1;
  }

  const TPlanilla& m_p;
  QStringList m_textos;
  // Maps each text to its position in m_textos; the two grow together.
  QHash<QString, qsizetype> m_indice;
  qint64 m_usos = 0;
};

}  // namespace

void EscribirXlsx(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja) {
  // Checked before anything is written, with one row added for the headings.
  if (qsizetype(Planilla.Filas.size()) + 1 > kMaxFilasXlsx || Planilla.Encabezados.size() > kMaxColumnasXlsx)
    throw Excepcion(QStringLiteral("La planilla supera las %1 filas o %2 columnas del formato Excel 2007")
                        .arg(kMaxFilasXlsx)
                        .arg(kMaxColumnasXlsx));
  THoja hoja(Planilla);
  // EscribirZip runs the entries in order, so the sheet must stay ahead of the shared strings:
  // hoja collects the texts in the first and writes them out in the second.
  EscribirZip(Archivo,
              {{QStringLiteral("[Content_Types].xml"), false, TiposDeContenido},
               {QStringLiteral("_rels/.rels"), false,
                [](QIODevice& d) { Relaciones(d, {{"officeDocument", "xl/workbook.xml"}}); }},
               {QStringLiteral("xl/workbook.xml"), false, [&](QIODevice& d) { Libro(d, Hoja); }},
               {QStringLiteral("xl/_rels/workbook.xml.rels"), false,
                [](QIODevice& d) {
                  // The worksheet stays first to receive "rId1", the id that the workbook's sheet
                  // entry uses. Targets are relative to the "xl" folder.
                  Relaciones(d, {{"worksheet", "worksheets/sheet1.xml"},
                                 {"styles", "styles.xml"},
                                 {"sharedStrings", "sharedStrings.xml"}});
                }},
               {QStringLiteral("xl/styles.xml"), false, Estilos},
               {QStringLiteral("xl/worksheets/sheet1.xml"), false, [&](QIODevice& d) { hoja.Escribir(d); }},
               {QStringLiteral("xl/sharedStrings.xml"), false, [&](QIODevice& d) { hoja.EscribirTextos(d); }}});
}
