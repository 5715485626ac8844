// Table structures read from SQLite, column lists and the cloud model's types.
#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_estructuras.h"
#include "data/utabla.h"
#include "platform/memtable.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

// The statement that lists a table's columns. The name is a quoted literal, so a name that
// comes from the cloud or a file can never change what the statement does.
QString SqlColumnas(const QString& tabla) {
  return QStringLiteral("SELECT * FROM pragma_table_info(") + QuotedStr(tabla) + QStringLiteral(")");
}

// The lower-case column names of a table, each once, in table order. Raises the texts the
// column-list readers report.
// Reads the structure of a table into the query (bound here); a failure of the query itself
// is logged and raised as errorDeLectura + the database's message.
void LeerEstructura(TQuerySQL& q, const QString& tabla, const QString& rutina, const QString& errorDeLectura) {
  // The caller binds the query to a connection with TEnlace before calling, and reads the rows
  // afterwards from the same query, which is left open.
  q.SQL = SqlColumnas(tabla);
  try {
    AbrirConReintento(q);
  } catch (const std::exception& e) {
    // This entry names only the routine and the table. The database's message travels in the
    // exception, and the callers' handlers write it to the log.
    EscribirLogError(UsuarioLogin + QStringLiteral(": ") + rutina + QLatin1Char('/') + tabla);
    throw Excepcion(errorDeLectura + MensajeDe(e));
  }
}

QStringList LeerColumnas(const QString& tabla) {
  TQuerySQL q;
  TEnlace enlace(q);
  LeerEstructura(q, tabla, QStringLiteral("CreaEstructuraEnStringList"),
                 QStringLiteral("Error al Cargar Crear Estructura En String List: "));
  QStringList columnas;
  for (q.First(); !q.Eof(); q.Next()) {
    // Lower-casing comes before the contains test, which is case-sensitive, so names that differ
    // only in case count as one.
    const QString nombre = q.FieldByName(QStringLiteral("name")).AsString().toLower();
    if (!columnas.contains(nombre)) columnas << nombre;
  }
  return columnas;
}

void RegistrarFalloLista(const QString& tabla, const QString& mensaje) {
  EscribirLogError(UsuarioLogin + QStringLiteral(": CreaEstructuraEnStringList/") + tabla + QStringLiteral(" ERROR ") + mensaje);
  EscribirLogTiempo(QStringLiteral("Error al crear estructura de tabla en string list (") + tabla + QStringLiteral("): ") + mensaje);
}

// One working column that CreaEstructura adds to the in-memory structure of Productos or
// Renglones; the SQLite table itself is not altered. Numeric types carry size 0, texts their
// length.
struct TColumnaTrabajo {
  const char* nombre;
  TTipoCampo tipo;
  int tamano;
  // False means the column goes to both tables, true to Renglones alone.
  bool soloRenglones;
  bool siFalta;  // added only when the table does not have it already
};

// Entries are appended in this order, after the table's own columns. Productos is offered just the
// first two, Renglones the whole list.
const TColumnaTrabajo kColumnasTrabajo[] = {
    {"__TieneOpcionales", TTipoCampo::Entero, 0, false, false},
    {"__TieneRG532923", TTipoCampo::Entero, 0, false, false},
    {"__idObject", TTipoCampo::Texto, 36, true, false},
    {"__ValorRG532923", TTipoCampo::Flotante, 0, true, false},
    {"__bIVAExento", TTipoCampo::Texto, 1, true, false},
    {"rValorPercepIVA", TTipoCampo::Flotante, 0, true, true},
    {"rValorDGR", TTipoCampo::Flotante, 0, true, true},
    {"rValorIVA", TTipoCampo::Flotante, 0, true, true},
    {"sIDRenglonPadre", TTipoCampo::Texto, 36, true, true},
    {"bEsAdicional", TTipoCampo::Texto, 1, true, true},
    {"sPromocion", TTipoCampo::Texto, 30, true, true},
    {"sMediosPago", TTipoCampo::Texto, 100, true, true},
    {"sComentario", TTipoCampo::Texto, 100, true, true},
    {"rSubtotal", TTipoCampo::Flotante, 0, true, true},
    {"rImpInternos", TTipoCampo::Flotante, 0, true, true},
    {"rNetoInternos", TTipoCampo::Flotante, 0, true, true},
    {"rPercepcionIVA", TTipoCampo::Flotante, 0, true, true},
    {"rIIBB", TTipoCampo::Flotante, 0, true, true},
    {"rRetenciones", TTipoCampo::Flotante, 0, true, true},
    {"bNoCategorizado", TTipoCampo::Texto, 1, true, true},
};

}  // namespace

