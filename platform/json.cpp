#include "platform/json.h"

#include <rapidjson/error/en.h>
#include <charconv>
#include <cmath>

namespace {
constexpr char kBOM[] = "\xEF\xBB\xBF";
}

bool JsonTieneBOM(const QByteArray& texto) { return texto.startsWith(kBOM); }

bool JsonParsear(const QByteArray& texto, TJsonDocumento& doc, QString* error, TOpcionesJson opciones) {
  const int inicio = JsonTieneBOM(texto) ? 3 : 0;
  const char* datos = texto.constData() + inicio;
  const size_t largo = size_t(texto.size() - inicio);
  constexpr unsigned base = rapidjson::kParseFullPrecisionFlag;
  if (opciones.PermitirComentarios && opciones.NumerosComoTexto)
    doc.Parse<base | rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag>(datos, largo);
  else if (opciones.PermitirComentarios)
    doc.Parse<base | rapidjson::kParseCommentsFlag>(datos, largo);
  else if (opciones.NumerosComoTexto)
    doc.Parse<base | rapidjson::kParseNumbersAsStringsFlag>(datos, largo);
  else
    doc.Parse<base>(datos, largo);
  if (doc.HasParseError()) {
    if (error)
      *error = QStringLiteral("JSON inválido en la posición %1: %2")
                   .arg(qulonglong(doc.GetErrorOffset()) + inicio)
                   .arg(QString::fromUtf8(rapidjson::GetParseError_En(doc.GetParseError())));
    return false;
  }
  return true;
}

const TJsonValor* JsonMiembro(const TJsonValor& obj, const char* clave) {
  if (!obj.IsObject()) return nullptr;
  auto it = obj.FindMember(clave);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

const TJsonValor* JsonMiembro(const TJsonValor& obj, const QString& clave) {
  const QByteArray c = clave.toUtf8();
  if (!obj.IsObject()) return nullptr;
  TJsonValor nombre(rapidjson::StringRef(c.constData(), rapidjson::SizeType(c.size())));
  auto it = obj.FindMember(nombre);
  return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool JsonEsNuloOFalta(const TJsonValor& obj, const QString& clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  return !v || v->IsNull();
}

namespace {
QString TextoDeDouble(double d) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

bool DoubleDeTexto(const QByteArray& b, double& valor) {
  if (b.isEmpty()) return false;
  const char* ini = b.constData();
  if (*ini == '+') ++ini;
  auto r = std::from_chars(ini, b.constData() + b.size(), valor);
  return r.ec == std::errc() && r.ptr == b.constData() + b.size();
}
}  // namespace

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

QString JsonTexto(const TJsonValor& obj, const QString& clave, const QString& defecto) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) return defecto;
  return JsonValorComoTexto(*v);
}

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
  if (v->IsNumber()) {
    const double d = v->GetDouble();
    if (std::isfinite(d) && std::fabs(d) < 9.2e18) return qint64(d);
    return defecto;
  }
  if (v->IsString()) {
    bool ok = false;
    const qint64 n = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return defecto;
}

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
  if (!std::isfinite(valor)) {
    m_escritor.Null();
    return *this;
  }
  const QByteArray t = TextoDeDouble(valor).toLatin1();
  m_escritor.RawValue(t.constData(), size_t(t.size()), rapidjson::kNumberType);
  return *this;
}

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

TEscritorJson& TEscritorJson::Crudo(const QByteArray& json) {
  m_escritor.RawValue(json.constData(), size_t(json.size()), rapidjson::kObjectType);
  return *this;
}
