// Reading the report templates (XML of our own, see ureporte.h).

#include "platform/excepcion.h"
#include "platform/ureporte_interno.h"

#include <QXmlStreamReader>

namespace {

// A missing attribute and an empty one both give porDefecto. Text that is no number throws with
// the attribute's name and text, so a typing error in a template stops the load instead of turning
// into 0.
double Numero(const QXmlStreamAttributes& a, const char* nombre, double porDefecto) {
  const QStringView v = a.value(QLatin1String(nombre));
  if (v.isEmpty()) return porDefecto;
  bool ok = false;
  // Template numbers always use '.', whatever the locale.
  const double n = v.toString().toDouble(&ok);
  if (!ok) throw Excepcion(QStringLiteral("el atributo %1 no es un número (%2)").arg(QLatin1String(nombre), v.toString()));
  return n;
}

// Blank or missing gives porDefecto. Unlike Numero this never throws: a word outside the four
// accepted ones is false even where the default is true, so texto="x" on a barras element hides
// its text.
bool Si(const QXmlStreamAttributes& a, const char* nombre, bool porDefecto) {
  const QString v = a.value(QLatin1String(nombre)).toString().trimmed().toLower();
  if (v.isEmpty()) return porDefecto;
  return v == QLatin1String("si") || v == QLatin1String("sí") || v == QLatin1String("1") || v == QLatin1String("true");
}

// The match is exact and case sensitive. A band without tipo arrives here as an empty string and
// throws too.
TTipoBanda TipoBanda(const QString& t) {
  if (t == QLatin1String("encabezado")) return TTipoBanda::EncabezadoPagina;
  if (t == QLatin1String("datos")) return TTipoBanda::DatosMaestros;
  if (t == QLatin1String("hija")) return TTipoBanda::Hija;
  if (t == QLatin1String("resumen")) return TTipoBanda::Resumen;
  if (t == QLatin1String("pie")) return TTipoBanda::PiePagina;
  throw Excepcion(QStringLiteral("tipo de banda desconocido: ") + t);
}

// Expects the reader on the object's start element, and each return leaves it on the matching end
// element, through skipCurrentElement or readElementText. LeerBanda's loop relies on that to reach
// the next sibling.
TObjetoReporte LeerObjeto(QXmlStreamReader& xml) {
  TObjetoReporte o;
  const QXmlStreamAttributes a = xml.attributes();
  // This view points into the reader, so it may be compared only before the reader moves on, as
  // all the tests below do.
  const QStringView tag = xml.name();
  o.Nombre = a.value(QLatin1String("nombre")).toString();
  o.Condicion = a.value(QLatin1String("condicion")).toString();
  if (tag == QLatin1String("linea")) {
    o.Tipo = TTipoObjetoReporte::Linea;
    const double x1 = Numero(a, "x1", 0), y1 = Numero(a, "y1", 0);
    // A missing end coordinate takes the start's: x1=10, y1=20, x2=100 gives a horizontal line at
    // height 20. Such a rectangle has no height, which is why lines return before the size check
    // further down.
    o.Rect = QRectF(QPointF(x1, y1), QPointF(Numero(a, "x2", x1), Numero(a, "y2", y1)));
    o.Grosor = Numero(a, "grosor", 0.3);
    xml.skipCurrentElement();
    return o;
  }
  o.Rect = QRectF(Numero(a, "x", 0), Numero(a, "y", 0), Numero(a, "ancho", 10), Numero(a, "alto", 5));
  if (o.Rect.width() <= 0 || o.Rect.height() <= 0)
    throw Excepcion(QStringLiteral("el objeto %1 no tiene tamaño").arg(o.Nombre));
  if (tag == QLatin1String("imagen")) {
    o.Tipo = TTipoObjetoReporte::Imagen;
    o.Marco = Si(a, "marco", false);
    o.Archivo = a.value(QLatin1String("archivo")).toString();
    // The picture is loaded while the template is read, so an unreadable file fails the whole
    // template. Without archivo the object is accepted with no picture loaded.
    if (!o.Archivo.isEmpty() && !o.Imagen.load(o.Archivo))
      throw Excepcion(QStringLiteral("no se pudo leer la imagen %1").arg(o.Archivo));
    xml.skipCurrentElement();
    return o;
  }
  if (tag == QLatin1String("barras")) {
    o.Tipo = TTipoObjetoReporte::Barras;
    const QString valor = a.value(QLatin1String("valor")).toString();
    // Without valor the list is left alone, rather than holding one empty string.
    if (!valor.isEmpty()) o.Lineas = QStringList{valor};
    // Tests presence and not content: an absent letra keeps the object's initial font, while
    // letra="" replaces it with an empty name.
    if (a.hasAttribute(QLatin1String("letra"))) o.Letra = a.value(QLatin1String("letra")).toString();
    o.Tamano = Numero(a, "tamano", 8);
    o.Negrita = Si(a, "negrita", false);
    o.TextoVisible = Si(a, "texto", true);
    xml.skipCurrentElement();
    return o;
  }
  o.Tipo = TTipoObjetoReporte::Memo;
  if (a.hasAttribute(QLatin1String("letra"))) o.Letra = a.value(QLatin1String("letra")).toString();
  o.Tamano = Numero(a, "tamano", 9);
  o.Negrita = Si(a, "negrita", false);
  const QString al = a.value(QLatin1String("alineacion")).toString();
  // Any other word, or none, falls to 0.
  o.Alineacion = al == QLatin1String("centro") ? 1 : al == QLatin1String("derecha") ? 2 : 0;
  o.Ajustar = Si(a, "ajustar", true);
  o.Marco = Si(a, "marco", false);
  o.Estirar = Si(a, "estirar", false);
  o.Grosor = Numero(a, "grosor", 0.3);
  // A child element inside a memo raises an error in the reader and not an exception here. The
  // reading loops then stop and LeerPlantillaReporte finds the error through hasError.
  const QString texto = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  // Splitting an empty text would give a list with one empty line, so an empty memo skips it.
  if (!texto.isEmpty()) {
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    o.Lineas = t.split(QLatin1Char('\n'));
  }
  return o;
}

// Reads the attributes first, then the child objects up to the band's end element. The loop also
// ends when the XML is malformed, so a band returned from here may be partial until
// LeerPlantillaReporte has checked the reader.
TBandaReporte LeerBanda(QXmlStreamReader& xml) {
  TBandaReporte b;
  const QXmlStreamAttributes a = xml.attributes();
  b.Tipo = TipoBanda(a.value(QLatin1String("tipo")).toString());
  b.Nombre = a.value(QLatin1String("nombre")).toString();
  b.Alto = Numero(a, "alto", 10);
  b.Fuente = a.value(QLatin1String("fuente")).toString();
  b.Padre = a.value(QLatin1String("padre")).toString();
  b.Condicion = a.value(QLatin1String("condicion")).toString();
  // The conversion drops decimals before the range check: 2.9 becomes 2, and 0.5 becomes 0 and is
  // refused.
  b.Columnas = int(Numero(a, "columnas", 1));
  b.AnchoColumna = Numero(a, "anchocolumna", 0);
  if (b.Columnas < 1 || b.Columnas > 50) throw Excepcion(QStringLiteral("la banda %1 tiene columnas fuera de rango").arg(b.Nombre));
  if (b.AnchoColumna < 0) throw Excepcion(QStringLiteral("la banda %1 tiene un ancho de columna negativo").arg(b.Nombre));
  // The source is demanded of datos bands alone; for the other kinds, and for Padre, nothing is
  // checked here.
  if (b.Tipo == TTipoBanda::DatosMaestros && b.Fuente.isEmpty())
    throw Excepcion(QStringLiteral("la banda de datos %1 no tiene fuente").arg(b.Nombre));
  while (xml.readNextStartElement()) {
    const QStringView tag = xml.name();
    if (tag == QLatin1String("memo") || tag == QLatin1String("imagen") || tag == QLatin1String("linea") ||
        tag == QLatin1String("barras"))
      b.Objetos.push_back(LeerObjeto(xml));
    else
      throw Excepcion(QStringLiteral("elemento desconocido: ") + tag.toString());
  }
  return b;
}

}  // namespace

