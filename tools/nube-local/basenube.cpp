/*
 * Keeps tables in one SQLite file and answers JSON filters against them. The columns of a table
 * come from its stored model document, parsed into a TRecursoNube that then drives table creation,
 * filter translation and row output. A read goes through TraducirFiltro, which yields SQL text and
 * a list of values in the order of its question marks, and then SeleccionarJson; a write goes
 * through FilaDesdeJson and then Guardar. The methods that lock share one recursive mutex, because
 * they call one another while holding it. Faults in a request are thrown as TErrorNube, faults of
 * the database as Excepcion.
 */
#include "tools/nube-local/basenube.h"

#include "platform/excepcion.h"
#include "tools/nube-local/modelo.h"

#include <QDateTime>
#include <QFileInfo>
#include <charconv>
#include <rapidjson/writer.h>
#include <sqlite3.h>

namespace {

// SQL takes no bound parameter for a table or column name, so names are quoted and inner quotes
// doubled: a"b becomes "a""b".
QString Ident(const QString& nombre) {
  QString n = nombre;
  n.replace('"', QLatin1String("\"\""));
  return '"' + n + '"';
}

// The one shape of error for a filter that cannot be translated: status 400 with a fixed code.
TErrorNube Malformado(const QString& mensaje) { return TErrorNube{400, mensaje, QStringLiteral("FILTRO_INVALIDO")}; }

// Owns one prepared statement for the life of the object, so it is finalized on every way out,
// exceptions included. It must keep a single owner, since a copy would finalize the same handle
// again.
class TSentencia {
public:
  TSentencia(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray texto = sql.toUtf8();
    // With no tail pointer, only the first statement of the text is compiled, so a text holding
    // several has to go through ExecuteDirect. When compiling fails SQLite leaves the handle null,
    // so the throw leaks nothing.
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &m_st, nullptr) != SQLITE_OK)
      throw Excepcion(QString::fromUtf8(sqlite3_errmsg(db)));
  }
  ~TSentencia() { sqlite3_finalize(m_st); }
  // SQLite counts parameters from 1. The values must come in the order of the question marks; a
  // parameter left without one reads as NULL.
  void Ligar(const std::vector<QVariant>& valores) {
    int i = 1;
    for (const QVariant& v : valores) {
      if (!v.isValid() || v.isNull()) sqlite3_bind_null(m_st, i);
      else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) sqlite3_bind_int64(m_st, i, v.toLongLong());
      else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(m_st, i, v.toDouble());
      else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because t is destroyed at the
        // end of this block, before the statement is stepped.
        sqlite3_bind_text(m_st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      }
      ++i;
    }
  }
  // True means a row is ready to read, false that the statement has finished; any other result,
  // such as a broken constraint, is thrown.
  bool Paso() {
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw Excepcion(QString::fromUtf8(sqlite3_errmsg(m_db)));
  }
  sqlite3_stmt* st() const { return m_st; }

private:
  sqlite3* m_db;
  sqlite3_stmt* m_st = nullptr;
};

// Follows the type of the stored value, not the class declared for the column, because SQLite lets
// each row hold its own type. What is not null or a number is read as UTF-8 text.
QVariant ValorColumna(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i)));
  }
}

