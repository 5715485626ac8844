/*
 * Turns request parameters into SQL conditions and open datasets into the JSON text of a reply.
 * Filtro checks each name against the columns read from the table's schema, so a route gets either
 * a finished condition or an exception. The DatasetAJSON variants differ only in the columns and
 * memos they ask of Escribir, which walks the rows and leaves each value to EscribirCampo. Nothing
 * is kept between calls except constants built once, but writing a dataset moves its cursor.
 */
#include "httpapi/uhttpdatos.h"

#include "data/globales.h"
#include "data/globales_lectores.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"

#include <QRegularExpression>
#include <charconv>

namespace {

// Name and value of a "name=value" line (the value may hold further '=').
void PartirParametro(const QString& Linea, QString& Nombre, QString& Valor) {
  // Only the first '=' splits: "snombre=a=b" gives "snombre" and "a=b". A line without '=' is all
  // name, with an empty value.
  const int igual = Linea.indexOf(QLatin1Char('='));
  Nombre = igual < 0 ? Linea : Linea.left(igual);
  Valor = igual < 0 ? QString() : Linea.mid(igual + 1);
}

QString Filtro(const QString& Tabla, const QStringList& Parametros, const QString& Union,
               const QStringList& Permitidas = {}) {
  if (Parametros.isEmpty()) return {};
  QStringList columnas;
  // Secret columns and those outside Permitidas are dropped before the search, so naming one fails
  // exactly as a column that does not exist does. An empty Permitidas sets no limit.
  for (const QString& c : ColumnasDeTablaHTTP(Tabla))
    if (!EsColumnaSecreta(c) && (Permitidas.isEmpty() || Permitidas.contains(c, Qt::CaseInsensitive))) columnas << c;
  QStringList condiciones;
  for (const QString& linea : Parametros) {
    QString nombre, valor;
    PartirParametro(linea, nombre, valor);
    int encontrada = -1;
    for (int k = 0; k < columnas.size() && encontrada < 0; ++k)
      if (columnas.at(k).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) encontrada = k;
    if (encontrada < 0)
      throw Excepcion(QStringLiteral("Columna desconocida en el filtro de ") + Tabla + QStringLiteral(": ") + nombre);
    // The name written is the schema's spelling, not the caller's text: "idfamilia=7" becomes
    // "idFamilia" = '7'.
    condiciones << QLatin1Char('"') + columnas.at(encontrada) + QStringLiteral("\" = ") + QuotedStr(valor);
  }
  return condiciones.join(Union);
}

QString Seis(double d) {
  char buf[64];
  // to_chars ignores the locale and writes no terminator, so the length comes from r.ptr: 12.5
  // gives "12.500000".
  const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

enum class TModoMemo { Incluir, Omitir };

// Writes one member for the column, or nothing for a kind the reply leaves out.
void EscribirCampo(TEscritorJson& j, TDataSet& d, int c, TModoMemo memo, bool enMemoria) {
  const TDefCampo& def = d.DefCampo(c);
  const QVariant v = d.Valor(c);
  // An expression or alias of a query's SELECT has no declared type: its value's kind decides.
  // An in-memory table keeps only the kinds of its columns, which decide there.
  const TTipoCampo tipo = !enMemoria && def.TipoDeclarado.trimmed().isEmpty() ? TTipoCampo::Desconocido : def.Tipo;
  switch (tipo) {
    case TTipoCampo::Texto:
      j.Clave(def.Nombre.toLower()).Texto(v.toString());
      return;
    case TTipoCampo::Memo:
      if (memo == TModoMemo::Omitir) return;
      j.Clave(def.Nombre.toLower()).Texto(v.toString());
      return;
    case TTipoCampo::Entero:
      // A null in a declared numeric column is written as zero, 0 here and "0.000000" for floating
      // point, so clients get no JSON null from it.
      j.Clave(def.Nombre.toLower()).Entero(v.isNull() ? 0 : v.toLongLong());
      return;
    case TTipoCampo::Flotante:
      j.Clave(def.Nombre.toLower()).Texto(Seis(v.isNull() ? 0.0 : TCampo(&d, c).AsFloat()));
      return;
    case TTipoCampo::Desconocido:
      break;
    default:
      // Neither the name nor a value has been written yet, so the object stays valid JSON without
      // this column.
      return;
  }
  // No declared type: the value's own kind.
  j.Clave(def.Nombre.toLower());
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      j.Entero(v.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      j.Texto(Seis(v.toDouble()));
      break;
    default:
      if (v.isNull()) j.Texto(QString());
      else j.Texto(v.toString());
  }
}

QString Escribir(TDataSet& d, const QList<int>& columnas, bool unico, TModoMemo memo) {
  // A single lookup without rows returns before the writer starts; a list without rows goes on and
  // gives an empty array.
  if (unico && d.IsEmpty()) return kRespuestaSinRegistro;
  TEscritorJson j;
  const bool enMemoria = dynamic_cast<TMemTable*>(&d) != nullptr;
  if (!unico) j.IniciarArreglo();
  for (d.First(); !d.Eof(); d.Next()) {
    j.IniciarObjeto();
    for (int c : columnas) EscribirCampo(j, d, c, memo, enMemoria);
    j.TerminarObjeto();
    if (unico) break;
  }
  if (!unico) j.TerminarArreglo();
  return QString::fromUtf8(j.Resultado());
}

QList<int> Todas(const TDataSet& d) {
  QList<int> r;
  for (int c = 0; c < d.FieldCount(); ++c) r << c;
  return r;
}

}  // namespace

QStringList ColumnasDeTablaHTTP(const QString& Tabla) {
  static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!identificador.match(Tabla).hasMatch()) throw Excepcion(QStringLiteral("Nombre de tabla inválido: ") + Tabla);
  TQuerySQL q;
  if (!CargarQueryDesdeFS(QStringLiteral("PRAGMA table_info(\"") + Tabla + QStringLiteral("\")"), q))
    throw Excepcion(QStringLiteral("Error al leer las columnas de ") + Tabla);
  QStringList r;
  const int nombre = q.IndiceCampo(QStringLiteral("name"));
  for (q.First(); !q.Eof(); q.Next()) r << q.Fields(nombre).AsString();
  return r;
}