// Refreshes the shared column list of a table. The columns are read in full before Reemplazar, so
// a failed read leaves the previous list in place. A table for which ListaColumnasDe gives null
// returns false with the error text empty, which tells it apart from a database failure.
bool CreaEstructuraEnStringList(const QString& Tabla, QString* error) {
  if (error) error->clear();
  TListaColumnas* lista = ListaColumnasDe(Tabla);
  // Held until the function returns, database read and its lock retries included, so two refreshes
  // cannot interleave; another thread that wants this mutex waits that long.
  QMutexLocker bloqueo(&CriticalSectionEstructuras);
  try {
    const QStringList columnas = LeerColumnas(Tabla);
    if (!lista) return false;
    lista->Reemplazar(columnas);
    return true;
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    RegistrarFalloLista(Tabla, mensaje);
    if (error) *error = mensaje;
    return false;
  }
}

// Same reading into a list owned by the caller, so the shared lists and their mutex are not
// involved. True with an empty list is possible, for a table that does not exist; on failure the
// list is emptied as well.
bool CreaEstructuraEnStringList(const QString& Tabla, QStringList& Lista) {
  Lista.clear();
  try {
    Lista = LeerColumnas(Tabla);
    return true;
  } catch (const std::exception& e) {
    RegistrarFalloLista(Tabla, MensajeDe(e));
    Lista.clear();
    return false;
  }
}

// Builds the in-memory table from the SQLite column definitions, without loading rows:
// CargarDepositoDelPuntoDeVenta, for instance, calls CargarTablaEnMemoria afterwards. With no
// account open it returns false and logs nothing; later failures are logged and also give false.
bool CreaEstructura(const QString& Tabla, TMemTable& Destino) {
  if (RealmLogin.trimmed().isEmpty()) return false;
  try {
    if (!ExisteTabla(Tabla)) {
      // Must precede the structure read: a missing table would give no rows there, and so a
      // structure without fields, instead of an error.
      CreaTablaDesdeApi(Tabla);
      QString s1, s2;
      ActualizarTablaDesdeApi(Tabla, s1, s2, QString(), QString());
    }
    TQuerySQL q;
    TEnlace enlace(q);
    LeerEstructura(q, Tabla, QStringLiteral("CreaEstructura"), QStringLiteral("Error al Cargar Crear Estructura: "));
    // Done only once the structure query has opened, so a failure up to that point leaves the
    // destination as it was. Clearing the definitions keeps fields of an earlier structure from
    // mixing with the new ones.
    Destino.Close();
    Destino.ClearFieldDefs();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString tipo = q.FieldByName(QStringLiteral("type")).AsString().toUpper();
      // The fallback for any declared type not recognised below, such as BLOB: text of 100.
      // INTEGER and REAL must match exactly, so a column declared INT also ends up as text.
      TTipoCampo clase = TTipoCampo::Texto;
      int tamano = 100;
      if (tipo == QLatin1String("INTEGER")) {
        clase = TTipoCampo::Entero;
        tamano = 0;
      } else if (tipo == QLatin1String("REAL")) {
        clase = TTipoCampo::Flotante;
        tamano = 0;
      } else if (tipo.contains(QLatin1String("TEXT"))) {
        // "TEXT(36)" splits into "TEXT", "36" and "", which gives size 36. Plain "TEXT" gives a
        // single part, so ok stays false and the size is 100.
        const QStringList partes = tipo.split(QRegularExpression(QStringLiteral("[()]")));
        bool ok = false;
        const int n = partes.size() > 1 ? partes[1].trimmed().toInt(&ok) : 0;
        tamano = ok ? n : 100;
      }
      Destino.AddFieldDef(q.FieldByName(QStringLiteral("name")).AsString(), clase, tamano,
                          q.FieldByName(QStringLiteral("notnull")).AsInteger() > 0);
    }
    const QString mayus = Tabla.toUpper();
    const bool productos = mayus == QLatin1String("PRODUCTOS");
    const bool renglones = mayus == QLatin1String("RENGLONES");
    if (productos || renglones) {
      for (const TColumnaTrabajo& col : kColumnasTrabajo) {
        if (col.soloRenglones && !renglones) continue;
        const QString nombre = QString::fromLatin1(col.nombre);
        // SQLite column names ignore ASCII case, so the comparison does too: a table that already
        // has rsubtotal does not get a second rSubtotal.
        const bool yaEsta = std::any_of(Destino.FieldDefs.begin(), Destino.FieldDefs.end(), [&](const TDefCampo& d) {
          return d.Nombre.compare(nombre, Qt::CaseInsensitive) == 0;
        });
        if (yaEsta) continue;
        Destino.AddFieldDef(nombre, col.tipo, col.tamano, false);
      }
    }
    Destino.CreateTable();
    return true;
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(UsuarioLogin + QStringLiteral(": CreaEstructura/") + Tabla + QStringLiteral(" ERROR ") + mensaje);
    EscribirLogTiempo(QStringLiteral("Error al crear estructura de tabla en memoria (") + Tabla + QStringLiteral("): ") + mensaje);
    return false;
  }
}