// A filter value for a column, typed by the column. A time bound sent in apostrophes
// ("'2024-01-01T00:00:00.000Z'") is compared without them.
QVariant ValorFiltro(const TJsonValor& v, const TColumnaNube& c) {
  if (v.IsNull()) return QVariant();
  // Booleans become the texts "T" and "F", both in filters and in saved rows, since FilaDesdeJson
  // uses the same two.
  if (v.IsBool()) return QVariant(QString::fromLatin1(v.GetBool() ? "T" : "F"));
  if (v.IsString()) {
    QString s = QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
    // The length test keeps a lone apostrophe from counting as both the opening and the closing
    // one.
    if (s.size() >= 2 && s.startsWith('\'') && s.endsWith('\'')) s = s.mid(1, s.size() - 2);
    // Text that reads as a number is bound as one for a numeric column: "12" becomes 12. Text that
    // does not, such as "abc", falls through and is bound as text instead of being refused.
    if (c.Clase == 'i') {
      bool ok = false;
      const qint64 n = s.toLongLong(&ok);
      if (ok) return QVariant(n);
    } else if (c.Clase == 'r') {
      bool ok = false;
      const double d = s.toDouble(&ok);
      if (ok) return QVariant(d);
    }
    return QVariant(s);
  }
  if (v.IsNumber()) {
    // A number sent for a text column is turned into its text, so it is compared and stored the
    // way the column's other values are.
    if (c.Clase == 't') return QVariant(JsonValorComoTexto(v));
    if (v.IsInt64()) return QVariant(qint64(v.GetInt64()));
    if (c.Clase == 'i' && v.IsUint64()) return QVariant(qint64(v.GetUint64()));
    return QVariant(v.GetDouble());
  }
  // Objects and arrays end up here, for instance a list nested inside the list of "inq".
  throw Malformado(QStringLiteral("Valor no válido para %1").arg(c.Nombre));
}

QString Clave(const TJsonValor& v) { return QString::fromUtf8(v.GetString(), int(v.GetStringLength())); }

// Declared ahead because conditions and lists call each other to follow nested "and" and "or".
void TraducirCondicion(const TJsonValor& w, const TRecursoNube& r, QString& sql, std::vector<QVariant>& valores);

void TraducirLista(const TJsonValor& lista, const char* union_, const TRecursoNube& r, QString& sql,
                   std::vector<QVariant>& valores) {
  // An empty list is refused because joining no parts would leave "()", which is not a valid SQL
  // condition.
  if (!lista.IsArray() || lista.Empty()) throw Malformado(QStringLiteral("\"%1\" requiere una lista").arg(union_));
  QStringList partes;
  for (const TJsonValor& e : lista.GetArray()) {
    QString p;
    // Each element appends its values while its text is built, so the values stay in the order in
    // which the question marks will appear.
    TraducirCondicion(e, r, p, valores);
    partes << p;
  }
  // Two elements on a and b joined by "or" give (("a" = ?)) OR (("b" = ?)). There are no
  // parentheses around the whole; TraducirCondicion adds them when it joins its parts.
  sql = '(' + partes.join(QStringLiteral(") %1 (").arg(QString::fromLatin1(union_).toUpper())) + ')';
}

// Translates one operator applied to one column. The operator's text is only looked up, and what
// enters the SQL is a literal from this function, the quoted column name and question marks.
void TraducirOperador(const QString& op, const TJsonValor& v, const TColumnaNube& c, QString& sql,
                      std::vector<QVariant>& valores) {
  const QString col = Ident(c.Nombre);
  static const std::map<QString, QString> comparaciones = {
      {"gt", ">"}, {"gte", ">="}, {"lt", "<"}, {"lte", "<="}, {"like", "LIKE"}, {"nlike", "NOT LIKE"}};
  if (op == "eq" || op == "neq") {
    // In SQL a comparison with NULL is never true, so null needs IS NULL or IS NOT NULL and binds
    // no value.
    if (v.IsNull()) {
      sql = col + (op == "eq" ? " IS NULL" : " IS NOT NULL");
      return;
    }
    sql = col + (op == "eq" ? " = ?" : " <> ?");
    valores.push_back(ValorFiltro(v, c));
  } else if (auto it = comparaciones.find(op); it != comparaciones.end()) {
    if (v.IsNull() || v.IsObject() || v.IsArray()) throw Malformado(QStringLiteral("\"%1\" requiere un valor").arg(op));
    sql = col + ' ' + it->second + " ?";
    valores.push_back(ValorFiltro(v, c));
  } else if (op == "inq" || op == "nin") {
    if (!v.IsArray()) throw Malformado(QStringLiteral("\"%1\" requiere una lista").arg(op));
    // Constants replace an empty list: nothing is in it, so "inq" matches no row and "nin" matches
    // every row, those with NULL included.
    if (v.Empty()) {
      sql = op == "inq" ? QStringLiteral("0") : QStringLiteral("1");
      return;
    }
    QStringList marcas;
    for (const TJsonValor& e : v.GetArray()) {
      marcas << QStringLiteral("?");
      valores.push_back(ValorFiltro(e, c));
    }
    sql = col + (op == "inq" ? " IN (" : " NOT IN (") + marcas.join(',') + ')';
  } else if (op == "between") {
    if (!v.IsArray() || v.Size() != 2) throw Malformado(QStringLiteral("\"between\" requiere dos valores"));
    // SQL's BETWEEN includes both bounds, so the list [1, 5] also matches 1 and 5.
    sql = col + " BETWEEN ? AND ?";
    valores.push_back(ValorFiltro(v[0], c));
    valores.push_back(ValorFiltro(v[1], c));
  } else {
    throw Malformado(QStringLiteral("Operador desconocido: %1").arg(op));
  }
}