QString FiltroDesdeParametros(const QString& Tabla, QStringList& Parametros) {
  // Going backwards keeps the remaining indexes valid after a removal. The caller's own list loses
  // its "fecha", so a route that needs the date must read it before this call, as Productos does.
  for (int i = Parametros.size() - 1; i >= 0; --i) {
    QString nombre, valor;
    PartirParametro(Parametros.at(i), nombre, valor);
    if (nombre == QLatin1String("fecha")) Parametros.removeAt(i);
  }
  return Filtro(Tabla, Parametros, QStringLiteral(" AND "));
}

QString FiltroODesdeParametros(const QString& Tabla, const QStringList& Parametros, const QStringList& Permitidas) {
  return Filtro(Tabla, Parametros, QStringLiteral(" OR "), Permitidas);
}

QString SinColumnasJSON(const QString& Json, const QStringList& Columnas) {
  rapidjson::Document d;
  const QByteArray utf8 = Json.toUtf8();
  d.Parse(utf8.constData(), size_t(utf8.size()));
  if (d.HasParseError()) return Json;
  auto quitar = [&](rapidjson::Value& o) {
    if (!o.IsObject()) return;
    // EraseMember returns the member that follows, so the iterator is advanced by hand only when
    // the member stays. Nested objects are not searched.
    for (auto it = o.MemberBegin(); it != o.MemberEnd();) {
      if (Columnas.contains(QString::fromUtf8(it->name.GetString()), Qt::CaseInsensitive)) it = o.EraseMember(it);
      else ++it;
    }
  };
  if (d.IsArray()) for (auto& o : d.GetArray()) quitar(o);
  else quitar(d);
  return QString::fromUtf8(JsonSerializar(d));
}

const QStringList& ColumnasDeCompraProductos() {
  static const QStringList c = {QStringLiteral("rcostou"), QStringLiteral("rmargenganancia"), QStringLiteral("idproveedor"),
                                QStringLiteral("scodproveedor"), QStringLiteral("rcantunidadesporbulto"),
                                QStringLiteral("rstockminimo")};
  return c;
}

QString DatasetAJSON(TDataSet& Datos, bool Unico) { return Escribir(Datos, Todas(Datos), Unico, TModoMemo::Incluir); }

QString DatasetAJSONSinMemo(TDataSet& Datos, bool Unico) {
  return Escribir(Datos, Todas(Datos), Unico, TModoMemo::Omitir);
}

QString DatasetAJSONColumnas(TDataSet& Datos, const QStringList& Columnas, bool Unico) {
  QList<int> indices;
  for (const QString& c : Columnas) {
    // Columns the dataset lacks are skipped, and the members follow the order of Columnas, not the
    // table's.
    const int i = Datos.IndiceCampo(c);
    if (i >= 0) indices << i;
  }
  return Escribir(Datos, indices, Unico, TModoMemo::Incluir);
}

QString DireccionImagenProxy(const QString& DireccionLocal, const QString& Url) {
  return QStringLiteral("http://") + DireccionLocal + QStringLiteral(":8000/imagenes?url=") + Url;
}

QString ColumnaImagenSQL(const QString& Expresion, const QString& Alias, const QString& DireccionLocal) {
  // One arg call replaces the three values together, so a '%' sequence inside one of them is not
  // taken for the next place marker. A null or empty picture stays as it is instead of becoming a
  // bare proxy prefix.
  return QStringLiteral("CASE WHEN COALESCE(%1, '') <> '' THEN %2 || %1 ELSE %1 END AS \"%3\"")
      .arg(Expresion, QuotedStr(DireccionImagenProxy(DireccionLocal, {})), Alias);
}

void AbrirConsultaHTTP(const QString& Sql, TQuerySQL& Consulta) {
  if (!CargarQueryDesdeFS(Sql, Consulta)) throw Excepcion(QStringLiteral("Error al abrir la consulta de datos"));
}
