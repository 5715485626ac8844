/*
 * Turns message objects into SOAP 1.1 envelopes, posts them over HTTP and fills other message
 * objects from the answers. TProxySoap::Llamar drives the path: EscribirSobreSoap lets the
 * request's Describir drive a TEscritorSoap, EnviarSobreSoap checks the address and sends the
 * bytes, and LeerSobreSoap parses the answer into a tree that the response's Describir then reads
 * through a TLectorSoap. Both ends take namespace and array rules from the same TServicioSoap, so
 * a change to one side usually needs its mirror in the other. Apart from that path, a process-wide
 * registry of type names is kept behind a mutex.
 */
#include "einvoice/usoap.h"

#include "platform/httpcliente.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <limits>
#include <mutex>

namespace {

QString Prefijado(const QString& texto) { return QString::fromLatin1(kPrefijoFalloTransporteSoap) + texto; }

// The noreturn attribute matters to the callers: LeerSobreSoap uses its pointers right after a
// null check that ends here, and the DTD case of LeerArbol has no break.
[[noreturn]] void FalloLectura(const QString& texto) { throw ETransportExecption(Prefijado(texto)); }

// --- Writing ------------------------------------------------------------------------------------

class TEscritorSoap final : public TDescriptorSoap {
public:
  // m_espacio stays empty for services that qualify only the body element, and Abrir then writes
  // inner elements in no namespace. The writer and the service are held by reference and must
  // outlive this object.
  TEscritorSoap(QXmlStreamWriter& w, const TServicioSoap& servicio)
      : m_w(w), m_servicio(servicio),
        m_espacio(servicio.Calificacion == TCalificacionSoap::Todos ? servicio.EspacioNombres : QString()) {}

