#pragma once
// The program's own SOAP 1.1 client for the tax authority's services (login, WSFEv1, the
// taxpayer registry, WSMTXCA). There is no toolkit: each message class lists its elements once,
// in schema order, and one writer and one reader walk that list.
//
// A message class:
//   class FEAuthRequest : public TObjetoSoap {
//   public:
//     QString Token, Sign;
//     qint64 Cuit = 0;
//     void Describir(TDescriptorSoap& d) override {
//       d.Texto("Token", Token, kOpcional);
//       d.Texto("Sign", Sign, kOpcional);
//       d.Int64("Cuit", Cuit);
//     }
//   };
// A derived class calls its base's Describir first, so inherited elements come first on the wire.
// Nested objects and arrays are plain members: they exist from construction, are copied with
// their owner and die with it, so an answer always has every nested object in place.
//
// Presence when writing: a required element is always written (a number even when 0, a text even
// when empty, an empty required object or wrapped array as an empty element). An optional one is
// written when it has a value: text not empty, number not 0, date or date-time valid, array with
// items, object always (it exists). An object held in a std::unique_ptr is written only when the
// pointer is set.
// Reading: an element missing from the answer leaves the member as constructed (empty object, ""
// or 0); unknown elements, comments and whitespace are skipped.
//
// Qualification and arrays follow the service (TServicioSoap): WSFEv1 and the login service
// qualify every element in the service namespace and wrap arrays (the property's element holds
// one element per item, named after the item); the registry A5 qualifies only the body element
// and embeds arrays (each item is an element named after the property, repeated in the parent);
// WSMTXCA qualifies only the body element and wraps arrays.
//
// A binding is message classes, a service registration (einvoice/uservicios_afip.h) and a proxy
// on TProxySoap; einvoice/wsaa_types.h and einvoice/loginCMS_prod_proxy.h are the smallest one.
//
// None of this logs, and no failure text holds a request or an answer: requests carry tickets
// and signed requests.

#include "data/currency.h"
#include "platform/excepcion.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct TRespuestaHttp;

inline constexpr const char* kEspacioSobreSoap = "http://schemas.xmlsoap.org/soap/envelope/";

enum TPresenciaSoap { kRequerido, kOpcional };

class TDescriptorSoap;

// The base of every message class. Describir lists the elements; the writer reads the members
// through it and the reader fills them, so it must do nothing else.
class TObjetoSoap {
public:
  virtual ~TObjetoSoap() = default;
  virtual void Describir(TDescriptorSoap& d) = 0;
};

// The base of the arrays of objects, as the writer and reader see them.
class TArregloSoapBase {
public:
  virtual ~TArregloSoapBase() = default;
  virtual int Longitud() const = 0;
  // New positions get fresh items, positions cut off are destroyed; a negative length raises.
  virtual void EstablecerLongitud(int longitud) = 0;
  virtual TObjetoSoap& ItemObjeto(int indice) = 0;
  // The item element of a wrapped array ("AlicIva" for ArrayOfAlicIva); unused when embedded.
  const QString& NombreItem() const { return m_nombreItem; }

protected:
  explicit TArregloSoapBase(QString nombreItem) : m_nombreItem(std::move(nombreItem)) {}
  TArregloSoapBase(const TArregloSoapBase&) = default;
  TArregloSoapBase& operator=(const TArregloSoapBase&) = default;

private:
  QString m_nombreItem;
};

// An array owning its items. A service's array class derives from it to fix the item name:
//   class ArrayOfAlicIva : public TArregloSoap<AlicIva> {
//   public: ArrayOfAlicIva() : TArregloSoap("AlicIva") {} };
template <class T>
class TArregloSoap : public TArregloSoapBase {
public:
  explicit TArregloSoap(QString nombreItem = QString()) : TArregloSoapBase(std::move(nombreItem)) {}
  TArregloSoap(const TArregloSoap& otro) : TArregloSoapBase(otro) { CopiarItems(otro); }
  TArregloSoap& operator=(const TArregloSoap& otro) {
    if (this != &otro) {
      TArregloSoapBase::operator=(otro);
      CopiarItems(otro);
    }
    return *this;
  }
  TArregloSoap(TArregloSoap&&) noexcept = default;
  TArregloSoap& operator=(TArregloSoap&&) noexcept = default;

