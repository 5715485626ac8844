// The OpenDocument spreadsheet writer: a zip whose first entry is the stored "mimetype", a
// manifest and the content, written with Qt's XML writer.

#include "settings/uexportar.h"

#include "platform/excepcion.h"

#include <QXmlStreamWriter>

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// The row limit includes the heading row.
constexpr qsizetype kMaxFilasOds = 1048576;
constexpr qsizetype kMaxColumnasOds = 16384;

// The shown text of a cell: one paragraph per line.
void Parrafos(QXmlStreamWriter& x, const QString& texto) {
  // "\r\n" is replaced before a lone '\r', or each Windows line break would become two and add an
  // empty paragraph. An empty text still gives one empty paragraph, because split returns one
  // empty string.
  QString t = TextoXml(texto);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& linea : t.split(QLatin1Char('\n'))) x.writeTextElement(kText, QStringLiteral("p"), linea);
}

// Writes content.xml in the order the format demands: the automatic styles first, then the body
// whose cells refer to them by name.
void Contenido(QXmlStreamWriter& x, const TPlanilla& p, const QString& Hoja) {
  x.setAutoFormatting(false);
  x.writeStartDocument();
  // Namespaces declared before the first element are attached to it, so the prefixes hold for the
  // whole document. Later calls pass the URI and the writer finds the prefix.
  x.writeNamespace(kOffice, QStringLiteral("office"));
  x.writeNamespace(kTable, QStringLiteral("table"));
  x.writeNamespace(kText, QStringLiteral("text"));
  x.writeNamespace(kStyle, QStringLiteral("style"));
  x.writeNamespace(kNumber, QStringLiteral("number"));
  x.writeStartElement(kOffice, QStringLiteral("document-content"));
  x.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));

  // The date-time cells show "dd/mm/yyyy hh:mm:ss".
  x.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
  x.writeStartElement(kNumber, QStringLiteral("date-style"));
  x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("N1"));
  // The "long" style pads day, month and time parts to two digits and shows the year with four.
  auto Parte = [&](const QString& nombre) {
    x.writeStartElement(kNumber, nombre);
    x.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
    x.writeEndElement();
  };
  auto Sep = [&](const QString& s) { x.writeTextElement(kNumber, QStringLiteral("text"), s); };
  Parte(QStringLiteral("day"));
  Sep(QStringLiteral("/"));
  Parte(QStringLiteral("month"));
  Sep(QStringLiteral("/"));
  Parte(QStringLiteral("year"));
  Sep(QStringLiteral(" "));
  Parte(QStringLiteral("hours"));
  Sep(QStringLiteral(":"));
  Parte(QStringLiteral("minutes"));
  Sep(QStringLiteral(":"));
  Parte(QStringLiteral("seconds"));
  x.writeEndElement();
  // Date cells name the style "ce1", which in turn names the date format "N1"; renaming either
  // means changing both ends of the link.
  x.writeStartElement(kStyle, QStringLiteral("style"));
  x.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("ce1"));
  x.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
  x.writeAttribute(kStyle, QStringLiteral("data-style-name"), QStringLiteral("N1"));
  x.writeEndElement();
  x.writeEndElement();

  x.writeStartElement(kOffice, QStringLiteral("body"));
  x.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
  x.writeStartElement(kTable, QStringLiteral("table"));
  x.writeAttribute(kTable, QStringLiteral("name"), Hoja);
  // The repeat count has to be positive, so a table without columns writes no column element.
  if (!p.Encabezados.isEmpty()) {
    x.writeStartElement(kTable, QStringLiteral("table-column"));
    x.writeAttribute(kTable, QStringLiteral("number-columns-repeated"), QString::number(p.Encabezados.size()));
    x.writeEndElement();
  }
  // Shared by the headings and the text cells, so both split line breaks into paragraphs alike.
  auto Texto = [&](const QString& t) {
    x.writeStartElement(kTable, QStringLiteral("table-cell"));
    x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
    Parrafos(x, t);
    x.writeEndElement();
  };
  x.writeStartElement(kTable, QStringLiteral("table-row"));
  for (const QString& e : p.Encabezados) Texto(e);
  x.writeEndElement();
  for (const auto& fila : p.Filas) {
    x.writeStartElement(kTable, QStringLiteral("table-row"));
    for (const TCeldaPlanilla& c : fila) {
      switch (c.Tipo) {
        case TCeldaPlanilla::TTipo::Vacia:
          // Cells carry no address here: their column follows from their order in the row. An
          // empty cell must still be written, or the ones after it would move left.
          x.writeEmptyElement(kTable, QStringLiteral("table-cell"));
          break;
        case TCeldaPlanilla::TTipo::Texto:
          Texto(c.Texto);
          break;
        case TCeldaPlanilla::TTipo::Numero: {
          const QString n = NumeroATexto(c.Numero);
          x.writeStartElement(kTable, QStringLiteral("table-cell"));
          x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("float"));
          // The attribute holds the value used in calculations, and the paragraph holds the text
          // shown until the program formats it again. Both come from NumeroATexto, so neither
          // depends on the locale.
          x.writeAttribute(kOffice, QStringLiteral("value"), n);
          x.writeTextElement(kText, QStringLiteral("p"), n);
          x.writeEndElement();
          break;
        }
        case TCeldaPlanilla::TTipo::FechaHora:
          x.writeStartElement(kTable, QStringLiteral("table-cell"));
          x.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("ce1"));
          x.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("date"));
          // The value is ISO 8601 without a time zone, and the paragraph repeats it in the layout
          // of style N1: 5 March 2024 at 14:07:09 gives "2024-03-05T14:07:09" and "05/03/2024
          // 14:07:09". Milliseconds are dropped from both.
          x.writeAttribute(kOffice, QStringLiteral("date-value"),
                           c.Fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
          x.writeTextElement(kText, QStringLiteral("p"), c.Fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
          x.writeEndElement();
          break;
      }
    }
    x.writeEndElement();
  }
  // Also closes the elements still open: table, spreadsheet, body and the root.
  x.writeEndDocument();
}

