// The Excel 2007 reader: the package's workbook found through its relations, the workbook's first
// sheet through the workbook's own relations, the shared strings held in memory and the sheet
// read as a stream with Qt's XML reader, up to the last row taken. Elements are matched by their
// local names, so the strict variant of the format (other namespaces) reads too.

#include "settings/uimportar.h"
#include "settings/uimportar_zip.h"

#include "platform/excepcion.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <quazip/quazipfile.h>
#include <cmath>

namespace {

struct TRelacion {
  QString Tipo;
  QString Destino;  // the part's name in the zip, resolved
};

// The folder of a part ("xl" for "xl/workbook.xml", empty at the root).
QString CarpetaDe(const QString& parte) {
  const qsizetype barra = parte.lastIndexOf(QLatin1Char('/'));
  return barra < 0 ? QString() : parte.left(barra);
}

// A relation's target as a part name: relative to the folder of the part that holds the
// relation, or from the package root when it starts with '/'. Empty when it climbs above the
// root.
QString ResolverDestino(const QString& carpeta, const QString& destino) {
  const QString d = QUrl::fromPercentEncoding(destino.toUtf8());
  QStringList partes;
  const QString completo = d.startsWith(QLatin1Char('/')) ? d : carpeta + QLatin1Char('/') + d;
  for (const QString& p : completo.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (p == QLatin1String(".")) continue;
    if (p == QLatin1String("..")) {
      if (partes.isEmpty()) return {};
      partes.removeLast();
      continue;
    }
    partes << p;
  }
  return partes.join(QLatin1Char('/'));
}

// The relations part of a part: "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString RelacionesDe(const QString& parte) {
  const QString carpeta = CarpetaDe(parte);
  const QString nombre = parte.mid(carpeta.isEmpty() ? 0 : carpeta.size() + 1);
  return (carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/')) + QStringLiteral("_rels/") + nombre +
         QStringLiteral(".rels");
}

// The relations of a part, by id; none when the part has no relations part. External targets are
// left out: nothing outside the file is ever read.
QHash<QString, TRelacion> LeerRelaciones(TZipPlanilla& zip, const QString& parte) {
  QHash<QString, TRelacion> r;
  const QString nombre = RelacionesDe(parte);
  if (!zip.Existe(nombre)) return r;
  QXmlStreamReader x(zip.Leer(nombre));
  const QString carpeta = CarpetaDe(parte);
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"Relationship") continue;
    const auto a = x.attributes();
    if (a.value(QLatin1String("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0) continue;
    const QString destino = ResolverDestino(carpeta, a.value(QLatin1String("Target")).toString());
    if (destino.isEmpty()) zip.Danado(QStringLiteral("%1 señala fuera del archivo").arg(nombre));
    r.insert(a.value(QLatin1String("Id")).toString(), {a.value(QLatin1String("Type")).toString(), destino});
  }
  zip.ComprobarXml(x, nombre);
  return r;
}

// The first relation of a kind ("officeDocument", "sharedStrings"), by the last word of its type.
QString DestinoDeTipo(const QHash<QString, TRelacion>& relaciones, QStringView tipo) {
  QString elegido;
  QString idElegido;
  for (auto it = relaciones.cbegin(); it != relaciones.cend(); ++it) {
    const QString& t = it->Tipo;
    const qsizetype barra = t.lastIndexOf(QLatin1Char('/'));
    if (QStringView(t).mid(barra + 1) != tipo) continue;
    // The hash has no order: the lowest id decides, so the choice does not change between runs.
    if (elegido.isEmpty() || it.key() < idElegido) {
      elegido = it->Destino;
      idElegido = it.key();
    }
  }
  return elegido;
}

// The text of a string item (<si>) or an inline string (<is>): its plain text, or its runs
// joined; the phonetic guides of East Asian texts are not part of the text.
QString TextoRico(QXmlStreamReader& x) {
  QString r;
  while (x.readNextStartElement()) {
    if (x.name() == u"t") {
      r += x.readElementText();
    } else if (x.name() == u"r") {
      while (x.readNextStartElement()) {
        if (x.name() == u"t") r += x.readElementText();
        else x.skipCurrentElement();
      }
    } else {
      x.skipCurrentElement();
    }
  }
  return r;
}

QStringList LeerTextos(TZipPlanilla& zip, const QString& nombre) {
  QStringList textos;
  if (nombre.isEmpty() || !zip.Existe(nombre)) return textos;
  QXmlStreamReader x(zip.Leer(nombre));
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == u"sst") {
      const qint64 unicos = x.attributes().value(QLatin1String("uniqueCount")).toLongLong();
      if (unicos > 0 && unicos < (1 << 24)) textos.reserve(qsizetype(unicos));
    } else if (x.name() == u"si") {
      textos << TextoRico(x);
    }
  }
  zip.ComprobarXml(x, nombre);
  return textos;
}