// Turns an object into conditions that must all hold. Names are compared in lower case, so "AND"
// and "and" are the same.
void TraducirCondicion(const TJsonValor& w, const TRecursoNube& r, QString& sql, std::vector<QVariant>& valores) {
  if (!w.IsObject()) throw Malformado(QStringLiteral("La condición debe ser un objeto"));
  QStringList partes;
  for (auto m = w.MemberBegin(); m != w.MemberEnd(); ++m) {
    const QString clave = Clave(m->name).toLower();
    QString p;
    if (clave == "and" || clave == "or") {
      TraducirLista(m->value, clave == "and" ? "and" : "or", r, p, valores);
    } else {
      const TColumnaNube* c = r.Columna(clave);
      if (!c) {
        // A property the table's model lacks restricts nothing, as on the service (the point of
        // sale scopes every movement table by its deposit, and Cajas has none).
        partes << QStringLiteral("1");
        continue;
      }
      if (m->value.IsObject()) {
        // One column object carries exactly one operator. A range such as gte 1 and lt 5 has to
        // come as two conditions inside "and", or as "between" when both ends count.
        if (m->value.MemberCount() != 1) throw Malformado(QStringLiteral("Condición no válida para %1").arg(c->Nombre));
        auto op = m->value.MemberBegin();
        TraducirOperador(Clave(op->name).toLower(), op->value, *c, p, valores);
      } else if (m->value.IsNull()) {
        p = Ident(c->Nombre) + " IS NULL";
      } else if (m->value.IsArray()) {
        throw Malformado(QStringLiteral("Condición no válida para %1").arg(c->Nombre));
      } else {
        p = Ident(c->Nombre) + " = ?";
        valores.push_back(ValorFiltro(m->value, *c));
      }
    }
    partes << p;
  }
  // {"a": 1, "b": null} gives ("a" = ?) AND ("b" IS NULL). The parentheses keep an inner OR from
  // mixing with the AND around it. An empty object becomes 1, which restricts nothing.
  sql = partes.isEmpty() ? QStringLiteral("1") : '(' + partes.join(") AND (") + ')';
}

// Accepts 10 as well as "10". A negative number, a fraction, null or other text is refused, so
// what reaches the LIMIT clause is an integer of zero or more.
qint64 EnteroFiltro(const TJsonValor& v, const char* nombre) {
  if (v.IsInt64() && v.GetInt64() >= 0) return v.GetInt64();
  if (v.IsString()) {
    bool ok = false;
    const qint64 n = Clave(v).toLongLong(&ok);
    if (ok && n >= 0) return n;
  }
  throw Malformado(QStringLiteral("\"%1\" debe ser un entero no negativo").arg(nombre));
}

}  // namespace