// Lists the package itself ("/") and its content. A part added to the zip in EscribirOds needs an
// entry here too. The media type of "/" has to equal the text of the "mimetype" entry.
void Manifiesto(QXmlStreamWriter& x) {
  x.writeStartDocument();
  x.writeNamespace(kManifest, QStringLiteral("manifest"));
  x.writeStartElement(kManifest, QStringLiteral("manifest"));
  x.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
  x.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
  // writeEmptyElement leaves its tag open until the next element, so these attributes still belong
  // to it.
  x.writeAttribute(kManifest, QStringLiteral("full-path"), QStringLiteral("/"));
  x.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
  x.writeAttribute(kManifest, QStringLiteral("media-type"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
  x.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
  x.writeAttribute(kManifest, QStringLiteral("full-path"), QStringLiteral("content.xml"));
  x.writeAttribute(kManifest, QStringLiteral("media-type"), QStringLiteral("text/xml"));
  x.writeEndDocument();
}

}  // namespace

void EscribirOds(const TPlanilla& Planilla, const QString& Archivo, const QString& Hoja) {
  // One is added for the heading row: 1048575 records fit, one more raises. The test comes before
  // EscribirZip, so a table that is too large creates no temporary file and leaves the destination
  // alone.
  if (qsizetype(Planilla.Filas.size()) + 1 > kMaxFilasOds || Planilla.Encabezados.size() > kMaxColumnasOds)
    throw Excepcion(QStringLiteral("La planilla supera las %1 filas o %2 columnas del formato OpenDocument")
                        .arg(kMaxFilasOds)
                        .arg(kMaxColumnasOds));
  // "mimetype" must stay first and uncompressed, so that programs can recognise the document from
  // bytes near the start of the file. The functions may capture the parameters by reference
  // because EscribirZip runs them before it returns.
  EscribirZip(Archivo,
              {{QStringLiteral("mimetype"), true,
                [](QIODevice& d) { d.write("application/vnd.oasis.opendocument.spreadsheet"); }},
               {QStringLiteral("META-INF/manifest.xml"), false,
                [](QIODevice& d) {
                  QXmlStreamWriter x(&d);
                  Manifiesto(x);
                }},
               {QStringLiteral("content.xml"), false, [&](QIODevice& d) {
                  // The XML goes straight into the open zip entry, so the sheet's whole markup is
                  // never held in memory.
                  QXmlStreamWriter x(&d);
                  Contenido(x, Planilla, Hoja);
                }}});
}