  void Texto(const char* nombre, QString& valor, TPresenciaSoap presencia) override {
    if (presencia == kOpcional && valor.isEmpty()) return;
    Hoja(nombre, valor);
  }
  void Int16(const char* nombre, qint16& valor, TPresenciaSoap presencia) override { Numero(nombre, valor, presencia); }
  void Int32(const char* nombre, qint32& valor, TPresenciaSoap presencia) override { Numero(nombre, valor, presencia); }
  void Int64(const char* nombre, qint64& valor, TPresenciaSoap presencia) override { Numero(nombre, valor, presencia); }
  // An invalid value cannot be formatted, so a required one still gets its element, but empty,
  // while an optional one is left out. Fecha follows the same rule.
  void FechaHora(const char* nombre, QDateTime& valor, TPresenciaSoap presencia) override {
    if (!valor.isValid()) {
      if (presencia == kRequerido) Hoja(nombre, QString());
      return;
    }
    Hoja(nombre, TextoFechaHoraSoap(valor));
  }
  void Fecha(const char* nombre, QDate& valor, TPresenciaSoap presencia) override {
    if (!valor.isValid()) {
      if (presencia == kRequerido) Hoja(nombre, QString());
      return;
    }
    Hoja(nombre, TextoFechaSoap(valor));
  }
  void Importe(const char* nombre, Currency& valor, TPresenciaSoap presencia) override {
    if (presencia == kOpcional && valor.EsCero()) return;
    Hoja(nombre, TextoImporteSoap(valor));
  }
  // The presence is ignored because a plain member object exists at all times. Describir calls
  // back into this same writer, so nested objects come out between the start and end tags to
  // whatever depth the classes have.
  void Objeto(const char* nombre, TObjetoSoap& valor, TPresenciaSoap) override {
    Abrir(nombre);
    valor.Describir(*this);
    m_w.writeEndElement();
  }
  void Arreglo(const char* nombre, TArregloSoapBase& valor, TPresenciaSoap presencia) override {
    if (presencia == kOpcional && valor.Longitud() == 0) return;
    // Embedded items stand directly in the parent, so an empty array leaves no trace on the wire
    // even when it is required. The wrapped form below still writes its empty outer element.
    if (m_servicio.EstiloArreglos == TEstiloArregloSoap::Incrustado) {
      for (int i = 0; i < valor.Longitud(); ++i) Objeto(nombre, valor.ItemObjeto(i), kRequerido);
      return;
    }
    // Resolved before the outer element is opened, and also for a required array with no items, so
    // a missing item name raises even when the loop would write nothing. The byte array must live
    // through the loop, which passes its raw pointer on.
    const QByteArray item = NombreItem(nombre, valor.NombreItem());
    Abrir(nombre);
    for (int i = 0; i < valor.Longitud(); ++i) Objeto(item.constData(), valor.ItemObjeto(i), kRequerido);
    m_w.writeEndElement();
  }
  void ArregloSimple(const char* nombre, TArregloSimpleSoap<qint64>& valor, TPresenciaSoap presencia) override {
    Simples(nombre, valor, presencia, [](qint64 v) { return QString::number(v); });
  }
  void ArregloSimple(const char* nombre, TArregloSimpleSoap<QString>& valor, TPresenciaSoap presencia) override {
    Simples(nombre, valor, presencia, [](const QString& v) { return v; });
  }

protected:
  // Picks the branch in the unique_ptr form of Objeto: the writer emits a set pointer and returns
  // there, so it does not get as far as LeerObjetoSiPresente.
  bool Escribe() const override { return true; }
  bool LeerObjetoSiPresente(const char*, TObjetoSoap&) override { return false; }

private:
  template <class N>
  void Numero(const char* nombre, N valor, TPresenciaSoap presencia) {
    if (presencia == kOpcional && valor == 0) return;
    Hoja(nombre, QString::number(valor));
  }
  // The same layout as Arreglo for items that are plain values; texto turns one value into its
  // element text. Presence looks at the array's length alone, so zeros and empty texts inside it
  // are still written.
  template <class V, class F>
  void Simples(const char* nombre, TArregloSimpleSoap<V>& valor, TPresenciaSoap presencia, F texto) {
    if (presencia == kOpcional && valor.Longitud() == 0) return;
    if (m_servicio.EstiloArreglos == TEstiloArregloSoap::Incrustado) {
      for (int i = 0; i < valor.Longitud(); ++i) Hoja(nombre, texto(valor.Item(i)));
      return;
    }
    const QByteArray item = NombreItem(nombre, valor.NombreItem());
    Abrir(nombre);
    for (int i = 0; i < valor.Longitud(); ++i) Hoja(item.constData(), texto(valor.Item(i)));
    m_w.writeEndElement();
  }
  // A wrapped array's items need a name of their own: a class without one is a fault of the
  // binding, refused before a malformed envelope leaves.
  static QByteArray NombreItem(const char* arreglo, const QString& item) {
    if (item.isEmpty())
      throw Excepcion(QStringLiteral("El arreglo SOAP %1 no tiene nombre de elemento para sus ítems.").arg(QString::fromUtf8(arreglo)));
    return item.toUtf8();
  }
  // The namespace form relies on EscribirSobreSoap having declared m_espacio as the default
  // namespace on the body element. Without that declaration QXmlStreamWriter would make up a
  // prefix for the elements.
  void Abrir(const char* nombre) {
    if (m_espacio.isEmpty()) m_w.writeStartElement(QString::fromUtf8(nombre));
    else m_w.writeStartElement(m_espacio, QString::fromUtf8(nombre));
  }
  // writeCharacters escapes markup, so a value such as "A & B" goes out as "A &amp; B"; callers
  // must pass raw text, not text already escaped.
  void Hoja(const char* nombre, const QString& texto) {
    Abrir(nombre);
    m_w.writeCharacters(texto);
    m_w.writeEndElement();
  }

