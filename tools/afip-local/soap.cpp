/*
 * Turns request XML into a tree of TNodoXml, reads a node's children in strict sequence, and
 * writes the SOAP envelopes of answers and faults. LeerXml reports bad XML through its return
 * value, while TLectorElementos throws a TFallaSoap for content that does not fit. SobreFalla
 * writes such a fault through the same SobreSoap that wraps normal answers. The reader moves a
 * cursor forward and never back, so callers ask for elements in the order they expect them and end
 * with Fin.
 */
#include "tools/afip-local/soap.h"

#include <QXmlStreamReader>
#include <charconv>

namespace {
// Counts open elements, the root included: the 64th level is accepted and the 65th refused.
constexpr int kProfundidadMaxima = 64;
}  // namespace

// Compares the local name alone, whatever the namespace, and gives the first match.
const TNodoXml* TNodoXml::Hijo(const QString& nombre) const {
  for (const TNodoXml& h : Hijos)
    if (h.Nombre == nombre) return &h;
  return nullptr;
}

QString TNodoXml::NombreCompleto() const { return QLatin1Char('{') + Espacio + QLatin1Char('}') + Nombre; }

// On false, raiz may hold part of a tree or its old content, so use it only after true.
bool LeerXml(const QByteArray& texto, TNodoXml& raiz, QString* error) {
  QXmlStreamReader r(texto);
  // The open elements, root first. The pointers stay good because a node gains children only while
  // it is on top, when none of its earlier children is still open.
  std::vector<TNodoXml*> pila;
  bool hayRaiz = false;
  auto fallar = [&](const QString& motivo) {
    if (error) *error = motivo;
    return false;
  };
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::DTD: return fallar(QStringLiteral("el documento trae una DTD"));
      case QXmlStreamReader::EntityReference:
        return fallar(QStringLiteral("el documento usa una entidad no declarada"));
      case QXmlStreamReader::StartElement: {
        if (pila.size() >= size_t(kProfundidadMaxima))
          return fallar(QStringLiteral("el documento anida más de %1 niveles").arg(kProfundidadMaxima));
        TNodoXml* nodo = nullptr;
        if (pila.empty()) {
          if (hayRaiz) return fallar(QStringLiteral("el documento tiene más de un elemento raíz"));
          hayRaiz = true;
          raiz = TNodoXml();
          nodo = &raiz;
        } else {
          pila.back()->Hijos.emplace_back();
          nodo = &pila.back()->Hijos.back();
        }
        nodo->Espacio = r.namespaceUri().toString();
        nodo->Nombre = r.name().toString();
        pila.push_back(nodo);
        break;
      }
      case QXmlStreamReader::EndElement: pila.pop_back(); break;
      case QXmlStreamReader::Characters:
        // Text can arrive in several pieces, and the blanks between child elements land here too,
        // which is why the readers below trim.
        if (!pila.empty()) pila.back()->Texto += r.text();
        break;
      default: break;
    }
  }
  // An error also ends the loop, so a document cut short is caught here.
  if (r.hasError())
    return fallar(QStringLiteral("XML mal formado (línea %1): %2").arg(r.lineNumber()).arg(r.errorString()));
  if (!hayRaiz) return fallar(QStringLiteral("el documento está vacío"));
  return true;
}

TLectorElementos::TLectorElementos(const TNodoXml& padre, QString espacio)
    : m_padre(padre), m_espacio(std::move(espacio)) {}

// Another name gives null and leaves the cursor in place, so the caller can try the next name; the
// right name in the wrong namespace throws.
const TNodoXml* TLectorElementos::Opcional(const QString& nombre) {
  if (m_siguiente >= m_padre.Hijos.size()) return nullptr;
  const TNodoXml& h = m_padre.Hijos[m_siguiente];
  if (h.Nombre != nombre) return nullptr;
  if (h.Espacio != m_espacio) Inesperado(nombre);
  ++m_siguiente;
  return &h;
}

const TNodoXml& TLectorElementos::Requerido(const QString& nombre) {
  const TNodoXml* h = Opcional(nombre);
  if (!h) Inesperado(nombre);
  return *h;
}

QString TLectorElementos::Texto(const QString& nombre, bool requerido) {
  const TNodoXml* h = requerido ? &Requerido(nombre) : Opcional(nombre);
  return h ? h->Texto.trimmed() : QString();
}

