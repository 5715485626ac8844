#pragma once
// What the three services of afip-local share on the wire: reading a received document as a small
// tree (namespace-aware), reading a request element's children in schema order, writing SOAP 1.1
// envelopes and faults. The rules of each service (qualification, actions, the texts of its
// faults) live with the service.

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <functional>
#include <vector>

namespace EspaciosAfip {
inline constexpr const char* Sobre = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* Wsaa = "http://wsaa.view.sua.dvadac.desein.afip.gov";
inline constexpr const char* Wsfe = "http://ar.gov.afip.dif.FEV1/";
inline constexpr const char* A5 = "http://a5.soap.ws.server.puc.sr/";
inline constexpr const char* Axis = "http://xml.apache.org/axis/";
inline constexpr const char* Xsi = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* Xsd = "http://www.w3.org/2001/XMLSchema";
}  // namespace EspaciosAfip

// One element of a received document.
struct TNodoXml {
  QString Espacio;  // namespace URI, empty for an element in no namespace
  QString Nombre;   // local name
  QString Texto;    // the character data directly inside it, entities resolved
  std::vector<TNodoXml> Hijos;

  // The first child of that local name (and namespace, unless ignored); nullptr when none.
  const TNodoXml* Hijo(const QString& nombre) const;
  // "{namespace}name", as faults name an element.
  QString NombreCompleto() const;
};

// Parses a whole document into its root element. False, with the reason, for text that is not
// well formed, that carries a DTD (no entity of the sender is ever expanded), or that nests more
// than 64 levels.
[[nodiscard]] bool LeerXml(const QByteArray& texto, TNodoXml& raiz, QString* error);

// A refusal that the service answers as a SOAP fault. Codigo is the text of faultcode as sent
// ("soap:Client", "ns1:coe.alreadyAuthenticated"); Detalle, when set, writes the content of the
// detail element.
struct TFallaSoap {
  QString Codigo;
  QString Texto;
  std::function<void(QXmlStreamWriter&)> Detalle;
};

// A request element's children read in schema order. Each call takes the next child when it has
// the expected name; a required one that is not next raises a TFallaSoap whose code is the bare
// "Client" (the service puts its prefix before it) and whose text names what was expected and
// what came instead. Espacio is the namespace the children must be in: the service's for a
// qualified schema, empty for an unqualified one; a child of the right name in another namespace
// is refused as well.
class TLectorElementos {
public:
  TLectorElementos(const TNodoXml& padre, QString espacio);

  const TNodoXml* Opcional(const QString& nombre);
  const TNodoXml& Requerido(const QString& nombre);
  // Text of a child: the trimmed text, empty when an optional one is absent.
  QString Texto(const QString& nombre, bool requerido = true);
  // A 64-bit integer child (xsd:long, int, short): 0 when an optional one is absent; raises the
  // Client fault for text that is no integer.
  qint64 Entero(const QString& nombre, bool requerido = true);
  // Raises the Client fault when children are left: unknown, repeated or out of order.
  void Fin() const;

private:
  [[noreturn]] void Inesperado(const QString& esperado) const;

  const TNodoXml& m_padre;
  QString m_espacio;
  size_t m_siguiente = 0;
};

// A SOAP 1.1 envelope written with the envelope's prefix the service uses ("soapenv", "soap").
// Cuerpo writes the content of Body; the writer's namespaces for the envelope, XMLSchema and
// XMLSchema-instance are declared on the Envelope element.
QByteArray SobreSoap(const QString& prefijo, const std::function<void(QXmlStreamWriter&)>& cuerpo);
// The envelope of a fault. A code with a prefix of its own ("ns1:...") gets that prefix declared
// on the faultcode element, bound to Apache Axis's namespace as the login service does.
QByteArray SobreFalla(const QString& prefijo, const TFallaSoap& falla);

// Writes one element with text in the writer's current default namespace.
inline void Elemento(QXmlStreamWriter& x, const QString& nombre, const QString& texto) {
  x.writeTextElement(nombre, texto);
}
// The decimal text of an integer, independent of any locale.
QString TextoEntero(qint64 valor);