  QXmlStreamWriter& m_w;
  const TServicioSoap& m_servicio;
  QString m_espacio;  // of the inner elements; empty: none
};

// --- Reading ------------------------------------------------------------------------------------

// An answer read whole into a small tree first, so the reader may look elements up in any order
// and count repeated ones.
struct TNodoSoap {
  QString Espacio;
  QString Nombre;
  QString Texto;
  std::vector<TNodoSoap> Hijos;
};

// Deeper than any answer of the services: a bound against a hostile or broken answer.
constexpr int kProfundidadMaxima = 64;

// Returns a nameless holder whose child is the document's root element, so the caller looks up
// Envelope with Hijo like any other element. Malformed XML, a DTD or too much nesting raises, and
// no partial tree gets out.
TNodoSoap LeerArbol(const QByteArray& texto) {
  QXmlStreamReader r(texto);
  TNodoSoap raiz;
  // The open elements, outermost first. Growing a Hijos vector may move its earlier nodes, but
  // those are closed and no longer on the stack, so the pointers kept here stay valid. Keeping a
  // pointer to a closed sibling would break that.
  std::vector<TNodoSoap*> pila{&raiz};
  while (!r.atEnd()) {
    switch (r.readNext()) {
      case QXmlStreamReader::StartElement: {
        // The stack also counts the holder: with 63 elements open its size is 64 and the 64th is
        // accepted; with 64 open it is 65 and the next one raises.
        if (static_cast<int>(pila.size()) > kProfundidadMaxima)
          FalloLectura(QStringLiteral("La respuesta anida más de %1 elementos.").arg(kProfundidadMaxima));
        TNodoSoap nodo;
        nodo.Espacio = r.namespaceUri().toString();
        nodo.Nombre = r.name().toString();
        pila.back()->Hijos.push_back(std::move(nodo));
        pila.push_back(&pila.back()->Hijos.back());
        break;
      }
      case QXmlStreamReader::EndElement:
        pila.pop_back();
        break;
      case QXmlStreamReader::Characters:
        // Appends because one element's text can arrive in pieces, for example split by a comment:
        // "12", a comment and "34" give "1234". Text outside the root element is dropped.
        if (pila.size() > 1) pila.back()->Texto += r.text();
        break;
      case QXmlStreamReader::DTD:
        // SOAP forbids a document type declaration; refusing it also keeps entity tricks out.
        FalloLectura(QStringLiteral("La respuesta trae una declaración de tipo de documento, que SOAP no admite."));
      default:
        break;  // comments, processing instructions, the declaration
    }
  }
  // A parse error also makes atEnd() true, so the loop ends the same way for a broken answer as
  // for a complete one; this check tells them apart.
  if (r.hasError())
    FalloLectura(QStringLiteral("La respuesta no es XML legible (línea %1, columna %2): %3")
                     .arg(r.lineNumber())
                     .arg(r.columnNumber())
                     .arg(r.errorString()));
  return raiz;
}

// Demands the exact namespace, unlike the lookups of TLectorSoap, and returns the first match. The
// pointer lies inside the parent's vector and lasts only as long as the tree.
const TNodoSoap* Hijo(const TNodoSoap& padre, const QString& espacio, const QString& nombre) {
  for (const auto& h : padre.Hijos)
    if (h.Nombre == nombre && h.Espacio == espacio) return &h;
  return nullptr;
}

// A Fault's own children are unqualified in SOAP 1.1; some servers qualify them all the same.
QString TextoDeHijo(const TNodoSoap& padre, const QString& nombre) {
  for (const auto& h : padre.Hijos)
    if (h.Nombre == nombre) return h.Texto.trimmed();
  return {};
}

// Fills members by looking each described name up among the children of m_nodo, the element being
// read. Order in the answer does not matter, and names that no Describir asks for are passed over.
// Presence is ignored throughout: a required element that is missing raises nothing. The tree must
// outlive the reader, which keeps pointers into it.
class TLectorSoap final : public TDescriptorSoap {
public:
  TLectorSoap(const TServicioSoap& servicio, const TNodoSoap& nodo) : m_servicio(servicio), m_nodo(&nodo) {}