  int Longitud() const override { return static_cast<int>(m_items.size()); }
  void EstablecerLongitud(int longitud) override {
    if (longitud < 0) throw Excepcion(QStringLiteral("Longitud de arreglo SOAP inválida: %1.").arg(longitud));
    m_items.resize(static_cast<size_t>(longitud));
    for (auto& item : m_items)
      if (!item) item = std::make_unique<T>();
  }
  // Raises on an index outside 0 .. Longitud() - 1.
  T& Item(int indice) { return *m_items.at(static_cast<size_t>(indice)); }
  const T& Item(int indice) const { return *m_items.at(static_cast<size_t>(indice)); }
  TObjetoSoap& ItemObjeto(int indice) override { return Item(indice); }
  // Appends a fresh item and returns it.
  T& Agregar() {
    m_items.push_back(std::make_unique<T>());
    return *m_items.back();
  }

private:
  void CopiarItems(const TArregloSoap& otro) {
    std::vector<std::unique_ptr<T>> copia;
    copia.reserve(otro.m_items.size());
    for (const auto& item : otro.m_items) copia.push_back(std::make_unique<T>(*item));
    m_items = std::move(copia);
  }
  std::vector<std::unique_ptr<T>> m_items;
};

// An array of simple values (int64 or text). A negative length counts as 0.
template <class V>
class TArregloSimpleSoap {
public:
  explicit TArregloSimpleSoap(QString nombreItem = QString()) : m_nombreItem(std::move(nombreItem)) {}
  int Longitud() const { return static_cast<int>(m_valores.size()); }
  void EstablecerLongitud(int longitud) { m_valores.resize(static_cast<size_t>(longitud < 0 ? 0 : longitud)); }
  // Both raise on an index outside 0 .. Longitud() - 1.
  const V& Item(int indice) const { return m_valores.at(static_cast<size_t>(indice)); }
  void EstablecerItem(int indice, const V& valor) { m_valores.at(static_cast<size_t>(indice)) = valor; }
  void Agregar(const V& valor) { m_valores.push_back(valor); }
  void CopiarDe(const TArregloSimpleSoap& otro) { m_valores = otro.m_valores; }
  // The item element of a wrapped array ("observacion"); unused when embedded.
  const QString& NombreItem() const { return m_nombreItem; }

private:
  QString m_nombreItem;
  std::vector<V> m_valores;
};