// The pointer leads into Columnas and is good only as long as that vector is neither changed nor
// destroyed.
const TColumnaNube* TRecursoNube::Columna(const QString& nombre) const {
  for (const TColumnaNube& c : Columnas)
    if (c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Turns a model document into the column list, in the document's order. A document without a
// "properties" object throws, so no table is made from half a model.
TRecursoNube RecursoDesdeDocumento(const QString& idtabla, const QByteArray& documento) {
  TJsonDocumento doc;
  if (!JsonParsear(documento, doc) || !doc.IsObject()) throw Excepcion(QStringLiteral("Modelo ilegible: ") + idtabla);
  const TJsonValor* props = JsonMiembro(doc, "properties");
  if (!props || !props->IsObject()) throw Excepcion(QStringLiteral("Modelo sin propiedades: ") + idtabla);
  TRecursoNube r;
  r.IdTabla = idtabla;
  for (auto m = props->MemberBegin(); m != props->MemberEnd(); ++m) {
    TColumnaNube c;
    // The property's name in lower case is the starting value; a columnName in the "postgresql"
    // part, when not empty, replaces it below.
    c.Nombre = Clave(m->name).toLower();
    QString tipo = QStringLiteral("character varying");
    if (const TJsonValor* pg = JsonMiembro(m->value, "postgresql"); pg && pg->IsObject()) {
      tipo = JsonTexto(*pg, QStringLiteral("dataType"), tipo);
      const QString nombre = JsonTexto(*pg, QStringLiteral("columnName"));
      if (!nombre.isEmpty()) c.Nombre = nombre.toLower();
    }
    // Three classes are enough for binding and for the SQLite column type: 'i' integers, 'r'
    // reals, 't' everything else, dates and unknown types included.
    if (tipo == "integer" || tipo == "bigint" || tipo == "smallint") c.Clase = 'i';
    else if (tipo == "double precision" || tipo == "real" || tipo == "numeric") c.Clase = 'r';
    else c.Clase = 't';
    // An "id" of 1 or more marks the key. Only one key column is kept, so if several properties
    // are marked the last one stands.
    if (JsonEntero(m->value, QStringLiteral("id"), 0) >= 1) r.Clave = c.Nombre;
    r.Columnas.push_back(c);
  }
  if (r.Clave.isEmpty()) r.Clave = ColumnaClave(idtabla);
  return r;
}

// Gives stamps that strictly increase within the process. Two calls in the same millisecond, say
// 1000, yield 1000 and 1001, and a clock set back does not bring an older stamp. The fixed-width
// UTC text sorts in time order, so stamps can be compared as text.
QString NuevoSelloNube() {
  static std::mutex cerrojo;
  static qint64 ultimo = 0;
  std::lock_guard<std::mutex> g(cerrojo);
  qint64 ahora = QDateTime::currentMSecsSinceEpoch();
  if (ahora <= ultimo) ahora = ultimo + 1;
  ultimo = ahora;
  return QDateTime::fromMSecsSinceEpoch(ahora, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + 'Z';
}

TBaseNube::TBaseNube(const QString& archivo) {
  // Must be asked before Open, which creates the file when it is missing.
  m_nueva = !QFileInfo::exists(archivo);
  m_conexion.DatabaseName = archivo;
  m_conexion.OpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  m_conexion.Open();
  m_conexion.ExecuteDirect(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
  m_conexion.ExecuteDirect(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS _documentos (idtabla TEXT PRIMARY KEY, documento TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS _vinculos (idpv INTEGER PRIMARY KEY, hardid TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS _usuarios (usuario TEXT NOT NULL, realm TEXT NOT NULL, verificado TEXT NOT NULL,"
      " userid INTEGER NOT NULL, PRIMARY KEY (usuario, realm));"));
  // A new file holds no documents yet; its resources are loaded by CrearEsquema once they are
  // stored.
  if (!m_nueva) CargarRecursos();
}

// Creates the table of a resource, or leaves one that is already there as it is. New columns for
// an existing table are the work of CambiarDocumento.
void TBaseNube::CrearTabla(const TRecursoNube& r) {
  QStringList cols;
  for (const TColumnaNube& c : r.Columnas)
    cols << Ident(c.Nombre) + (c.Clase == 'i' ? " INTEGER" : c.Clase == 'r' ? " REAL" : " TEXT") +
                (c.Nombre == r.Clave ? " PRIMARY KEY" : "");
  m_conexion.ExecuteDirect("CREATE TABLE IF NOT EXISTS " + Ident(r.IdTabla) + " (" + cols.join(", ") + ")");
  // The index exists only for tables that have the stamp column, and serves filters and orderings
  // by insertedon.
  if (r.Columna("insertedon"))
    m_conexion.ExecuteDirect("CREATE INDEX IF NOT EXISTS " + Ident("ix_" + r.IdTabla + "_insertedon") + " ON " +
                             Ident(r.IdTabla) + " (insertedon)");
}

// Stores each document next to the table made from it, then rebuilds the resource map once at the
// end. The lock is taken again inside Ejecutar and CargarRecursos, which is why it is recursive.
void TBaseNube::CrearEsquema(const std::vector<std::pair<QString, QByteArray>>& documentos) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  for (const auto& [tabla, doc] : documentos) {
    Ejecutar(QStringLiteral("INSERT OR REPLACE INTO _documentos (idtabla, documento) VALUES (?, ?)"),
             {tabla, QString::fromUtf8(doc)});
    CrearTabla(RecursoDesdeDocumento(tabla, doc));
  }
  CargarRecursos();
}

void TBaseNube::CambiarDocumento(const QString& idtabla, const QByteArray& documento) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  // Parsed before anything is written, so an unreadable document throws with the table and the
  // stored text unchanged.
  const TRecursoNube nuevo = RecursoDesdeDocumento(idtabla, documento);
  // Points into the resource map, which CargarRecursos clears, so it must not be used after the
  // reload at the end.
  const TRecursoNube* viejo = Recurso(idtabla);
  // Columns are only added, and existing rows hold NULL in them. A column that the new document no
  // longer names stays in the table with its data but is no longer selected.
  for (const TColumnaNube& c : nuevo.Columnas)
    if (viejo && !viejo->Columna(c.Nombre))
      m_conexion.ExecuteDirect("ALTER TABLE " + Ident(idtabla) + " ADD COLUMN " + Ident(c.Nombre) +
                               (c.Clase == 'i' ? " INTEGER" : c.Clase == 'r' ? " REAL" : " TEXT"));
  Ejecutar(QStringLiteral("INSERT OR REPLACE INTO _documentos (idtabla, documento) VALUES (?, ?)"),
           {idtabla, QString::fromUtf8(documento)});
  CargarRecursos();
}

// The name is matched without regard to ASCII case; an unknown table gives an empty array.
QByteArray TBaseNube::Documento(const QString& idtabla) {
  const auto filas = Consultar(QStringLiteral("SELECT documento FROM _documentos WHERE idtabla = ? COLLATE NOCASE"), {idtabla});
  return filas.empty() ? QByteArray() : filas[0][0].toString().toUtf8();
}

// Rebuilds the map from the stored documents. Clearing it ends every pointer that Recurso has
// handed out, so none may be kept across a schema change.
void TBaseNube::CargarRecursos() {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  m_recursos.clear();
  for (const auto& f : Consultar(QStringLiteral("SELECT idtabla, documento FROM _documentos"))) {
    TRecursoNube r = RecursoDesdeDocumento(f[0].toString(), f[1].toString().toUtf8());
    m_recursos[r.IdTabla.toLower()] = r;
  }
}

// Keys are stored in lower case, so the lookup ignores case. Null means the table is not known.
const TRecursoNube* TBaseNube::Recurso(const QString& nombre) const {
  auto it = m_recursos.find(nombre.toLower());
  return it == m_recursos.end() ? nullptr : &it->second;
}

// Takes the filter member by member and refuses a name it does not know, so a misspelt "where"
// cannot pass as a filter without conditions.
TConsultaNube TBaseNube::TraducirFiltro(const TJsonValor& filtro, const TRecursoNube& r) const {
  if (!filtro.IsObject()) throw Malformado(QStringLiteral("El filtro debe ser un objeto JSON"));
  TConsultaNube c;
  for (auto m = filtro.MemberBegin(); m != filtro.MemberEnd(); ++m) {
    const QString clave = Clave(m->name).toLower();
    if (clave == "where") {
      TraducirCondicion(m->value, r, c.Donde, c.Valores);
    } else if (clave == "limit") {
      c.Limite = EnteroFiltro(m->value, "limit");
    } else if (clave == "skip" || clave == "offset") {
      c.Salto = EnteroFiltro(m->value, "skip");
    } else if (clave == "order") {
      QStringList textos;
      // The order comes as one text with commas or as a list of texts. "insertedon desc, id"
      // becomes "insertedon" DESC, "id" ASC.
      if (m->value.IsString()) textos = Clave(m->value).split(',');
      else if (m->value.IsArray()) {
        for (const TJsonValor& e : m->value.GetArray()) {
          if (!e.IsString()) throw Malformado(QStringLiteral("\"order\" no válido"));
          textos << Clave(e);
        }
      } else throw Malformado(QStringLiteral("\"order\" no válido"));
      QStringList partes;
      for (const QString& t : textos) {
        const QStringList p = t.simplified().split(' ');
        const TColumnaNube* col = r.Columna(p.value(0));
        const QString sentido = p.value(1, QStringLiteral("ASC")).toUpper();
        // The column has to exist and the direction must be one of two words, because this text is
        // placed in the SQL and cannot be bound.
        if (!col || p.size() > 2 || (sentido != "ASC" && sentido != "DESC"))
          throw Malformado(QStringLiteral("\"order\" no válido: %1").arg(t));
        partes << Ident(col->Nombre) + ' ' + sentido;
      }
      c.Orden = partes.join(", ");
    } else if (clave == "fields" || clave == "include") {
      // accepted and ignored: every row carries every column
    } else {
      throw Malformado(QStringLiteral("Miembro desconocido en el filtro: %1").arg(Clave(m->name)));
    }
  }
  return c;
}

QByteArray TBaseNube::SeleccionarJson(const TRecursoNube& r, const TConsultaNube& c) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  QStringList cols;
  // Columns are named one by one instead of with an asterisk, so that position i of the result
  // matches position i of r.Columnas, from which the JSON keys are taken below.
  for (const TColumnaNube& col : r.Columnas) cols << Ident(col.Nombre);
  QString sql = "SELECT " + cols.join(',') + " FROM " + Ident(r.IdTabla);
  if (!c.Donde.isEmpty()) sql += " WHERE " + c.Donde;
  // rowid last, so equal stamps still page in one stable order.
  sql += " ORDER BY " + (c.Orden.isEmpty() ? QString() : c.Orden + ", ") + "rowid";
  // SQLite accepts OFFSET only after a LIMIT, and -1 there means no limit: a skip of 20 alone
  // becomes LIMIT -1 OFFSET 20.
  if (c.Limite >= 0 || c.Salto > 0) sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(c.Limite >= 0 ? c.Limite : -1).arg(c.Salto);
  TSentencia st(m_conexion.Handle(), sql);
  st.Ligar(c.Valores);
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartArray();
  std::vector<std::string> nombres;
  for (const TColumnaNube& col : r.Columnas) nombres.push_back(col.Nombre.toStdString());
  while (st.Paso()) {
    w.StartObject();
    for (int i = 0; i < int(nombres.size()); ++i) {
      w.Key(nombres[size_t(i)].c_str(), rapidjson::SizeType(nombres[size_t(i)].size()));
      // The JSON type follows the value stored in the row, so a text kept in a numeric column goes
      // out as a string.
      switch (sqlite3_column_type(st.st(), i)) {
        case SQLITE_NULL: w.Null(); break;
        case SQLITE_INTEGER: w.Int64(sqlite3_column_int64(st.st(), i)); break;
        case SQLITE_FLOAT: w.Double(sqlite3_column_double(st.st(), i)); break;
        default:
          w.String(reinterpret_cast<const char*>(sqlite3_column_text(st.st(), i)),
                   rapidjson::SizeType(sqlite3_column_bytes(st.st(), i)));
      }
    }
    w.EndObject();
  }
  w.EndArray();
  return QByteArray(sb.GetString(), int(sb.GetSize()));
}

// Reads one row through SeleccionarJson, so it has the same form as a row in a list.
QByteArray TBaseNube::FilaJson(const TRecursoNube& r, const QString& clave) {
  TConsultaNube c;
  c.Donde = Ident(r.Clave) + " = ?";
  const TColumnaNube* col = r.Columna(r.Clave);
  if (col && col->Clase == 'i') c.Valores.push_back(QVariant(clave.toLongLong()));
  else c.Valores.push_back(QVariant(clave));
  const QByteArray filas = SeleccionarJson(r, c);
  // The writer adds no spaces, so no match is exactly these two characters.
  if (filas == "[]") return {};
  // The condition is on the primary key, so the array holds one object at most and dropping its
  // brackets leaves that object alone.
  return filas.mid(1, filas.size() - 2);
}

// Pairs the members of a JSON object with the table's columns; members without a column are
// skipped.
TFilaNube TBaseNube::FilaDesdeJson(const TRecursoNube& r, const TJsonValor& obj) const {
  if (!obj.IsObject()) throw TErrorNube{400, QStringLiteral("El cuerpo debe ser un objeto JSON"), QStringLiteral("CUERPO_INVALIDO")};
  TFilaNube fila;
  for (auto m = obj.MemberBegin(); m != obj.MemberEnd(); ++m) {
    const TColumnaNube* c = r.Columna(Clave(m->name));
    if (!c) continue;
    bool repetida = false;
    // The first mention of a column wins. Names are compared after the lookup, so two spellings
    // that differ only in case count as the same column.
    for (const auto& [n, v] : fila) repetida = repetida || n == c->Nombre;
    if (repetida) continue;
    const TJsonValor& v = m->value;
    QVariant x;
    if (v.IsNull()) x = QVariant();
    else if (v.IsBool()) x = QVariant(QString::fromLatin1(v.GetBool() ? "T" : "F"));
    else if (v.IsObject() || v.IsArray())
      throw TErrorNube{400, QStringLiteral("Valor no válido para %1").arg(c->Nombre), QStringLiteral("VALOR_INVALIDO")};
    else x = ValorFiltro(v, *c);
    fila.emplace_back(c->Nombre, x);
  }
  return fila;
}

// The row is taken by value because the stamps are written into it before saving.
QString TBaseNube::Guardar(const TRecursoNube& r, TFilaNube fila, const QString& sello) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  QVariant clave;
  // Without a key the row could be neither found nor replaced, so a missing, null or empty one is
  // refused before anything is written.
  for (const auto& [n, v] : fila)
    if (n == r.Clave) clave = v;
  if (!clave.isValid() || clave.isNull() || clave.toString().isEmpty())
    throw TErrorNube{400, QStringLiteral("Falta la clave %1").arg(r.Clave), QStringLiteral("CLAVE_FALTANTE")};
  QString insertado = sello;
  // A row that already exists keeps its first insertion stamp; a new one gets the stamp of this
  // call. The value sent in the row itself is overwritten either way.
  if (r.Columna("insertedon")) {
    const auto previo = Consultar("SELECT insertedon FROM " + Ident(r.IdTabla) + " WHERE " + Ident(r.Clave) + " = ?", {clave});
    if (!previo.empty() && !previo[0][0].toString().isEmpty()) insertado = previo[0][0].toString();
  }
  // Overwrites the column if the row has it and appends it otherwise, so no column is listed twice
  // in the INSERT.
  auto poner = [&fila](const QString& n, const QVariant& v) {
    for (auto& [c, x] : fila)
      if (c == n) {
        x = v;
        return;
      }
    fila.emplace_back(n, v);
  };
  if (r.Columna("insertedon")) poner(QStringLiteral("insertedon"), insertado);
  if (r.Columna("updatedon")) poner(QStringLiteral("updatedon"), sello);
  QStringList cols, marcas;
  std::vector<QVariant> valores;
  for (const auto& [n, v] : fila) {
    cols << Ident(n);
    marcas << QStringLiteral("?");
    valores.push_back(v);
  }
  // REPLACE removes the old row and inserts a new one, so a column that the row does not carry
  // ends up NULL instead of keeping its former value.
  Ejecutar("INSERT OR REPLACE INTO " + Ident(r.IdTabla) + " (" + cols.join(',') + ") VALUES (" + marcas.join(',') + ')', valores);
  return clave.toString();
}

// Moves the data stamp and the updatedon of the table's own row in Modelos together. If no row has
// that name, nothing changes and no error is raised.
void TBaseNube::AvanzarSelloDatos(const QString& idtabla, const QString& sello) {
  Ejecutar(QStringLiteral("UPDATE \"Modelos\" SET ultimamodificaciondml = ?, updatedon = ? WHERE idtabla = ? COLLATE NOCASE"),
           {sello, sello, idtabla});
}

// An unknown table and a stamp that is still NULL both come back as an empty text.
QString TBaseNube::SelloDatos(const QString& idtabla) {
  const auto f = Consultar(QStringLiteral("SELECT ultimamodificaciondml FROM \"Modelos\" WHERE idtabla = ? COLLATE NOCASE"), {idtabla});
  return f.empty() ? QString() : f[0][0].toString();
}

void TBaseNube::Ejecutar(const QString& sql, const std::vector<QVariant>& valores) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  TSentencia st(m_conexion.Handle(), sql);
  st.Ligar(valores);
  // Steps until SQLite reports the end; rows, if the statement gives some, are thrown away.
  while (st.Paso()) {
  }
}

std::vector<std::vector<QVariant>> TBaseNube::Consultar(const QString& sql, const std::vector<QVariant>& valores) {
  std::lock_guard<std::recursive_mutex> g(Cerrojo);
  TSentencia st(m_conexion.Handle(), sql);
  st.Ligar(valores);
  std::vector<std::vector<QVariant>> filas;
  // The column count is known from the compiled statement, before the first step.
  const int n = sqlite3_column_count(st.st());
  // All rows are copied out before returning, so the result does not depend on the statement,
  // which is finalized here, or on the lock.
  while (st.Paso()) {
    std::vector<QVariant> f;
    for (int i = 0; i < n; ++i) f.push_back(ValorColumna(st.st(), i));
    filas.push_back(std::move(f));
  }
  return filas;
}

// The transaction belongs to the shared connection, so whatever runs on it before Confirmar is
// part of it. SQLite does not nest BEGIN: a second Comenzar before the commit fails.
void TBaseNube::Comenzar() { m_conexion.ExecuteDirect(QStringLiteral("BEGIN")); }
void TBaseNube::Confirmar() { m_conexion.ExecuteDirect(QStringLiteral("COMMIT")); }