  // The text is taken with its surrounding whitespace, whereas numbers, dates and amounts are
  // trimmed before parsing.
  void Texto(const char* nombre, QString& valor, TPresenciaSoap) override {
    if (const TNodoSoap* n = Buscar(nombre)) valor = n->Texto;
  }
  void Int16(const char* nombre, qint16& valor, TPresenciaSoap) override { Numero(nombre, valor); }
  void Int32(const char* nombre, qint32& valor, TPresenciaSoap) override { Numero(nombre, valor); }
  void Int64(const char* nombre, qint64& valor, TPresenciaSoap) override { Numero(nombre, valor); }
  void FechaHora(const char* nombre, QDateTime& valor, TPresenciaSoap) override {
    if (const TNodoSoap* n = Buscar(nombre)) valor = LeerFechaHora(n->Texto.trimmed());
  }
  // Only the first ten characters count, so "2024-03-05-03:00" or "2024-03-05T00:00:00" both read
  // as 2024-03-05. A text that is no date overwrites the member with an invalid one.
  void Fecha(const char* nombre, QDate& valor, TPresenciaSoap) override {
    if (const TNodoSoap* n = Buscar(nombre)) valor = QDate::fromString(n->Texto.trimmed().left(10), Qt::ISODate);
  }
  void Importe(const char* nombre, Currency& valor, TPresenciaSoap) override {
    const TNodoSoap* n = Buscar(nombre);
    if (!n) return;
    const QString texto = n->Texto.trimmed();
    if (texto.isEmpty()) {
      valor = Currency();
      return;
    }
    const std::optional<Currency> leido = Currency::DesdeTexto(texto);
    if (!leido) FalloLectura(QStringLiteral("El elemento %1 de la respuesta no es un importe válido.").arg(n->Nombre));
    valor = *leido;
  }
  void Objeto(const char* nombre, TObjetoSoap& valor, TPresenciaSoap) override { (void)LeerObjetoSiPresente(nombre, valor); }
  // The length is set to the number of items found, so an absent array empties the member instead
  // of leaving it alone. Positions that already existed keep their objects, and elements missing
  // from the answer leave the old values in them; pass a fresh response object to avoid mixing two
  // answers.
  void Arreglo(const char* nombre, TArregloSoapBase& valor, TPresenciaSoap) override {
    const std::vector<const TNodoSoap*> items = Items(nombre, valor.NombreItem());
    valor.EstablecerLongitud(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) LeerEn(*items[i], valor.ItemObjeto(static_cast<int>(i)));
  }
  void ArregloSimple(const char* nombre, TArregloSimpleSoap<qint64>& valor, TPresenciaSoap) override {
    const std::vector<const TNodoSoap*> items = Items(nombre, valor.NombreItem());
    valor.EstablecerLongitud(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      qint64 v = 0;
      LeerNumero(*items[i], v);
      valor.EstablecerItem(static_cast<int>(i), v);
    }
  }
  void ArregloSimple(const char* nombre, TArregloSimpleSoap<QString>& valor, TPresenciaSoap) override {
    const std::vector<const TNodoSoap*> items = Items(nombre, valor.NombreItem());
    valor.EstablecerLongitud(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) valor.EstablecerItem(static_cast<int>(i), items[i]->Texto);
  }

protected:
  bool Escribe() const override { return false; }
  // The result lets the unique_ptr form of Objeto keep its new object only when the element was
  // there, so an absent element leaves the pointer as it was.
  bool LeerObjetoSiPresente(const char* nombre, TObjetoSoap& valor) override {
    const TNodoSoap* n = Buscar(nombre);
    if (!n) return false;
    LeerEn(*n, valor);
    return true;
  }

private:
  // An inner element is taken by its local name when it is in the service's namespace or in
  // none: the services are not consistent about qualifying the elements of their answers.
  bool Coincide(const TNodoSoap& n, const QString& nombre) const {
    return n.Nombre == nombre && (n.Espacio.isEmpty() || n.Espacio == m_servicio.EspacioNombres);
  }
  // Looks at direct children only, and the first match wins when an element that should be single
  // is repeated.
  const TNodoSoap* Buscar(const char* nombre) const {
    const QString n = QString::fromUtf8(nombre);
    for (const auto& h : m_nodo->Hijos)
      if (Coincide(h, n)) return &h;
    return nullptr;
  }
  // Collects item nodes in document order. Embedded arrays gather every matching child of the
  // current element; wrapped ones look inside the first wrapper found, and an absent wrapper gives
  // an empty list.
  std::vector<const TNodoSoap*> Items(const char* nombre, const QString& nombreItem) const {
    std::vector<const TNodoSoap*> items;
    const QString n = QString::fromUtf8(nombre);
    if (m_servicio.EstiloArreglos == TEstiloArregloSoap::Incrustado) {
      for (const auto& h : m_nodo->Hijos)
        if (Coincide(h, n)) items.push_back(&h);
      return items;
    }
    const TNodoSoap* envoltorio = Buscar(nombre);
    if (!envoltorio) return items;
    // Without an item name, any child in an accepted namespace counts as an item. Reading is thus
    // more lenient than writing, where the same array raises in NombreItem.
    for (const auto& h : envoltorio->Hijos)
      if (nombreItem.isEmpty() ? (h.Espacio.isEmpty() || h.Espacio == m_servicio.EspacioNombres) : Coincide(h, nombreItem))
        items.push_back(&h);
    return items;
  }
  // Moves the lookup point to the nested element while its members are read. It must be put back
  // afterwards, or the elements that the outer Describir lists next would be searched for in the
  // wrong node.
  void LeerEn(const TNodoSoap& nodo, TObjetoSoap& valor) {
    const TNodoSoap* anterior = m_nodo;
    m_nodo = &nodo;
    valor.Describir(*this);
    m_nodo = anterior;
  }
  template <class N>
  void Numero(const char* nombre, N& valor) {
    if (const TNodoSoap* n = Buscar(nombre)) LeerNumero(*n, valor);
  }
  // An empty element carries no value and reads 0; a text that is no number of the element's
  // size is a broken answer, never a silent 0.
  template <class N>
  static void LeerNumero(const TNodoSoap& n, N& valor) {
    const QString texto = n.Texto.trimmed();
    if (texto.isEmpty()) {
      valor = 0;
      return;
    }
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    // Parses at 64 bits and checks the range before narrowing. For a qint16, "40000" parses but
    // exceeds 32767 and raises; the cast alone would have turned it into -25536. "12.5" already
    // fails in toLongLong.
    if (!ok || v < std::numeric_limits<N>::min() || v > std::numeric_limits<N>::max())
      FalloLectura(QStringLiteral("El elemento %1 de la respuesta no es un número válido.").arg(n.Nombre));
    valor = static_cast<N>(v);
  }
  static QDateTime LeerFechaHora(const QString& texto) {
    QDateTime d = QDateTime::fromString(texto, Qt::ISODateWithMs);
    // Qt marks a text without offset as local time. Rebuilding it from the same date and time
    // keeps the digits, so "2024-03-05T10:15:30" becomes 10:15:30 UTC; converting it instead would
    // shift it by the machine's offset.
    if (d.isValid() && d.timeSpec() == Qt::LocalTime) d = QDateTime(d.date(), d.time(), Qt::UTC);
    return d;
  }

