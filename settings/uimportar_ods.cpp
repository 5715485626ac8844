// The OpenDocument reader: the first table of content.xml read as a stream with Qt's XML
// reader. Spreadsheet programs write runs of equal rows or cells once with a repeat count (the
// empty rest of a sheet often as one row repeated a million times), so the counts are applied
// only up to the last row and column taken.

#include "settings/uimportar.h"
#include "settings/uimportar_zip.h"

#include "platform/excepcion.h"

#include <quazip/quazipfile.h>
#include <QXmlStreamReader>
#include <cmath>

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kContenido = QStringLiteral("content.xml");

// A repeat count: 1 when absent or unreadable.
qint64 Repeticiones(const QXmlStreamAttributes& a, QLatin1StringView nombre) {
  bool ok = false;
  const qint64 n = a.value(kTable, nombre).toLongLong(&ok);
  return ok && n > 1 ? n : 1;
}

bool EsDe(const QXmlStreamReader& x, const QString& espacio, QStringView nombre) {
  return x.name() == nombre && x.namespaceUri() == espacio;
}

class THojaOds {
public:
  explicit THojaOds(TZipPlanilla& zip) : m_zip(zip) {}

  TPlanilla Leer() {
    auto entrada = m_zip.Abrir(kContenido);
    QXmlStreamReader x(entrada.get());
    bool hayTabla = false;
    while (!x.atEnd() && !hayTabla) {
      if (x.readNext() != QXmlStreamReader::StartElement || !EsDe(x, kTable, u"table")) continue;
      hayTabla = true;
      Filas(x);
    }
    m_zip.ComprobarXml(x, kContenido);
    m_zip.Cerrar(*entrada, kContenido);
    if (!hayTabla) throw Excepcion(QStringLiteral("La planilla %1 no tiene hojas").arg(m_zip.Archivo()));
    return m_filas.Terminar();
  }

private:
  // The rows of the table, also those inside row groups and header or row blocks; the column
  // declarations, shapes and named ranges beside them are skipped.
  void Filas(QXmlStreamReader& x) {
    while (!m_completa && x.readNextStartElement()) {
      if (x.namespaceUri() != kTable) {
        x.skipCurrentElement();
      } else if (x.name() == u"table-row") {
        Fila(x);
      } else if (x.name() == u"table-row-group" || x.name() == u"table-header-rows" || x.name() == u"table-rows") {
        Filas(x);
      } else {
        x.skipCurrentElement();
      }
    }
  }

  void Fila(QXmlStreamReader& x) {
    const qint64 repetida = Repeticiones(x.attributes(), QLatin1StringView("number-rows-repeated"));
    std::vector<TCeldaPlanilla> celdas;
    qint64 columna = 0;
    while (x.readNextStartElement()) {
      if (x.namespaceUri() != kTable || (x.name() != u"table-cell" && x.name() != u"covered-table-cell")) {
        x.skipCurrentElement();
        continue;
      }
      const qint64 repetidas = Repeticiones(x.attributes(), QLatin1StringView("number-columns-repeated"));
      const TCeldaPlanilla celda = Celda(x);
      if (celda.Tipo != TCeldaPlanilla::TTipo::Vacia)
        for (qint64 c = columna; c < std::min<qint64>(columna + repetidas, kMaxColumnasImportar); ++c)
          TFilasPlanilla::Poner(celdas, c, celda);
      columna = std::min<qint64>(columna + repetidas, kMaxColumnasImportar);
    }
    m_filas.Fila(m_fila, std::move(celdas), repetida);
    m_fila += repetida;
    m_completa = TFilasPlanilla::Completa(m_fila);
  }