// For callers that cannot go on without the structure. The exception names only the table; the
// cause, when there is one, is in the log written by CreaEstructura.
void CreaEstructuraEnDataSet(const QString& Tabla, TMemTable& Destino) {
  if (!CreaEstructura(Tabla, Destino)) throw Excepcion(QStringLiteral("Error al crear estructura de ") + Tabla);
}

// Only the first element of the array defines the fields, so a member that appears first in a
// later element gets none. No exception leaves the function: a parse error has its own log entry,
// and other failures show only as a failed operation.
bool CreaEstructuraDesdeJson(const QString& JsonTexto, TMemTable& Destino) {
  bool resultado = false;
  try {
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(JsonTexto.toUtf8(), doc, &error)) {
      EscribirLogTiempo(QStringLiteral("Error de JSON / CrearEstructuraDesdeJson:") + error);
      throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    }
    // Checked before the destination is touched, so a response that is not an array, or an empty
    // one, leaves its structure intact; doc[0] below also needs at least one element.
    if (!doc.IsArray() || doc.Empty()) throw Excepcion(QStringLiteral("Error al cargar datos remotos, estan vacios"));
    Destino.Close();
    Destino.ClearFieldDefs();
    const TJsonValor& primero = doc[0];
    if (primero.IsObject()) {
      for (auto it = primero.MemberBegin(); it != primero.MemberEnd(); ++it) {
        const QString nombre = QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()));
        const bool repetido = std::any_of(Destino.FieldDefs.begin(), Destino.FieldDefs.end(), [&](const TDefCampo& d) {
          return d.Nombre.compare(nombre, Qt::CaseInsensitive) == 0;
        });
        if (repetido) continue;  // the first of duplicate members counts
        // Whole numbers become floating point too, because a 3 in the first element may be a 3.5
        // in the next. Strings, booleans, nulls and nested values all become text.
        if (it->value.IsNumber()) Destino.AddFieldDef(nombre, TTipoCampo::Flotante, 0, false);
        else Destino.AddFieldDef(nombre, TTipoCampo::Texto, 250, false);
      }
    }
    Destino.CreateTable();
    resultado = true;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("CreaEstructuraDesdeJson"), resultado);
  return resultado;
}

// The declared type written here is what CreaEstructura later reads back from SQLite: ("varchar",
// 50) gives TEXT(50), then a text field of size 50. Longitud counts only for the string types, and
// a name not listed becomes TEXT(100).
QString TipoSQLiteDesdeApi(const QString& Tipo, int Longitud) {
  const QString t = Tipo.trimmed().toLower();
  auto en = [&t](std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
      if (t == QLatin1String(n)) return true;
    return false;
  };
  if (en({"double precision", "double", "float", "real", "number"})) return QStringLiteral("REAL");
  if (en({"integer", "int", "longint", "int32", "smallint"})) return QStringLiteral("INTEGER");
  if (en({"blob", "binary"})) return QStringLiteral("BLOB");
  if (en({"string", "varchar", "character varying"})) return QStringLiteral("TEXT(%1)").arg(Longitud);
  if (en({"timestamp", "date", "datetime", "timestamp without time zone", "timestamp with time zone"}))
    return QStringLiteral("TEXT(24)");
  // Booleans are kept as one-character text, not as integers.
  if (en({"bool", "bit", "boolean"})) return QStringLiteral("TEXT(1)");
  if (en({"uuid"})) return QStringLiteral("TEXT(36)");
  return QStringLiteral("TEXT(100)");
}

QString TextoNulabilidad(bool Obligatorio) { return Obligatorio ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"); }

// The names are in lower case, the form LeerColumnas returns; a name in other case must be lowered
// before looking it up, since a plain contains is case-sensitive. The list is built on the first
// call, and the reference stays valid while the program runs.
const QStringList& ColumnasSecretasConocidas() {
  static const QStringList columnas = {
      QStringLiteral("sclave"),          QStringLiteral("safipkey"),
      QStringLiteral("safipcrt"),        QStringLiteral("mpaccess_token"),
      QStringLiteral("mprefresh_token"), QStringLiteral("mpclient_secret"),
      QStringLiteral("syappysecretkey"), QStringLiteral("syappyapikey"),
      QStringLiteral("swoocommercepass"), QStringLiteral("sunicobrosapikey"),
      QStringLiteral("sunicobrosaccesstoken"), QStringLiteral("stiendanubeaccesstoken"),
      QStringLiteral("sshopifytoken"),   QStringLiteral("cloveraccess_token"),
      QStringLiteral("cloverrefresh_token"), QStringLiteral("subscriptionkey"),
      QStringLiteral("apikey"),          QStringLiteral("stoken"),
      QStringLiteral("mpcode"),          QStringLiteral("scodigoemparejamiento"),
  };
  return columnas;
}