  const TServicioSoap& m_servicio;
  const TNodoSoap* m_nodo;
};

// --- Registry of type names ---------------------------------------------------------------------

std::mutex g_candadoTipos;
// Created on first use, so registrations run from static initialisers in other files find it
// ready. Callers must hold g_candadoTipos while they use the reference.
QHash<QString, QString>& Tipos() {
  static QHash<QString, QString> tipos;
  return tipos;
}
// The separator keeps pairs apart that would otherwise join to the same key: "ab" with "c" gives
// "ab|c", "a" with "bc" gives "a|bc".
QString ClaveTipo(const QString& espacio, const QString& nombre) { return espacio + QLatin1Char('|') + nombre; }

}  // namespace

// Matches the exact name, case included. The pointer refers into Operaciones and holds only while
// the service exists and that list is not changed.
const TOperacionSoap* TServicioSoap::Operacion(const QString& nombre) const {
  for (const auto& op : Operaciones)
    if (op.Nombre == nombre) return &op;
  return nullptr;
}

// The base class is built before the members, so the message is joined from both texts before they
// are moved away.
ESOAPException::ESOAPException(QString codigoFalla, QString textoFalla)
    : Excepcion(codigoFalla + QStringLiteral(" - ") + textoFalla), m_codigo(std::move(codigoFalla)),
      m_texto(std::move(textoFalla)) {}

// Registering the same pair again replaces the earlier class name.
void RegistrarTipoSoap(const QString& espacioNombres, const QString& nombreXml, const QString& clase) {
  std::lock_guard<std::mutex> candado(g_candadoTipos);
  Tipos().insert(ClaveTipo(espacioNombres, nombreXml), clase);
}

QString ClaseTipoSoap(const QString& espacioNombres, const QString& nombreXml) {
  std::lock_guard<std::mutex> candado(g_candadoTipos);
  return Tipos().value(ClaveTipo(espacioNombres, nombreXml));
}

// The size difference in the loop counts the point and the decimals, so stopping at 3 keeps two
// decimals. "1234.5000" loses two zeros and ends as "1234.50"; "0.1234" has no trailing zero and
// stays whole.
QString TextoImporteSoap(Currency valor) {
  QString texto = valor.ATexto(4);
  // Trailing zeros past the second decimal say nothing; the four decimals are exact.
  while (texto.endsWith(QLatin1Char('0')) && texto.size() - texto.indexOf(QLatin1Char('.')) > 3) texto.chop(1);
  return texto;
}

QString TextoFechaSoap(const QDate& valor) { return valor.isValid() ? valor.toString(Qt::ISODate) : QString(); }

