/*
 * Reads, queries and writes JSON on top of rapidjson. Text goes through JsonParsear, which strips
 * a byte order mark, picks the reader flags and fills a document while a filter counts the
 * nesting. The lookup functions then find a member of the result and convert it leniently, falling
 * back to the caller's default when it is missing, null or not convertible. Output takes two
 * paths: whole values are serialized by rapidjson's writers, while TEscritorJson emits one token
 * per call and returns itself so that calls chain. JsonFijarTextosEnSeccion joins both halves to
 * rewrite a few strings of a file in place.
 */
#include "platform/json.h"

#include "platform/excepcion.h"

#include <QFile>
#include <QSaveFile>
#include <rapidjson/prettywriter.h>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr char kBOM[] = "\xEF\xBB\xBF";

// Hands the reader's events to the document, stopping the parse once the nesting goes deeper
// than the bound.
class TLimiteProfundidad {
public:
  TLimiteProfundidad(TJsonDocumento& doc, int maximo) : m_doc(doc), m_maximo(maximo) {}
  bool Excedido() const { return m_excedido; }

  bool Null() { return m_doc.Null(); }
  bool Bool(bool b) { return m_doc.Bool(b); }
  bool Int(int i) { return m_doc.Int(i); }
  bool Uint(unsigned i) { return m_doc.Uint(i); }
  bool Int64(int64_t i) { return m_doc.Int64(i); }
  bool Uint64(uint64_t i) { return m_doc.Uint64(i); }
  bool Double(double d) { return m_doc.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool copiar) { return m_doc.RawNumber(s, n, copiar); }
  bool String(const char* s, rapidjson::SizeType n, bool copiar) { return m_doc.String(s, n, copiar); }
  bool Key(const char* s, rapidjson::SizeType n, bool copiar) { return m_doc.Key(s, n, copiar); }
  bool StartObject() { return Entrar() && m_doc.StartObject(); }
  bool EndObject(rapidjson::SizeType miembros) { --m_nivel; return m_doc.EndObject(miembros); }
  bool StartArray() { return Entrar() && m_doc.StartArray(); }
  bool EndArray(rapidjson::SizeType elementos) { --m_nivel; return m_doc.EndArray(elementos); }

private:
  // Counts containers that are open now, not all those seen, since EndObject and EndArray step
  // back. With a maximum of 2, "[[1],[2]]" passes, but the third "[" of "[[[1]]]" makes the level
  // 3 and the false answer ends the parse.
  bool Entrar() {
    if (++m_nivel <= m_maximo) return true;
    m_excedido = true;
    return false;
  }
  TJsonDocumento& m_doc;
  int m_maximo;
  int m_nivel = 0;
  // Tells a stop caused by the depth from other errors: rapidjson reports a refusing handler only
  // as a generic termination.
  bool m_excedido = false;
};

// Feeds the document from the text; the document keeps its old value when this fails.
template <unsigned Banderas>
struct TLectorJson {
  const char* Datos;
  size_t Largo;
  int Maximo;
  rapidjson::ParseResult Resultado;
  bool Excedido = false;

  // Called by Populate, which takes the parsed root only when this returns true. The iterative
  // flag keeps the reader from recursing once per level of nesting.
  bool operator()(TJsonDocumento& doc) {
    rapidjson::MemoryStream memoria(Datos, Largo);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> flujo(memoria);
    TLimiteProfundidad limite(doc, Maximo);
    rapidjson::Reader lector;
    Resultado = lector.Parse<Banderas | rapidjson::kParseIterativeFlag>(flujo, limite);
    Excedido = limite.Excedido();
    return !Resultado.IsError();
  }
};

// The reader takes its flags at compile time, so each combination of options is its own
// instantiation. On failure it fills motivo and posicion; on success both stay untouched.
template <unsigned Banderas>
bool Leer(const char* datos, size_t largo, int maximo, TJsonDocumento& doc, QString& motivo, size_t& posicion) {
  TLectorJson<Banderas> lector{datos, largo, maximo, {}};
  doc.Populate(lector);
  if (!lector.Resultado.IsError()) return true;
  posicion = lector.Resultado.Offset();
  motivo = lector.Excedido ? QStringLiteral("más de %1 niveles de anidamiento").arg(maximo)
                           : QString::fromUtf8(rapidjson::GetParseError_En(lector.Resultado.Code()));
  return false;
}
}  // namespace

bool JsonTieneBOM(const QByteArray& texto) { return texto.startsWith(kBOM); }