// The first sheet's relation id in the workbook, empty when it lists no sheet.
QString PrimeraHoja(TZipPlanilla& zip, const QString& libro) {
  QXmlStreamReader x(zip.Leer(libro));
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"sheet") continue;
    for (const QXmlStreamAttribute& a : x.attributes())
      if (a.name() == u"id" && a.namespaceUri().endsWith(u"relationships")) return a.value().toString();
    zip.Danado(QStringLiteral("la primera hoja de %1 no tiene su relación").arg(libro));
  }
  zip.ComprobarXml(x, libro);
  return {};
}

// A cell reference's column from 0 ("C7" -> 2); -1 when it starts with no letter.
qint64 ColumnaDeReferencia(QStringView ref) {
  qint64 n = 0;
  qsizetype i = 0;
  for (; i < ref.size() && n <= kMaxColumnasImportar; ++i) {
    const char16_t u = ref[i].unicode();
    if (u >= 'A' && u <= 'Z') n = n * 26 + (u - 'A' + 1);
    else if (u >= 'a' && u <= 'z') n = n * 26 + (u - 'a' + 1);
    else break;
  }
  // Past the last column taken the exact number no longer matters.
  return n - 1;
}

enum class TTipoXlsx { Numero, Compartido, Texto, EnLinea, Booleano };

TTipoXlsx TipoDeCelda(QStringView t) {
  if (t.isEmpty() || t == u"n") return TTipoXlsx::Numero;
  if (t == u"s") return TTipoXlsx::Compartido;
  if (t == u"inlineStr") return TTipoXlsx::EnLinea;
  if (t == u"b") return TTipoXlsx::Booleano;
  return TTipoXlsx::Texto;  // "str" (a formula's text), "e" (an error), "d" (an ISO date)
}

TCeldaPlanilla Texto(QString t) {
  TCeldaPlanilla c;
  c.Tipo = TCeldaPlanilla::TTipo::Texto;
  c.Texto = std::move(t);
  return c;
}

TCeldaPlanilla Numero(double v) {
  TCeldaPlanilla c;
  c.Tipo = TCeldaPlanilla::TTipo::Numero;
  c.Numero = v;
  return c;
}

class THojaXlsx {
public:
  THojaXlsx(TZipPlanilla& zip, const QString& nombre, const QStringList& textos)
      : m_zip(zip), m_nombre(nombre), m_textos(textos) {}

  TPlanilla Leer() {
    auto entrada = m_zip.Abrir(m_nombre);
    QXmlStreamReader x(entrada.get());
    qint64 fila = -1;
    while (!x.atEnd()) {
      if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"row") continue;
      const QStringView r = x.attributes().value(QLatin1String("r"));
      bool ok = false;
      const qint64 numero = r.toLongLong(&ok);
      fila = ok && numero > 0 ? numero - 1 : fila + 1;
      if (TFilasPlanilla::Completa(fila)) break;
      LeerFila(x, fila);
    }
    m_zip.ComprobarXml(x, m_nombre);
    m_zip.Cerrar(*entrada, m_nombre);
    return m_filas.Terminar();
  }