// An absent optional element gives 0, the same as a written 0.
qint64 TLectorElementos::Entero(const QString& nombre, bool requerido) {
  const TNodoXml* h = requerido ? &Requerido(nombre) : Opcional(nombre);
  if (!h) return 0;
  const QByteArray t = h->Texto.trimmed().toLatin1();
  qint64 valor = 0;
  const char* inicio = t.constData();
  // from_chars takes a minus sign but no plus.
  if (!t.isEmpty() && *inicio == '+') ++inicio;
  const auto [fin, ec] = std::from_chars(inicio, t.constData() + t.size(), valor);
  // The whole text must be used up: "12a" stops at the a and is refused, as is a value too big for
  // 64 bits.
  if (t.isEmpty() || ec != std::errc() || fin != t.constData() + t.size())
    throw TFallaSoap{QStringLiteral("Client"),
                     QStringLiteral("El valor de <%1> no es un número entero").arg(h->NombreCompleto()),
                     {}};
  return valor;
}

void TLectorElementos::Fin() const {
  if (m_siguiente < m_padre.Hijos.size()) Inesperado(QString());
}

// Always throws; Requerido relies on that before it dereferences.
void TLectorElementos::Inesperado(const QString& esperado) const {
  const QString en = m_padre.NombreCompleto();
  QString texto;
  if (m_siguiente < m_padre.Hijos.size()) {
    texto =
        QStringLiteral("Elemento inesperado <%1> dentro de <%2>").arg(m_padre.Hijos[m_siguiente].NombreCompleto(), en);
    if (!esperado.isEmpty()) texto += QStringLiteral("; se esperaba <{%1}%2>").arg(m_espacio, esperado);
  } else {
    texto = QStringLiteral("Falta el elemento <{%1}%2> dentro de <%3>").arg(m_espacio, esperado, en);
  }
  throw TFallaSoap{QStringLiteral("Client"), texto, {}};
}

QByteArray SobreSoap(const QString& prefijo, const std::function<void(QXmlStreamWriter&)>& cuerpo) {
  QByteArray salida;
  QXmlStreamWriter x(&salida);
  x.writeStartDocument();
  x.writeNamespace(QString::fromLatin1(EspaciosAfip::Sobre), prefijo);
  x.writeNamespace(QString::fromLatin1(EspaciosAfip::Xsd), QStringLiteral("xsd"));
  x.writeNamespace(QString::fromLatin1(EspaciosAfip::Xsi), QStringLiteral("xsi"));
  x.writeStartElement(QString::fromLatin1(EspaciosAfip::Sobre), QStringLiteral("Envelope"));
  x.writeStartElement(QString::fromLatin1(EspaciosAfip::Sobre), QStringLiteral("Body"));
  cuerpo(x);
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return salida;
}

QByteArray SobreFalla(const QString& prefijo, const TFallaSoap& falla) {
  return SobreSoap(prefijo, [&](QXmlStreamWriter& x) {
    x.writeStartElement(QString::fromLatin1(EspaciosAfip::Sobre), QStringLiteral("Fault"));
    // faultcode, faultstring and detail are unqualified in SOAP 1.1.
    x.writeStartElement(QStringLiteral("faultcode"));
    const int dos = falla.Codigo.indexOf(QLatin1Char(':'));
    const QString prefijoCodigo = dos > 0 ? falla.Codigo.left(dos) : QString();
    // "soap:Server" gives the prefix soap, already declared when the envelope uses it; any other
    // prefix must be declared here or the code would name an unbound one. "Client" has none.
    if (!prefijoCodigo.isEmpty() && prefijoCodigo != prefijo)
      x.writeNamespace(QString::fromLatin1(EspaciosAfip::Axis), prefijoCodigo);
    x.writeCharacters(falla.Codigo);
    x.writeEndElement();
    x.writeTextElement(QStringLiteral("faultstring"), falla.Texto);
    x.writeStartElement(QStringLiteral("detail"));
    if (falla.Detalle) falla.Detalle(x);
    x.writeEndElement();
    x.writeEndElement();
  });
}

QString TextoEntero(qint64 valor) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room. No terminator is written, hence the explicit length.
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, valor);
  return QString::fromLatin1(b, int(r.ptr - b));
}