bool JsonParsear(const QByteArray& texto, TJsonDocumento& doc, QString* error, TOpcionesJson opciones) {
  // The mark's three bytes are skipped here and added back in the error message: an error at
  // offset 4 of the remaining text is reported as position 7 of the original.
  const int inicio = JsonTieneBOM(texto) ? 3 : 0;
  const char* datos = texto.constData() + inicio;
  const size_t largo = size_t(texto.size() - inicio);
  // Zero or a negative bound counts as 1, so a flat object is still accepted.
  const int maximo = std::max(opciones.ProfundidadMaxima, 1);
  constexpr unsigned base = rapidjson::kParseFullPrecisionFlag;
  constexpr unsigned comentarios = rapidjson::kParseCommentsFlag;
  constexpr unsigned numeros = rapidjson::kParseNumbersAsStringsFlag;
  QString motivo;
  size_t posicion = 0;
  bool ok;
  if (opciones.PermitirComentarios && opciones.NumerosComoTexto)
    ok = Leer<base | comentarios | numeros>(datos, largo, maximo, doc, motivo, posicion);
  else if (opciones.PermitirComentarios)
    ok = Leer<base | comentarios>(datos, largo, maximo, doc, motivo, posicion);
  else if (opciones.NumerosComoTexto)
    ok = Leer<base | numeros>(datos, largo, maximo, doc, motivo, posicion);
  else
    ok = Leer<base>(datos, largo, maximo, doc, motivo, posicion);
  // error is written only on failure, so a caller's earlier text survives a successful parse.
  if (!ok && error)
    *error = QStringLiteral("JSON inválido en la posición %1: %2").arg(qulonglong(posicion) + inicio).arg(motivo);
  return ok;
}

// The pointer leads into obj itself: it is null when obj is not an object or lacks the key, and
// must not be used after obj changes or is destroyed.
const TJsonValor* JsonMiembro(const TJsonValor& obj, const char* clave) {
  if (!obj.IsObject()) return nullptr;
  auto it = obj.FindMember(clave);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

const TJsonValor* JsonMiembro(const TJsonValor& obj, const QString& clave) {
  const QByteArray c = clave.toUtf8();
  if (!obj.IsObject()) return nullptr;
  // StringRef does not copy, so the bytes in c have to outlive the search.
  TJsonValor nombre(rapidjson::StringRef(c.constData(), rapidjson::SizeType(c.size())));
  auto it = obj.FindMember(nombre);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool JsonEsNuloOFalta(const TJsonValor& obj, const QString& clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  return !v || v->IsNull();
}

namespace {
// Gives the shortest text that reads back as the same double, whatever the locale: 0.1 gives
// "0.1", not a long tail of digits.
QString TextoDeDouble(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The whole text must be a number: "12abc" fails because characters are left over, and "1e999"
// because it is out of range. from_chars takes no leading plus, hence the skip.
bool DoubleDeTexto(const QByteArray& b, double& valor) {
  if (b.isEmpty()) return false;
  const char* ini = b.constData();
  if (*ini == '+') ++ini;
  auto r = std::from_chars(ini, b.constData() + b.size(), valor);
  return r.ec == std::errc() && r.ptr == b.constData() + b.size();
}
}  // namespace

// Integers are tried before doubles so that large ones keep all their digits: 9007199254740993
// would be rounded as a double. Numbers parsed under NumerosComoTexto are stored as strings and
// come out as they were written. Objects and arrays become compact JSON.
QString JsonValorComoTexto(const TJsonValor& v) {
  if (v.IsString()) return QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
  if (v.IsBool()) return v.GetBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (v.IsInt64()) return QString::number(v.GetInt64());
  if (v.IsUint64()) return QString::number(v.GetUint64());
  if (v.IsNumber()) return TextoDeDouble(v.GetDouble());
  if (v.IsNull()) return QString();
  return QString::fromUtf8(JsonSerializar(v));
}

QByteArray JsonSerializar(const TJsonValor& v) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> escritor(buffer);
  v.Accept(escritor);
  return QByteArray(buffer.GetString(), int(buffer.GetSize()));
}

// Text that does not parse gives an empty array. rapidjson takes only whitespace (space, tab, line
// feed, carriage return) as Caracter.
QByteArray JsonConSangria(const QByteArray& Texto, char Caracter, unsigned Cantidad) {
  TJsonDocumento doc;
  if (!JsonParsear(Texto, doc)) return {};
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> escritor(buffer);
  escritor.SetIndent(Caracter, Cantidad);
  doc.Accept(escritor);
  return QByteArray(buffer.GetString(), int(buffer.GetSize()));
}

// The default replaces a missing or null member only; an empty string is returned as it is.
QString JsonTexto(const TJsonValor& obj, const QString& clave, const QString& defecto) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return defecto;
  return JsonValorComoTexto(*v);
}

// Booleans count as 1 or 0 and strings are trimmed and parsed; objects, arrays and unreadable
// strings give the default.
double JsonNumero(const TJsonValor& obj, const QString& clave, double defecto) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return defecto;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsBool()) return v->GetBool() ? 1 : 0;
  if (v->IsString()) {
    double d = 0;
    if (DoubleDeTexto(QByteArray(v->GetString(), int(v->GetStringLength())).trimmed(), d)) return d;
  }
  return defecto;
}

