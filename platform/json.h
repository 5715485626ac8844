#pragma once
// The program's thin layer over RapidJSON. RapidJSON keeps members in document order and finds
// the first of duplicate keys, as the program's peers expect; numbers can be written as exact
// texts ("1500.0000").

#include <QByteArray>
#include <QString>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

using TJsonDocumento = rapidjson::Document;
using TJsonValor = rapidjson::Value;

// The deepest nesting of arrays and objects a text may have by default. No document the program
// reads comes near it; walking a document recursively (copying it, writing it out) stays well
// within any thread's stack at this depth.
inline constexpr int kJsonProfundidadMaxima = 512;

struct TOpcionesJson {
  bool PermitirComentarios = false;   // /* */ and // comments, as config files may hold
  bool NumerosComoTexto = false;      // numbers kept as their exact text (string values)
  int ProfundidadMaxima = kJsonProfundidadMaxima;  // deeper texts are refused as invalid
};

// True when the text begins with the UTF-8 byte-order mark.
bool JsonTieneBOM(const QByteArray& texto);
// Parses a whole text (a leading UTF-8 byte-order mark is skipped). Every text from outside
// (answers of services, files, request bodies) is read through here: the parser works on a
// heap stack rather than recursing, so no depth of nesting can exhaust the thread's stack, and a
// text nested deeper than opciones.ProfundidadMaxima is refused. Never raises. On failure
// returns false, leaves doc as it was and, when given, fills error with a Spanish description
// that begins "JSON inválido en la posición N: ".
[[nodiscard]] bool JsonParsear(const QByteArray& texto, TJsonDocumento& doc, QString* error = nullptr,
                 TOpcionesJson opciones = {});

// Member lookup (first of duplicates); nullptr when missing or when obj is not an object.
const TJsonValor* JsonMiembro(const TJsonValor& obj, const char* clave);
const TJsonValor* JsonMiembro(const TJsonValor& obj, const QString& clave);
bool JsonEsNuloOFalta(const TJsonValor& obj, const QString& clave);

// The members of an object read in an expected order (the columns of a table, which the cloud
// sends its rows in): the next member is tried first and a search of the whole object is the
// fallback, so a row in another order still reads right (the first of duplicate keys wins).
class TLectorJsonEnOrden {
public:
  explicit TLectorJsonEnOrden(const TJsonValor& Obj)
      : m_obj(Obj),
        m_cursor(Obj.IsObject() ? Obj.MemberBegin() : TJsonValor::ConstMemberIterator()),
        m_fin(Obj.IsObject() ? Obj.MemberEnd() : TJsonValor::ConstMemberIterator()) {}
  // Clave is Nombre in UTF-8, kept by the caller so that the common case compares bytes only.
  const TJsonValor* Miembro(const QByteArray& Clave, const QString& Nombre) {
    if (m_cursor != m_fin && m_cursor->name.GetStringLength() == rapidjson::SizeType(Clave.size()) &&
        std::memcmp(m_cursor->name.GetString(), Clave.constData(), size_t(Clave.size())) == 0)
      return &(m_cursor++)->value;
    return JsonMiembro(m_obj, Nombre);
  }

private:
  const TJsonValor& m_obj;
  TJsonValor::ConstMemberIterator m_cursor, m_fin;
};

// Readers with defaults: missing or null members give the default.
QString JsonTexto(const TJsonValor& obj, const QString& clave, const QString& defecto = {});
double JsonNumero(const TJsonValor& obj, const QString& clave, double defecto = 0);
qint64 JsonEntero(const TJsonValor& obj, const QString& clave, qint64 defecto = 0);
bool JsonBooleano(const TJsonValor& obj, const QString& clave, bool defecto = false);

// The text of any scalar value: strings as they are, numbers as their shortest exact text,
// booleans as "True"/"False"; objects and arrays as compact JSON.
QString JsonValorComoTexto(const TJsonValor& v);
// A value serialised as compact JSON text.
QByteArray JsonSerializar(const TJsonValor& v);
// A JSON text laid out one member per line, indented by Cantidad of Caracter per level, ": "
// after each name; empty when the text does not parse.
QByteArray JsonConSangria(const QByteArray& Texto, char Caracter, unsigned Cantidad);

// Sets text members of one section (a member object) of a JSON file, creating the file or the
// section when missing and keeping every other member as it was; the file is replaced whole, so a
// failure leaves the old one. Throws Excepcion when the file cannot be read, is not a JSON object,
// or cannot be written. The stand-ins point a settings file at themselves through it.
void JsonFijarTextosEnSeccion(const QString& Archivo, const char* Seccion,
                              std::initializer_list<std::pair<const char*, QString>> Claves);

// Writes a JSON text member by member, in the order the caller gives them.
class TEscritorJson {
public:
  TEscritorJson() : m_escritor(m_buffer) {}
  TEscritorJson& IniciarObjeto() { m_escritor.StartObject(); return *this; }
  TEscritorJson& TerminarObjeto() { m_escritor.EndObject(); return *this; }
  TEscritorJson& IniciarArreglo() { m_escritor.StartArray(); return *this; }
  TEscritorJson& TerminarArreglo() { m_escritor.EndArray(); return *this; }
  TEscritorJson& Clave(const QString& clave);
  TEscritorJson& Texto(const QString& valor);
  TEscritorJson& Entero(qint64 valor) { m_escritor.Int64(valor); return *this; }
  TEscritorJson& Double(double valor);
  // A number written exactly as the given text (it must be a valid JSON number).
  TEscritorJson& NumeroExacto(const QString& texto);
  TEscritorJson& Booleano(bool valor) { m_escritor.Bool(valor); return *this; }
  TEscritorJson& Nulo() { m_escritor.Null(); return *this; }
  // An already serialised JSON value.
  TEscritorJson& Crudo(const QByteArray& json);
  QByteArray Resultado() const { return QByteArray(m_buffer.GetString(), int(m_buffer.GetSize())); }

private:
  rapidjson::StringBuffer m_buffer;
  rapidjson::Writer<rapidjson::StringBuffer> m_escritor;
};