// Qt writes no offset for a date-time in local time, so the value is first restated with its own
// offset as a fixed one. That changes neither the instant nor the clock time shown.
QString TextoFechaHoraSoap(const QDateTime& valor) {
  if (!valor.isValid()) return {};
  // Always with the offset the value carries, so the text names one instant whatever the
  // process's time zone.
  const QDateTime conDesplazamiento = valor.toOffsetFromUtc(valor.offsetFromUtc());
  return conDesplazamiento.toString(valor.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

// Read from the environment at each call, so a change takes effect with the next check. Values
// other than exactly "1" leave the restriction off.
bool SoloLoopbackAfip() { return qEnvironmentVariable("MOSTROVA_SOLO_LOOPBACK") == QLatin1String("1"); }

void ComprobarDestinoAfip(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  const QString esquema = u.scheme().toLower();
  if (!u.isValid() || (esquema != QLatin1String("https") && esquema != QLatin1String("http")) || u.host().isEmpty())
    throw ETransportExecption(Prefijado(QStringLiteral("La dirección del servicio de AFIP «%1» no es válida.").arg(url)));
  if (!SoloLoopbackAfip()) return;
  const QString host = u.host().toLower();
  if (host != QLatin1String("127.0.0.1") && host != QLatin1String("localhost"))
    throw ETransportExecption(Prefijado(
        QStringLiteral("Con MOSTROVA_SOLO_LOOPBACK=1 los servicios de AFIP solo se alcanzan en 127.0.0.1 o localhost, "
                       "no en «%1»: apunte la configuración al servidor de prueba.")
            .arg(u.host())));
}

TRespuestaHttp EnviarSobreSoap(const QString& url, const QString& accionSoap, const QByteArray& sobre) {
  // Stays outside the try block: its failures already carry the transport prefix, and the handler
  // below would add it a second time.
  ComprobarDestinoAfip(url);
  TPeticionHttp p;
  p.Metodo = "POST";
  p.Url = url;
  p.Cabeceras = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", '"' + accionSoap.toUtf8() + '"'}};
  p.Cuerpo = sobre;
  // A value of 0 or less would mean no bound at all: the defaults hold then.
  const TAjustes& predeterminados = AjustesPredeterminados();
  p.TiempoConexionMs = AfipTiempoConexionMs > 0 ? AfipTiempoConexionMs : predeterminados.AfipTiempoConexionMs;
  p.TiempoTotalMs = AfipTiempoRespuestaMs > 0 ? AfipTiempoRespuestaMs : predeterminados.AfipTiempoRespuestaMs;
  // The read limit equals the total limit, so a slow answer may use the whole time allowed and is
  // not cut off earlier for a pause.
  p.TiempoLecturaMs = p.TiempoTotalMs;
  p.ArchivoCA = ArchivoCAAfip;
  try {
    return THttpCliente().Enviar(p);
  } catch (const std::exception& e) {
    throw ETransportExecption(ExcepcionConCausa(Prefijado(MensajeDe(e)), e));
  }
}

QByteArray EscribirSobreSoap(const TServicioSoap& servicio, const QString& elementoCuerpo, const TObjetoSoap& objeto) {
  QByteArray sobre;
  QXmlStreamWriter w(&sobre);
  w.writeStartDocument();
  const QString soap = QString::fromLatin1(kEspacioSobreSoap);
  // Declared before the start tag, so it belongs to Envelope and is in scope when the tag is
  // written; both outer elements then use the soap prefix.
  w.writeNamespace(soap, QStringLiteral("soap"));
  w.writeStartElement(soap, QStringLiteral("Envelope"));
  w.writeStartElement(soap, QStringLiteral("Body"));
  // Qualified services declare their namespace as the default, so every inner element is in it
  // unprefixed; the others give the body element a prefix and leave the inner elements in none.
  // (A declaration written after the start tag belongs to that element.)
  if (servicio.Calificacion == TCalificacionSoap::Todos) {
    w.writeStartElement(elementoCuerpo);
    w.writeDefaultNamespace(servicio.EspacioNombres);
  } else {
    // The prefix is written as part of the tag name and must match the one declared on the next
    // line. A default namespace here would be inherited by the inner elements, which these
    // services expect in none.
    w.writeStartElement(QStringLiteral("ns1:") + elementoCuerpo);
    w.writeNamespace(servicio.EspacioNombres, QStringLiteral("ns1"));
  }
  TEscritorSoap escritor(w, servicio);
  // The writer only reads the members; Describir is non-const because the reader shares it.
  const_cast<TObjetoSoap&>(objeto).Describir(escritor);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return sobre;
}

// Members are filled as Describir goes along, so when a later element raises, destino keeps what
// was read before it; callers should discard it then.
void LeerSobreSoap(const TServicioSoap& servicio, const QByteArray& sobre, const QString& elementoCuerpo,
                   TObjetoSoap& destino) {
  const TNodoSoap raiz = LeerArbol(sobre);
  const QString soap = QString::fromLatin1(kEspacioSobreSoap);
  const TNodoSoap* envelope = Hijo(raiz, soap, QStringLiteral("Envelope"));
  const TNodoSoap* body = envelope ? Hijo(*envelope, soap, QStringLiteral("Body")) : nullptr;
  if (!body) FalloLectura(QStringLiteral("La respuesta no es un sobre SOAP 1.1."));
  // Looked for before the expected element, so a refusal by the service surfaces with its own code
  // and text and not as a missing element. A Fault lacking either child gives an empty text for
  // it.
  if (const TNodoSoap* falla = Hijo(*body, soap, QStringLiteral("Fault")))
    throw ESOAPException(TextoDeHijo(*falla, QStringLiteral("faultcode")), TextoDeHijo(*falla, QStringLiteral("faultstring")));
  // The body element must be in the service's namespace whatever the qualification; the leniency
  // about unqualified names starts only with its children.
  const TNodoSoap* elemento = Hijo(*body, servicio.EspacioNombres, elementoCuerpo);
  if (!elemento) FalloLectura(QStringLiteral("La respuesta no contiene el elemento %1.").arg(elementoCuerpo));
  TLectorSoap lector(servicio, *elemento);
  destino.Describir(lector);
}

// An empty address keeps the one the service was registered with.
TProxySoap::TProxySoap(TServicioSoap servicio, const QString& direccion) : m_servicio(std::move(servicio)) {
  if (!direccion.isEmpty()) m_servicio.Direccion = direccion;
}

void TProxySoap::Llamar(const QString& operacion, const TObjetoSoap& peticion, TObjetoSoap& respuesta) const {
  const TOperacionSoap* op = m_servicio.Operacion(operacion);
  // An unknown operation is a mistake in the calling program, so it raises a plain Excepcion,
  // before anything is written or sent.
  if (!op)
    throw Excepcion(QStringLiteral("El servicio %1 no tiene registrada la operación %2.").arg(m_servicio.Nombre, operacion));
  // The envelope is built while the arguments are evaluated, so a fault in the message's binding
  // raises before the address is checked or a connection opened.
  const TRespuestaHttp r =
      EnviarSobreSoap(Direccion(), op->AccionSoap, EscribirSobreSoap(m_servicio, op->NombreElementoPeticion(), peticion));
  const bool exito = r.Codigo >= 200 && r.Codigo < 300;
  const QString estado = QStringLiteral("HTTP %1").arg(r.Codigo) +
                         (r.TextoEstado.isEmpty() ? QString() : QLatin1Char(' ') + r.TextoEstado);
  // The body is read whatever the status, because a SOAP Fault normally comes with HTTP 500 and
  // its code says more than the status does.
  try {
    LeerSobreSoap(m_servicio, r.Cuerpo, op->NombreElementoRespuesta(), respuesta);
  } catch (const ESOAPException&) {
    throw;
  } catch (const ETransportExecption&) {
    // On a 2xx status the reading failure is the real news and passes on. Otherwise the status
    // explains more: a 503 with an HTML page is reported as HTTP 503 of kind EstadoHttp, not as
    // unreadable XML.
    if (exito) throw;
    throw ETransportExecption(Prefijado(QStringLiteral("El servidor respondió %1 sin una falla SOAP.").arg(estado)),
                              TTipoFallo::EstadoHttp, r.Codigo);
  }
  // Reached when the body held the expected element but the status was not 2xx. The call still
  // fails, although respuesta has already been filled.
  if (!exito)
    throw ETransportExecption(Prefijado(QStringLiteral("El servidor respondió %1.").arg(estado)), TTipoFallo::EstadoHttp,
                              r.Codigo);
}