qint64 JsonEntero(const TJsonValor& obj, const QString& clave, qint64 defecto) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return defecto;
  if (v->IsInt64()) return v->GetInt64();
  // Fractions and integers above the signed range arrive here. The fraction is cut toward zero
  // (3.9 gives 3, -3.9 gives -3), and the bound lies just under 2^63, past which the conversion
  // would be undefined.
  if (v->IsNumber()) {
    const double d = v->GetDouble();
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) return qint64(d);
    return defecto;
  }
  if (v->IsString()) {
    bool ok = false;
    // Stricter than the numeric branch: the string "3.9" is not an integer and yields the default.
    const qint64 n = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return defecto;
}

// Any nonzero number is true. Strings ignore case and outer spaces, so " true " is true, while a
// word outside the two lists gives the default.
bool JsonBooleano(const TJsonValor& obj, const QString& clave, bool defecto) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return defecto;
  if (v->IsBool()) return v->GetBool();
  if (v->IsNumber()) return v->GetDouble() != 0;
  if (v->IsString()) {
    const QString s = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toUpper();
    if (s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1")) return true;
    if (s == QLatin1String("F") || s == QLatin1String("FALSE") || s == QLatin1String("0")) return false;
  }
  return defecto;
}

TEscritorJson& TEscritorJson::Clave(const QString& clave) {
  const QByteArray c = clave.toUtf8();
  m_escritor.Key(c.constData(), rapidjson::SizeType(c.size()), true);
  return *this;
}

TEscritorJson& TEscritorJson::Texto(const QString& valor) {
  const QByteArray c = valor.toUtf8();
  m_escritor.String(c.constData(), rapidjson::SizeType(c.size()), true);
  return *this;
}

TEscritorJson& TEscritorJson::Double(double valor) {
  // JSON has no infinity or NaN; null still fills the value's place after its key.
  if (!std::isfinite(valor)) {
    m_escritor.Null();
    return *this;
  }
  const QByteArray t = TextoDeDouble(valor).toLatin1();
  m_escritor.RawValue(t.constData(), size_t(t.size()), rapidjson::kNumberType);
  return *this;
}

// Writes the digits as given instead of passing them through a double, so "1.10" keeps its final
// zero. The parsed d serves only as a check: "1e400" does not fit a double and becomes null.
TEscritorJson& TEscritorJson::NumeroExacto(const QString& texto) {
  const QByteArray t = texto.trimmed().toLatin1();
  double d = 0;
  static const QByteArray permitidos("0123456789+-.eE");
  bool valido = DoubleDeTexto(t, d) && std::isfinite(d);
  for (char c : t) valido = valido && permitidos.contains(c);
  if (!valido) {
    m_escritor.Null();  // never an invalid document
    return *this;
  }
  m_escritor.RawValue(t.constData(), size_t(t.size()), rapidjson::kNumberType);
  return *this;
}

// The bytes are copied verbatim and unchecked, so json must already be one complete value. The
// type argument is not written out; it only serves the writer's own bookkeeping.
TEscritorJson& TEscritorJson::Crudo(const QByteArray& json) {
  m_escritor.RawValue(json.constData(), size_t(json.size()), rapidjson::kObjectType);
  return *this;
}

// Other sections and keys are kept, and a missing file starts as an empty object. A file that
// cannot be read or is not an object raises before anything is written, leaving it as it was.
void JsonFijarTextosEnSeccion(const QString& Archivo, const char* Seccion,
                              std::initializer_list<std::pair<const char*, QString>> Claves) {
  TJsonDocumento doc;
  QFile f(Archivo);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion("No se puede leer " + Archivo);
    QString error;
    if (!JsonParsear(f.readAll(), doc, &error) || !doc.IsObject())
      throw Excepcion("El archivo " + Archivo + " no es un objeto JSON: " + error);
    f.close();
  } else {
    doc.SetObject();
  }
  auto& a = doc.GetAllocator();
  // A section that is missing or holds something other than an object is replaced by an empty one,
  // so the member calls below always work on an object.
  if (!doc.HasMember(Seccion) || !doc[Seccion].IsObject()) {
    doc.RemoveMember(Seccion);
    doc.AddMember(rapidjson::Value(Seccion, a), rapidjson::Value(rapidjson::kObjectType), a);
  }
  // Taken only after the section is in place, because adding members to doc can move its storage
  // and leave the reference dangling.
  rapidjson::Value& seccion = doc[Seccion];
  for (const auto& [clave, valor] : Claves) {
    const QByteArray texto = valor.toUtf8();
    // Passing the allocator copies the text into the document, which outlives texto.
    rapidjson::Value v(texto.constData(), rapidjson::SizeType(texto.size()), a);
    if (seccion.HasMember(clave)) seccion[clave] = v;
    else seccion.AddMember(rapidjson::Value(clave, a), v, a);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> escritor(buffer);
  doc.Accept(escritor);
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
  // midway keeps the old content. commit also fails after a failed write, which is why its result
  // is the one tested.
  QSaveFile salida(Archivo);
  if (!salida.open(QIODevice::WriteOnly)) throw Excepcion("No se puede escribir " + Archivo);
  salida.write(buffer.GetString(), qint64(buffer.GetSize()));
  if (!salida.commit()) throw Excepcion("No se puede escribir " + Archivo);
}