private:
  void LeerFila(QXmlStreamReader& x, qint64 fila) {
    std::vector<TCeldaPlanilla> celdas;
    qint64 columna = -1;
    while (x.readNextStartElement()) {
      if (x.name() != u"c") {
        x.skipCurrentElement();
        continue;
      }
      const auto a = x.attributes();
      const QStringView ref = a.value(QLatin1String("r"));
      const qint64 c = ref.isEmpty() ? -1 : ColumnaDeReferencia(ref);
      columna = c >= 0 ? c : columna + 1;
      const TTipoXlsx tipo = TipoDeCelda(a.value(QLatin1String("t")));
      TCeldaPlanilla celda = LeerCelda(x, tipo);
      TFilasPlanilla::Poner(celdas, columna, std::move(celda));
    }
    m_filas.Fila(fila, std::move(celdas));
  }

  // The cell's value from its children: <v> (a formula's <f> beside it is not needed), or <is>
  // for an inline string.
  TCeldaPlanilla LeerCelda(QXmlStreamReader& x, TTipoXlsx tipo) {
    QString valor;
    bool hayValor = false;
    TCeldaPlanilla enLinea;
    while (x.readNextStartElement()) {
      if (x.name() == u"v") {
        valor = x.readElementText();
        hayValor = true;
      } else if (x.name() == u"is") {
        enLinea = Texto(TextoRico(x));
      } else {
        x.skipCurrentElement();
      }
    }
    if (tipo == TTipoXlsx::EnLinea) return enLinea;
    if (!hayValor) return {};
    switch (tipo) {
      case TTipoXlsx::Numero: {
        bool ok = false;
        const double v = QStringView(valor).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v)) return Numero(v);
        return valor.trimmed().isEmpty() ? TCeldaPlanilla() : Texto(valor);
      }
      case TTipoXlsx::Compartido: {
        bool ok = false;
        const qint64 i = QStringView(valor).trimmed().toLongLong(&ok);
        if (!ok || i < 0 || i >= m_textos.size())
          m_zip.Danado(QStringLiteral("%1, línea %2: falta el texto %3").arg(m_nombre).arg(x.lineNumber()).arg(valor));
        return Texto(m_textos[qsizetype(i)]);
      }
      case TTipoXlsx::Booleano: {
        const QStringView v = QStringView(valor).trimmed();
        return Numero(v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0 ? 1 : 0);
      }
      case TTipoXlsx::Texto:
        return Texto(valor);
      case TTipoXlsx::EnLinea:
        break;
    }
    return {};
  }

  TZipPlanilla& m_zip;
  const QString m_nombre;
  const QStringList& m_textos;
  TFilasPlanilla m_filas;
};

}  // namespace

TPlanilla LeerPlanillaXlsx(const QString& Archivo) {
  TZipPlanilla zip(Archivo, QStringLiteral("Excel 2007"));
  QString libro = DestinoDeTipo(LeerRelaciones(zip, QString()), u"officeDocument");
  if (libro.isEmpty()) libro = QStringLiteral("xl/workbook.xml");
  if (!zip.Existe(libro)) zip.Danado(QStringLiteral("falta el libro %1").arg(libro));
  const QString id = PrimeraHoja(zip, libro);
  if (id.isEmpty()) throw Excepcion(QStringLiteral("La planilla %1 no tiene hojas").arg(Archivo));
  const QHash<QString, TRelacion> relaciones = LeerRelaciones(zip, libro);
  const auto hoja = relaciones.constFind(id);
  if (hoja == relaciones.cend()) zip.Danado(QStringLiteral("la primera hoja de %1 no tiene su relación").arg(libro));
  const QStringList textos = LeerTextos(zip, DestinoDeTipo(relaciones, u"sharedStrings"));
  return THojaXlsx(zip, hoja->Destino, textos).Leer();
}