// Fills the three outputs or throws Excepcion. After a failure Bandas is empty, but Pagina and
// Titulo may hold what was read up to that point, so the caller must not use them.
void LeerPlantillaReporte(const QByteArray& Xml, TPaginaReporte& Pagina, std::vector<TBandaReporte>& Bandas,
                          QString& Titulo) {
  QXmlStreamReader xml(Xml);
  // A template without a pagina element keeps the defaults of TPaginaReporte; one that has the
  // element but lacks attributes takes the defaults written below.
  Pagina = TPaginaReporte{};
  Bandas.clear();
  try {
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("reporte"))
      throw Excepcion(QStringLiteral("falta el elemento reporte"));
    Titulo = xml.attributes().value(QLatin1String("titulo")).toString();
    while (xml.readNextStartElement()) {
      const QStringView tag = xml.name();
      if (tag == QLatin1String("pagina")) {
        const QXmlStreamAttributes a = xml.attributes();
        Pagina.Papel = int(Numero(a, "papel", 9));
        Pagina.Ancho = Numero(a, "ancho", 210);
        Pagina.Alto = Numero(a, "alto", 297);
        Pagina.Horizontal = a.value(QLatin1String("orientacion")) == QLatin1String("horizontal");
        Pagina.Izquierda = Numero(a, "izquierda", 10);
        Pagina.Arriba = Numero(a, "arriba", 10);
        Pagina.Derecha = Numero(a, "derecha", 10);
        Pagina.Abajo = Numero(a, "abajo", 10);
        if (Pagina.Ancho <= 0 || Pagina.Alto <= 0) throw Excepcion(QStringLiteral("la página no tiene tamaño"));
        xml.skipCurrentElement();
      } else if (tag == QLatin1String("banda")) {
        Bandas.push_back(LeerBanda(xml));
      } else {
        throw Excepcion(QStringLiteral("elemento desconocido: ") + tag.toString());
      }
    }
    // The loop ends in the same way at the root's end and on broken XML; this check tells them
    // apart, and also catches errors met inside bands and memos.
    if (xml.hasError()) throw Excepcion(xml.errorString());
    // Nothing but blanks may follow the root element.
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement()) throw Excepcion(QStringLiteral("hay contenido después del reporte"));
    }
    if (xml.hasError()) throw Excepcion(xml.errorString());
  } catch (...) {
    Bandas.clear();
    // A reader error wins over the exception in flight and gains the line number. The errors
    // raised by the functions above, such as an unknown element, pass on unchanged.
    if (xml.hasError()) throw Excepcion(QStringLiteral("%1 (línea %2)").arg(xml.errorString()).arg(xml.lineNumber()));
    throw;
  }
}
