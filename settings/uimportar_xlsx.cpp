// The Excel 2007 reader: the package's workbook found through its relations, the workbook's first
// sheet through the workbook's own relations, the shared strings held in memory and the sheet
// read as a stream with Qt's XML reader, up to the last row taken. Elements are matched by their
// local names, so the strict variant of the format (other namespaces) reads too.

#include "settings/uimportar.h"
#include "settings/uimportar_zip.h"

#include "platform/excepcion.h"

#include <quazip/quazipfile.h>
#include <QUrl>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <future>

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
  auto Sumar = [&r](QString t) {
    if (r.isEmpty()) r = std::move(t);
    else r += t;
  };
  while (x.readNextStartElement()) {
    if (x.name() == u"t") {
      Sumar(x.readElementText());
    } else if (x.name() == u"r") {
      while (x.readNextStartElement()) {
        if (x.name() == u"t") Sumar(x.readElementText());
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

// The row number of the current <row> (from 1), 0 when it has none or an unreadable one.
qint64 NumeroDeFila(const QXmlStreamReader& x) {
  for (const QXmlStreamAttribute& a : x.attributes()) {
    if (a.qualifiedName() != u"r") continue;
    bool ok = false;
    const qint64 n = a.value().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
  }
  return 0;
}

// A value as the format writes numbers ("2.5", "-1E-3"), never through the locale; false for
// anything else, an infinity or a NaN.
bool LeerDouble(QStringView t, double& v) {
  char buf[64];
  if (t.isEmpty() || t.size() > qsizetype(sizeof buf)) return false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const char16_t u = t[i].unicode();
    if (u > 0x7F) return false;
    buf[i] = char(u);
  }
  const char* fin = buf + t.size();
  // from_chars takes no leading '+', which a hand-made file may carry.
  const char* inicio = buf[0] == '+' ? buf + 1 : buf;
  const auto r = std::from_chars(inicio, fin, v);
  return r.ec == std::errc() && r.ptr == fin && std::isfinite(v);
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

// The sheet's cells; those of shared texts wait for the text list, which another thread reads
// meanwhile (the two parses take about the same time each).
class THojaXlsx {
public:
  THojaXlsx(TZipPlanilla& zip, const QString& nombre) : m_zip(zip), m_nombre(nombre) {}

  void Leer() {
    auto entrada = m_zip.Abrir(m_nombre);
    QXmlStreamReader x(entrada.get());
    qint64 fila = -1;
    while (!x.atEnd()) {
      if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"row") continue;
      const qint64 numero = NumeroDeFila(x);
      fila = numero > 0 ? numero - 1 : fila + 1;
      if (TFilasPlanilla::Completa(fila)) break;
      LeerFila(x, fila);
    }
    m_zip.ComprobarXml(x, m_nombre);
    m_zip.Cerrar(*entrada, m_nombre);
  }

  TPlanilla Terminar(const QStringList& textos) {
    for (const TCompartida& c : m_compartidas) {
      if (c.Indice >= textos.size()) m_zip.Danado(QStringLiteral("%1: falta el texto %2").arg(m_nombre).arg(c.Indice));
      if (TCeldaPlanilla* celda = m_filas.Celda(c.Fila, c.Columna)) celda->Texto = textos[qsizetype(c.Indice)];
    }
    return m_filas.Terminar();
  }

private:
  void LeerFila(QXmlStreamReader& x, qint64 fila) {
    std::vector<TCeldaPlanilla> celdas;
    celdas.reserve(m_anchoAnterior);
    qint64 columna = -1;
    while (x.readNextStartElement()) {
      if (x.name() != u"c") {
        x.skipCurrentElement();
        continue;
      }
      TTipoXlsx tipo;
      {
        // The reader reuses its attribute list for the next element: a copy kept past it would
        // cost an allocation per cell.
        const QXmlStreamAttributes a = x.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        const qint64 c = ref.isEmpty() ? -1 : ColumnaDeReferencia(ref);
        columna = c >= 0 ? c : columna + 1;
        tipo = TipoDeCelda(a.value(QLatin1String("t")));
      }
      TCeldaPlanilla celda = LeerCelda(x, tipo, fila, columna);
      TFilasPlanilla::Poner(celdas, columna, std::move(celda));
    }
    m_anchoAnterior = celdas.size();
    m_filas.Fila(fila, std::move(celdas));
  }

  // The cell's value from its children: <v> (a formula's <f> beside it is not needed), or <is>
  // for an inline string.
  TCeldaPlanilla LeerCelda(QXmlStreamReader& x, TTipoXlsx tipo, qint64 fila, qint64 columna) {
    const QString& valor = m_valor;
    bool hayValor = false;
    TCeldaPlanilla enLinea;
    while (x.readNextStartElement()) {
      if (x.name() == u"v") {
        LeerValor(x);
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
        double v = 0;
        if (LeerDouble(QStringView(valor).trimmed(), v)) return Numero(v);
        return valor.trimmed().isEmpty() ? TCeldaPlanilla() : Texto(valor);
      }
      case TTipoXlsx::Compartido: {
        bool ok = false;
        const qint64 i = QStringView(valor).trimmed().toLongLong(&ok);
        if (!ok || i < 0)
          m_zip.Danado(QStringLiteral("%1, línea %2: falta el texto %3").arg(m_nombre).arg(x.lineNumber()).arg(valor));
        if (columna < kMaxColumnasImportar) m_compartidas.push_back({i, fila, columna});
        return Texto(QString());
      }
      case TTipoXlsx::Booleano: {
        const QStringView v = QStringView(valor).trimmed();
        return Numero(v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0 ? 1 : 0);
      }
      case TTipoXlsx::Texto: return Texto(valor);
      case TTipoXlsx::EnLinea: break;
    }
    return {};
  }

  // The text of a <v> into m_valor, whose buffer is kept from cell to cell: a sheet is mostly
  // values, and one allocation each would be most of the reading time.
  void LeerValor(QXmlStreamReader& x) {
    m_valor.resize(0);
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::Characters || t == QXmlStreamReader::EntityReference) m_valor.append(x.text());
      else if (t == QXmlStreamReader::EndElement) return;
      else if (t == QXmlStreamReader::StartElement) x.skipCurrentElement();
    }
  }

  struct TCompartida {
    qint64 Indice;
    qint64 Fila;
    qint64 Columna;
  };

  TZipPlanilla& m_zip;
  const QString m_nombre;
  TFilasPlanilla m_filas;
  std::vector<TCompartida> m_compartidas;
  QString m_valor;
  size_t m_anchoAnterior = 0;  // rows are mostly as wide as the one before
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
  const QString nombreTextos = DestinoDeTipo(relaciones, u"sharedStrings");
  // The text list through a zip of its own: one zip reads one entry at a time.
  std::future<QStringList> textos;
  if (!nombreTextos.isEmpty() && zip.Existe(nombreTextos))
    textos = std::async(std::launch::async, [Archivo, nombreTextos] {
      TZipPlanilla otro(Archivo, QStringLiteral("Excel 2007"));
      return LeerTextos(otro, nombreTextos);
    });
  THojaXlsx h(zip, hoja->Destino);
  h.Leer();
  return h.Terminar(textos.valid() ? textos.get() : QStringList());
}