// What Describir is called with: the writer and the reader.
class TDescriptorSoap {
public:
  virtual ~TDescriptorSoap() = default;
  virtual void Texto(const char* nombre, QString& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void Int16(const char* nombre, qint16& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void Int32(const char* nombre, qint32& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void Int64(const char* nombre, qint64& valor, TPresenciaSoap presencia = kRequerido) = 0;
  // xsd:dateTime, written with its offset ("2024-03-05T10:15:30-03:00", milliseconds when not 0);
  // an invalid value is an absent optional element. Read with or without offset ("Z", "±hh:mm"),
  // milliseconds optional; no offset reads as UTC. An unreadable value reads as invalid.
  virtual void FechaHora(const char* nombre, QDateTime& valor, TPresenciaSoap presencia = kRequerido) = 0;
  // xsd:date "yyyy-MM-dd"; an invalid value is an absent optional element.
  virtual void Fecha(const char* nombre, QDate& valor, TPresenciaSoap presencia = kRequerido) = 0;
  // An amount as xsd:decimal (TextoImporteSoap); 0 is an absent optional element. Read: an empty
  // element is 0, a text that is no decimal is a broken answer (raised, never a silent 0).
  virtual void Importe(const char* nombre, Currency& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void Objeto(const char* nombre, TObjetoSoap& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void Arreglo(const char* nombre, TArregloSoapBase& valor, TPresenciaSoap presencia = kRequerido) = 0;
  virtual void ArregloSimple(const char* nombre, TArregloSimpleSoap<qint64>& valor,
                             TPresenciaSoap presencia = kRequerido) = 0;
  virtual void ArregloSimple(const char* nombre, TArregloSimpleSoap<QString>& valor,
                             TPresenciaSoap presencia = kRequerido) = 0;

  // An object that may not exist: written only when set; created when the answer holds it.
  template <class T>
  void Objeto(const char* nombre, std::unique_ptr<T>& valor, TPresenciaSoap presencia = kOpcional) {
    if (Escribe()) {
      if (valor) Objeto(nombre, *valor, presencia);
      return;
    }
    auto nuevo = std::make_unique<T>();
    if (LeerObjetoSiPresente(nombre, *nuevo)) valor = std::move(nuevo);
  }

protected:
  virtual bool Escribe() const = 0;
  // Reads the element into valor when the answer holds it; true when it did.
  virtual bool LeerObjetoSiPresente(const char* nombre, TObjetoSoap& valor) = 0;
};

// Which elements are in the service namespace.
enum class TCalificacionSoap {
  Todos,       // every element (elementFormDefault "qualified": WSFEv1, the login service)
  SoloCuerpo,  // only the body element (the registry A5, WSMTXCA)
};

enum class TEstiloArregloSoap {
  Envuelto,    // <Iva><AlicIva>..</AlicIva><AlicIva>..</AlicIva></Iva>
  Incrustado,  // <actividad>..</actividad><actividad>..</actividad>
};

struct TOperacionSoap {
  QString Nombre;             // the operation ("FECAESolicitar")
  QString AccionSoap;         // the SOAPAction header's value, sent in double quotes; may be empty
  QString ElementoPeticion;   // the request's body element; empty: Nombre
  QString ElementoRespuesta;  // the answer's body element; empty: Nombre + "Response"
  QString Estilo = QStringLiteral("document");
  QString CodificacionEntrada = QStringLiteral("literal");
  QString CodificacionSalida = QStringLiteral("literal");

  QString NombreElementoPeticion() const { return ElementoPeticion.isEmpty() ? Nombre : ElementoPeticion; }
  QString NombreElementoRespuesta() const {
    return ElementoRespuesta.isEmpty() ? Nombre + QStringLiteral("Response") : ElementoRespuesta;
  }
};

// A service as registered: what a proxy copies when it is created.
struct TServicioSoap {
  QString Repositorio;        // "loginCMS_prod"
  QString Nombre;             // "LoginCMS"
  QString EspacioNombres;     // the service's published namespace
  TCalificacionSoap Calificacion = TCalificacionSoap::Todos;
  TEstiloArregloSoap EstiloArreglos = TEstiloArregloSoap::Envuelto;
  QString Direccion;          // the endpoint ("https://wsaa.afip.gov.ar/ws/services/LoginCms")
  QString Estilo = QStringLiteral("document");
  QList<TOperacionSoap> Operaciones;

  // nullptr when the service has no operation of that name.
  const TOperacionSoap* Operacion(const QString& nombre) const;
};

// The body held a Fault. Mensaje() is the code + " - " + the string, as the callers test it
// ("ns1:cms.cert.expired - El certificado expiró").
class ESOAPException : public Excepcion {
public:
  ESOAPException(QString codigoFalla, QString textoFalla);
  const QString& CodigoFalla() const noexcept { return m_codigo; }
  const QString& TextoFalla() const noexcept { return m_texto; }

private:
  QString m_codigo;
  QString m_texto;
};

// The exchange failed: "Failed to post and process response: " + what failed. It keeps the HTTP
// client's kind (Tipo(), CodigoHttp()); a status other than 2xx without a Fault is of kind
// EstadoHttp with that status.
class ETransportExecption : public Excepcion {
public:
  using Excepcion::Excepcion;
  // Takes the message, kind and status of the given failure (ExcepcionConCausa's result).
  explicit ETransportExecption(const Excepcion& causa) : Excepcion(causa) {}
};

inline constexpr const char* kPrefijoFalloTransporteSoap = "Failed to post and process response: ";

// The message classes the bindings register: (namespace, XML name) -> the class's name. Only
// a record of the names the services use; writing and reading need nothing from it.
void RegistrarTipoSoap(const QString& espacioNombres, const QString& nombreXml, const QString& clase);
// Empty when nothing is registered under that name.
QString ClaseTipoSoap(const QString& espacioNombres, const QString& nombreXml);

// The texts the writer puts on the wire, for callers that hand a read value on as text; never the
// process locale. An amount: a point, no grouping, a leading "-" when negative, at least two
// decimals and as many more as it holds (1234.5 is "1234.50", 0.1234 "0.1234"). A date
// "yyyy-MM-dd"; a date-time with the offset it carries ("2024-03-05T10:15:30-03:00", "...Z" in
// UTC, milliseconds when not 0). Invalid dates give an empty text.
QString TextoImporteSoap(Currency valor);
QString TextoFechaSoap(const QDate& valor);
QString TextoFechaHoraSoap(const QDateTime& valor);

// True while the environment variable MOSTROVA_SOLO_LOOPBACK is "1" (the test runners set it).
bool SoloLoopbackAfip();

// Raises ETransportExecption (kind General: a setting to fix, not an outage), before any
// connection, when SoloLoopbackAfip() holds and the address's host is not 127.0.0.1 or
// localhost; also when the address is not an http(s) URL with a host. Every e-invoicing client
// calls it before it connects.
void ComprobarDestinoAfip(const QString& url);

// One HTTP POST of a SOAP envelope, as every e-invoicing client sends it: "Content-Type"
// "text/xml; charset=utf-8", "SOAPAction" the action in double quotes (""), the time-outs
// AfipTiempoConexionMs / AfipTiempoRespuestaMs (their defaults where a value is 0 or less), the
// CA file ArchivoCAAfip, no retry. Returns the answer whatever its status (a fault arrives with
// 500). Raises ComprobarDestinoAfip's failure before connecting, and ETransportExecption
// "Failed to post and process response: " + the failure, keeping the HTTP client's kind, when no
// answer arrives.
TRespuestaHttp EnviarSobreSoap(const QString& url, const QString& accionSoap, const QByteArray& sobre);

// The envelope of a request: SOAP 1.1, no header, the body element in the service namespace
// holding the object's elements. UTF-8 with an XML declaration.
QByteArray EscribirSobreSoap(const TServicioSoap& servicio, const QString& elementoCuerpo,
                             const TObjetoSoap& objeto);

// Reads the body element of an envelope into destino. Raises ESOAPException when the body holds a
// Fault, and ETransportExecption (kind General) when the text is no SOAP envelope or its body
// lacks the element.
void LeerSobreSoap(const TServicioSoap& servicio, const QByteArray& sobre, const QString& elementoCuerpo,
                   TObjetoSoap& destino);

// A proxy's shared part: the service as registered when the proxy was created, with the address
// it was given, so a later switch of the registered address leaves it alone.
class TProxySoap {
public:
  TProxySoap(TServicioSoap servicio, const QString& direccion);
  virtual ~TProxySoap() = default;
  const TServicioSoap& Servicio() const { return m_servicio; }
  const QString& Direccion() const { return m_servicio.Direccion; }

  // One call: writes peticion as the operation's body element, sends one HTTP POST (no retry;
  // "Content-Type" "text/xml; charset=utf-8"; "SOAPAction" the action in double quotes; the
  // time-outs AfipTiempoConexionMs / AfipTiempoRespuestaMs; the CA file ArchivoCAAfip) and reads
  // the answer's body element into respuesta. Raises ESOAPException on a Fault, ETransportExecption
  // on every other failure, and ComprobarDestinoAfip's failure before connecting. Thread-safe:
  // each call has its own writer, reader and HTTP exchange.
  void Llamar(const QString& operacion, const TObjetoSoap& peticion, TObjetoSoap& respuesta) const;

  template <class R>
  R Llamar(const QString& operacion, const TObjetoSoap& peticion) const {
    R respuesta;
    Llamar(operacion, peticion, respuesta);
    return respuesta;
  }

private:
  TServicioSoap m_servicio;
};