  // A cell's value by its value type; a text cell's text from its paragraphs (comments left
  // out).
  TCeldaPlanilla Celda(QXmlStreamReader& x) {
    const QXmlStreamAttributes a = x.attributes();
    const QStringView tipo = a.value(kOffice, QLatin1StringView("value-type"));
    TCeldaPlanilla c;
    if (tipo == u"float" || tipo == u"percentage" || tipo == u"currency") {
      bool ok = false;
      const double v = a.value(kOffice, QLatin1StringView("value")).trimmed().toDouble(&ok);
      if (ok && std::isfinite(v)) {
        x.skipCurrentElement();
        c.Tipo = TCeldaPlanilla::TTipo::Numero;
        c.Numero = v;
        return c;
      }
    } else if (tipo == u"boolean") {
      const QStringView v = a.value(kOffice, QLatin1StringView("boolean-value"));
      x.skipCurrentElement();
      c.Tipo = TCeldaPlanilla::TTipo::Numero;
      c.Numero = v.compare(u"true", Qt::CaseInsensitive) == 0 || v == u"1" ? 1 : 0;
      return c;
    } else if (tipo == u"date" || tipo == u"time") {
      const QStringView v =
          a.value(kOffice, tipo == u"date" ? QLatin1StringView("date-value") : QLatin1StringView("time-value"));
      if (!v.isEmpty()) {
        c.Tipo = TCeldaPlanilla::TTipo::Texto;
        c.Texto = v.toString();
        x.skipCurrentElement();
        return c;
      }
    } else if (tipo == u"string" && a.hasAttribute(kOffice, QLatin1StringView("string-value"))) {
      c.Tipo = TCeldaPlanilla::TTipo::Texto;
      c.Texto = a.value(kOffice, QLatin1StringView("string-value")).toString();
      x.skipCurrentElement();
      return c;
    }
    QString texto;
    bool hayParrafo = false;
    while (x.readNextStartElement()) {
      if (x.namespaceUri() == kText && (x.name() == u"p" || x.name() == u"h")) {
        if (hayParrafo) texto += QLatin1Char('\n');
        hayParrafo = true;
        Parrafo(x, texto);
      } else {
        x.skipCurrentElement();
      }
    }
    if (hayParrafo && (!texto.isEmpty() || !tipo.isEmpty())) {
      c.Tipo = TCeldaPlanilla::TTipo::Texto;
      c.Texto = std::move(texto);
    }
    return c;
  }

  // A paragraph's text, with its marked spaces, tabs and line breaks; spans and links give their
  // text, notes and comments none.
  static void Parrafo(QXmlStreamReader& x, QString& texto) {
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::Characters) {
        texto += x.text();
      } else if (t == QXmlStreamReader::EndElement) {
        return;
      } else if (t == QXmlStreamReader::StartElement) {
        const bool deTexto = x.namespaceUri() == kText;
        if (deTexto && x.name() == u"s") {
          bool ok = false;
          const qint64 n = x.attributes().value(kText, QLatin1StringView("c")).toLongLong(&ok);
          texto += QString(qsizetype(ok && n > 1 ? std::min<qint64>(n, kMaxTextoCelda) : 1), QLatin1Char(' '));
          x.skipCurrentElement();
        } else if (deTexto && x.name() == u"tab") {
          texto += QLatin1Char('\t');
          x.skipCurrentElement();
        } else if (deTexto && x.name() == u"line-break") {
          texto += QLatin1Char('\n');
          x.skipCurrentElement();
        } else if ((deTexto && x.name() == u"note") || x.name() == u"annotation") {
          x.skipCurrentElement();
        } else {
          Parrafo(x, texto);
        }
      }
    }
  }

  TZipPlanilla& m_zip;
  TFilasPlanilla m_filas;
  qint64 m_fila = 0;
  bool m_completa = false;
};

}  // namespace

TPlanilla LeerPlanillaOds(const QString& Archivo) {
  TZipPlanilla zip(Archivo, QStringLiteral("OpenDocument"));
  // A document saved with a password keeps its parts encrypted; the manifest says so.
  const QString manifiesto = QStringLiteral("META-INF/manifest.xml");
  if (zip.Existe(manifiesto) && zip.Leer(manifiesto).contains("encryption-data"))
    throw Excepcion(
        QStringLiteral("La planilla %1 está protegida con contraseña: guárdela sin ella para importarla").arg(Archivo));
  if (!zip.Existe(kContenido)) zip.Danado(QStringLiteral("falta %1").arg(kContenido));
  return THojaOds(zip).Leer();
}
