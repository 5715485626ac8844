/*
 * Runs SQL over SQLite handles for connections, transactions, queries and reusable prepared
 * statements, turning failures into exceptions that carry SQLite's message. A query copies its
 * whole result into memory and finalizes its statement before returning, so reading values later
 * does not touch the database. Text that writes is run statement by statement or through
 * sqlite3_exec, and a process-wide counter moves on when work may have been committed, so that
 * kept answers can be checked for age. A second set of shared counters lets tests make a chosen
 * write fail. The connection must be open before a transaction or a query uses it.
 */
#include "platform/sqlbd.h"

#include "platform/excepcion.h"
#include "platform/sqlbd_pruebas.h"
#include "platform/sqlsentencia.h"

#include <sqlite3.h>

extern "C" int mostrova_registrar_wxsqlite3_config(sqlite3* db);

namespace {

// Holds the connection's own mutex for a sequence of calls, so that SQLite's error message
// read after a failing call is the one of that call even when other threads share the handle.
class TBloqueoHandle {
public:
  // The mutex is recursive, so the SQLite calls made under this guard can enter it again. A null
  // handle, or a connection opened without a mutex, makes the guard do nothing.
  explicit TBloqueoHandle(sqlite3* db) : m_mutex(db ? sqlite3_db_mutex(db) : nullptr) {
    if (m_mutex) sqlite3_mutex_enter(m_mutex);
  }
  ~TBloqueoHandle() {
    if (m_mutex) sqlite3_mutex_leave(m_mutex);
  }
  TBloqueoHandle(const TBloqueoHandle&) = delete;
  TBloqueoHandle& operator=(const TBloqueoHandle&) = delete;

private:
  sqlite3_mutex* m_mutex;
};

QString MensajeSQLite(sqlite3* db) {
  // The text belongs to the handle and may change with its next call, so it is copied into a
  // QString at once.
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("conexión cerrada");
}

// The write-failure seam (platform/sqlbd_pruebas.h). Off unless a test arms it.
std::atomic<bool> g_seamArmado{false};
// Positions count from 1, so 0 matches no write and means that no failure is set.
std::atomic<int> g_seamFallarEn{0};
std::atomic<int> g_seamFallarTambienEn{0};
std::atomic<int> g_seamContadas{0};

// Counts a prepared write statement while the seam is armed; raises when it is the one to fail.
void ContarEscritura(sqlite3_stmt* st) {
  // Reads do not count, and neither do plain BEGIN and COMMIT, which SQLite also reports as
  // read-only.
  if (!g_seamArmado.load() || sqlite3_stmt_readonly(st)) return;
  const int n = ++g_seamContadas;
  if (n == g_seamFallarEn.load() || n == g_seamFallarTambienEn.load()) {
    // The exception skips the caller's own finalize, so the statement is released here. The caller
    // must not use st after the throw.
    sqlite3_finalize(st);
    throw Excepcion(QString::fromUtf8(PruebasSQL::kFalloEscrituraProvocado));
  }
}

// The direct runner while the seam is armed: statement by statement, as sqlite3_exec runs them,
// so that each write is counted.
void EjecutarContando(sqlite3* db, const QByteArray& texto) {
  TBloqueoHandle bloqueo(db);
  const char* resto = texto.constData();
  const char* fin = texto.constData() + texto.size();
  while (resto < fin) {
    sqlite3_stmt* st = nullptr;
    const char* siguiente = nullptr;
    if (sqlite3_prepare_v2(db, resto, int(fin - resto), &st, &siguiente) != SQLITE_OK)
      throw Excepcion(QStringLiteral("Query failed: ") + MensajeSQLite(db));
    // SQLite leaves siguiente just past the statement it compiled, so each turn starts where the
    // last one ended.
    resto = siguiente;
    // Blanks or a comment compile to no statement, which is not an error.
    if (!st) continue;
    try {
      ContarEscritura(st);
    } catch (const std::exception& e) {
      throw Excepcion(QStringLiteral("Query failed: ") + QString::fromUtf8(e.what()));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      // The message is copied before the finalize, which is one more call on the handle and may
      // replace it.
      const QString mensaje = MensajeSQLite(db);
      sqlite3_finalize(st);
      throw Excepcion(QStringLiteral("Query failed: ") + mensaje);
    }
    sqlite3_finalize(st);
  }
}

std::atomic<quint64> g_generacionEscrituras{0};

// At the end of a statement or a commit: outside a transaction, whatever it wrote is committed.
// Counted even when the statement failed, as an earlier statement of the same text may have
// committed.
class TAvisoConfirmacion {
public:
  explicit TAvisoConfirmacion(sqlite3* db) : m_db(db) {}
  ~TAvisoConfirmacion() {
    // Three writes inside one transaction add nothing, and its COMMIT adds 1. A read run outside a
    // transaction through one of the guarded routines adds 1 too, so a higher number means that
    // data may have changed, not that it did.
    if (m_db && sqlite3_get_autocommit(m_db) != 0) g_generacionEscrituras.fetch_add(1);
  }
  TAvisoConfirmacion(const TAvisoConfirmacion&) = delete;
  TAvisoConfirmacion& operator=(const TAvisoConfirmacion&) = delete;

private:
  sqlite3* m_db;
};

}  // namespace

// Compare this with a number taken before the answer was built; one taken afterwards could hide a
// commit made in between. It covers the connections of this process, not writes made by other
// programs.
quint64 GeneracionEscrituras() { return g_generacionEscrituras.load(); }

// Disarmed while the numbers change, so that a write in another thread does not meet half of them.
// With n 2 and m 5, the second and fifth writes raise and the others run; a write made to fail
// still takes its place in the count.
void PruebasSQL::ArmarFalloEscritura(int n, int m) {
  g_seamArmado = false;
  g_seamContadas = 0;
  g_seamFallarEn = n > 0 ? n : 0;
  g_seamFallarTambienEn = m > 0 ? m : 0;
  g_seamArmado = true;
}

// The count is left as it was, so it can still be read after disarming.
void PruebasSQL::DesarmarFalloEscritura() {
  g_seamArmado = false;
  g_seamFallarEn = 0;
  g_seamFallarTambienEn = 0;
}

int PruebasSQL::EscriturasContadas() { return g_seamContadas.load(); }

void EjecutarSQLEnHandle(sqlite3* db, const QString& sql) {
  if (!db) throw Excepcion(QStringLiteral("Query failed: conexión cerrada"));
  // Placed before the choice of route, so that both ways of running the text move the counter.
  TAvisoConfirmacion aviso(db);
  if (g_seamArmado.load()) {
    EjecutarContando(db, sql.toUtf8());
    return;
  }
  // sqlite3_exec hands back its own copy of the message, so the handle need not be locked to read
  // it. That copy must be released with sqlite3_free.
  char* error = nullptr;
  const QByteArray texto = sql.toUtf8();
  // Runs the statements in order and stops at the first that fails; outside a transaction, the
  // earlier ones stay committed.
  const int rc = sqlite3_exec(db, texto.constData(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    QString mensaje;
    if (error) {
      mensaje = QString::fromUtf8(error);
      sqlite3_free(error);
    }
    throw Excepcion(QStringLiteral("Query failed: ") + mensaje);
  }
  if (error) sqlite3_free(error);
}

// --- TConexionSQL ---------------------------------------------------------------------------

TConexionSQL::TConexionSQL()
    : OpenFlags(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX) {}

TConexionSQL::~TConexionSQL() { Close(true); }

void TConexionSQL::Open() {
  // Opening an open connection changes nothing, so a new name or password takes effect only after
  // Close.
  if (m_db) return;
  // SQLite opens a private temporary database for an empty name; a point of sale never wants
  // that, so an empty name is a failure of the opening.
  if (DatabaseName.trimmed().isEmpty())
    throw Excepcion(QStringLiteral("No se indicó el nombre de la base de datos"));
  // A local handle is used until every step has succeeded, so a failed opening leaves the object
  // closed.
  sqlite3* db = nullptr;
  const QByteArray nombre = DatabaseName.toUtf8();
  const int rc = sqlite3_open_v2(nombre.constData(), &db, OpenFlags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite returns no handle when it cannot allocate one; the text of the result code is then
    // all there is.
    const QString mensaje = db ? MensajeSQLite(db) : QString::fromUtf8(sqlite3_errstr(rc));
    // A failed open usually still yields a handle, which has to be closed; closing a null one does
    // nothing.
    sqlite3_close_v2(db);
    throw Excepcion(mensaje);
  }
  sqlite3_extended_result_codes(db, 0);
  mostrova_registrar_wxsqlite3_config(db);
  // The key has to be set before anything is read from the file. An empty password skips the step.
  if (!Password.isEmpty()) {
    const QByteArray clave = Password.toUtf8();
    if (sqlite3_key(db, clave.constData(), clave.size()) != SQLITE_OK) {
      const QString mensaje = MensajeSQLite(db);
      sqlite3_close_v2(db);
      throw Excepcion(mensaje);
    }
  }
  m_db = db;
  // A new connection may read another file than the one a kept answer was built from.
  g_generacionEscrituras.fetch_add(1);
}

// The argument is ignored, and closing twice does nothing.
void TConexionSQL::Close(bool) {
  if (!m_db) return;
  // sqlite3_close_v2 never fails on an open handle: with statements still unfinished it
  // becomes a zombie that SQLite frees when they end. No statement of ours outlives a call.
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

void TConexionSQL::ExecuteDirect(const QString& sql) { EjecutarSQLEnHandle(m_db, sql); }

// --- TTransaccionSQL ------------------------------------------------------------------------

TTransaccionSQL::~TTransaccionSQL() {
  // A transaction object freed while active rolls back, as the platform's does.
  if (m_activa && Database && Database->Connected()) Rollback();
}

void TTransaccionSQL::StartTransaction() {
  if (!Database || !Database->Connected())
    throw Excepcion(QStringLiteral("La transacción no tiene una conexión abierta"));
  sqlite3* db = Database->Handle();
  TBloqueoHandle bloqueo(db);
  // When the connection is already inside a transaction, no BEGIN is sent, as SQLite does not nest
  // them: this object joins the open one. Its Commit or Rollback then ends that transaction for
  // everyone on the connection.
  if (sqlite3_get_autocommit(db) != 0) {
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw Excepcion(MensajeSQLite(db));
  }
  m_activa = true;
}

void TTransaccionSQL::Commit() {
  if (!Database || !Database->Connected())
    throw Excepcion(QStringLiteral("La transacción no tiene una conexión abierta"));
  sqlite3* db = Database->Handle();
  TBloqueoHandle bloqueo(db);
  // Declared after the lock, so it is destroyed first and reads the autocommit state while the
  // lock is still held. A refused commit leaves the transaction open and does not move the
  // counter.
  TAvisoConfirmacion aviso(db);
  m_activa = false;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const QString mensaje = MensajeSQLite(db);
    // A commit refused by a lock keeps the transaction open, so it can be tried again.
    if (sqlite3_get_autocommit(db) == 0) m_activa = true;
    throw Excepcion(mensaje);
  }
}

void TTransaccionSQL::Rollback() {
  m_activa = false;
  if (!Database || !Database->Connected()) return;
  sqlite3* db = Database->Handle();
  TBloqueoHandle bloqueo(db);
  // SQLite may have rolled back by itself after a serious error such as a full disk; a ROLLBACK
  // would then fail for lack of a transaction, so the state is asked first.
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// --- TQuerySQL ------------------------------------------------------------------------------

void TQuerySQL::ComprobarConexion() const {
  if (!Database || !Database->Connected())
    throw Excepcion(QStringLiteral("La consulta no tiene una conexión abierta"));
}

namespace {

QVariant ValorColumna(sqlite3_stmt* st, int i) {
  // SQLite types each value and not the column, so one column may give a number in one row and
  // text in the next.
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                        sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                 sqlite3_column_bytes(st, i)));
    // NULL becomes an invalid QVariant, which the search for a column's kind passes over by
    // isNull.
    default: return QVariant();
  }
}

TDefCampo DefinicionColumna(sqlite3* db, sqlite3_stmt* st, int i) {
  const char* nombre = sqlite3_column_name(st, i);
  const char* decl = sqlite3_column_decltype(st, i);
  TDefCampo def = DefCampoDesdeTipoDeclarado(QString::fromUtf8(nombre ? nombre : ""),
                                             QString::fromUtf8(decl ? decl : ""));
  const char* base = sqlite3_column_database_name(st, i);
  const char* tabla = sqlite3_column_table_name(st, i);
  const char* origen = sqlite3_column_origin_name(st, i);
  // An expression has no origin: in "select nombre, count(*)" the first column can be looked up
  // for NOT NULL, while the second keeps the Requerido it was built with.
  if (base && tabla && origen) {
    int noNulo = 0;
    if (sqlite3_table_column_metadata(db, base, tabla, origen, nullptr, nullptr, &noNulo, nullptr,
                                      nullptr) == SQLITE_OK)
      def.Requerido = noNulo != 0;
  }
  return def;
}

// The kind of a computed column (no declared type) follows its first value, as the platform's
// layer does for expressions such as count(*) or max(x).
void AjustarTiposSinDeclarar(std::vector<TDefCampo>& campos,
                             const std::vector<std::vector<QVariant>>& filas) {
  for (size_t c = 0; c < campos.size(); ++c) {
    if (campos[c].Tipo != TTipoCampo::Desconocido) continue;
    for (const auto& fila : filas) {
      const QVariant& v = fila[c];
      // For the values NULL, 3, 2.5 the kind is EnteroLargo, since 3 is the first that is not
      // null. A column with no rows, or with NULL in each, stays Desconocido.
      if (v.isNull()) continue;
      switch (v.typeId()) {
        case QMetaType::LongLong: campos[c].Tipo = TTipoCampo::EnteroLargo; break;
        case QMetaType::Double: campos[c].Tipo = TTipoCampo::Flotante; break;
        case QMetaType::QByteArray: campos[c].Tipo = TTipoCampo::Blob; break;
        default: campos[c].Tipo = TTipoCampo::Memo; break;
      }
      break;
    }
  }
}

}  // namespace

void TQuerySQL::Open() {
  // An open query is not run again; to see new data, or to use changed SQL, close it first.
  if (m_activa) return;
  ComprobarConexion();
  sqlite3* db = Database->Handle();
  // The result is gathered in locals and moved into the members at the end, so a failure halfway
  // leaves the query closed and without partial rows.
  std::vector<TDefCampo> campos;
  std::vector<std::vector<QVariant>> filas;
  {
    TBloqueoHandle bloqueo(db);
    const QByteArray texto = SQL.toUtf8();
    sqlite3_stmt* st = nullptr;
    // No tail is asked for, so only the first statement of the text runs here, unlike in ExecSQL.
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
      throw Excepcion(MensajeSQLite(db));
    if (!st) throw Excepcion(QStringLiteral("La consulta está vacía"));
    const int n = sqlite3_column_count(st);
    campos.reserve(n);
    for (int i = 0; i < n; ++i) campos.push_back(DefinicionColumna(db, st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<QVariant> fila;
      fila.reserve(n);
      for (int i = 0; i < n; ++i) fila.push_back(ValorColumna(st, i));
      filas.push_back(std::move(fila));
    }
    if (rc != SQLITE_DONE) {
      const QString mensaje = MensajeSQLite(db);
      sqlite3_finalize(st);
      throw Excepcion(mensaje);
    }
    sqlite3_finalize(st);
  }
  // This works on the copied rows alone, so the handle's lock has already been given back.
  AjustarTiposSinDeclarar(campos, filas);
  m_campos = std::move(campos);
  m_filas = std::move(filas);
  m_activa = true;
  ReiniciarPosicion();
}

void TQuerySQL::Close() {
  m_activa = false;
  m_filas.clear();
  m_campos.clear();
  ReiniciarPosicion();
}

void TQuerySQL::ExecSQL() {
  ComprobarConexion();
  // The transaction starts by itself with the first write and is not committed here. Until its
  // owner calls Commit, the changes stay pending, and they are rolled back if the transaction
  // object goes first.
  if (Transaction && !Transaction->Active()) Transaction->StartTransaction();
  sqlite3* db = Database->Handle();
  TBloqueoHandle bloqueo(db);
  TAvisoConfirmacion aviso(db);
  const QByteArray texto = SQL.toUtf8();
  const char* resto = texto.constData();
  const char* fin = texto.constData() + texto.size();
  qint64 afectadas = 0;
  while (resto < fin) {
    sqlite3_stmt* st = nullptr;
    const char* siguiente = nullptr;
    if (sqlite3_prepare_v2(db, resto, int(fin - resto), &st, &siguiente) != SQLITE_OK)
      throw Excepcion(MensajeSQLite(db));
    resto = siguiente;
    if (!st) continue;  // blanks or a comment
    // A provoked failure raises before the statement runs; earlier statements of the same text
    // have already taken effect.
    ContarEscritura(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      const QString mensaje = MensajeSQLite(db);
      sqlite3_finalize(st);
      throw Excepcion(mensaje);
    }
    afectadas += sqlite3_changes64(db);
    sqlite3_finalize(st);
  }
  // Stored only once every statement has succeeded, so after an exception the previous figure
  // remains.
  m_filasAfectadas = afectadas;
}

QVariant TQuerySQL::Valor(int campo) const { return ValorEnFila(RecNo(), campo); }

QVariant TQuerySQL::ValorEnFila(int fila, int campo) const {
  // A closed query or a position out of range gives the same empty QVariant as a NULL in the data,
  // so callers cannot tell them apart by the value.
  if (!m_activa || fila < 0 || fila >= int(m_filas.size())) return QVariant();
  if (campo < 0 || campo >= int(m_campos.size())) return QVariant();
  return m_filas[fila][campo];
}

// --- TSentenciaPreparada --------------------------------------------------------------------

TSentenciaPreparada::TSentenciaPreparada(sqlite3* Db, const QByteArray& Sql) : m_db(Db) {
  if (!m_db) throw Excepcion(QStringLiteral("La sentencia no tiene una conexión abierta"));
  TBloqueoHandle bloqueo(m_db);
  // The persistent flag tells SQLite that the statement will be kept and run many times.
  if (sqlite3_prepare_v3(m_db, Sql.constData(), int(Sql.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK) {
    const QString mensaje = MensajeSQLite(m_db);
    // A constructor that throws gets no destructor call, so whatever was prepared is released
    // here.
    sqlite3_finalize(m_st);
    m_st = nullptr;
    throw Excepcion(mensaje);
  }
  if (!m_st) throw Excepcion(QStringLiteral("La consulta está vacía"));
}

TSentenciaPreparada::~TSentenciaPreparada() { sqlite3_finalize(m_st); }

void TSentenciaPreparada::LigarTexto(int Indice, const char* Utf8, int Largo) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go right after the
  // call. Parameter numbers start at 1. A null pointer with length 0 binds an empty text;
  // LigarNulo is the way to bind NULL.
  sqlite3_bind_text(m_st, Indice, Utf8 ? Utf8 : "", Largo, SQLITE_TRANSIENT);
}
void TSentenciaPreparada::LigarEntero(int Indice, qint64 Valor) { sqlite3_bind_int64(m_st, Indice, Valor); }
void TSentenciaPreparada::LigarReal(int Indice, double Valor) { sqlite3_bind_double(m_st, Indice, Valor); }
void TSentenciaPreparada::LigarNulo(int Indice) { sqlite3_bind_null(m_st, Indice); }

// Runs the statement once with the bound values and leaves it ready for new ones, whether it
// succeeds or raises. It starts no transaction: outside one, each run commits by itself.
void TSentenciaPreparada::Ejecutar() {
  TBloqueoHandle bloqueo(m_db);
  TAvisoConfirmacion aviso(m_db);
  // The count is made here and not through ContarEscritura, which would finalize a statement that
  // this object keeps for later runs.
  if (g_seamArmado.load() && !sqlite3_stmt_readonly(m_st)) {
    const int n = ++g_seamContadas;
    if (n == g_seamFallarEn.load() || n == g_seamFallarTambienEn.load()) {
      sqlite3_clear_bindings(m_st);
      throw Excepcion(QString::fromUtf8(PruebasSQL::kFalloEscrituraProvocado));
    }
  }
  int rc;
  while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // Copied before the reset and the clearing, so the text is that of the failed step.
    const QString mensaje = MensajeSQLite(m_db);
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    throw Excepcion(mensaje);
  }
  // The reset ends the run so that the statement can be bound again. A reset alone keeps the old
  // values; clearing them makes a parameter left unbound next time NULL instead of a leftover.
  sqlite3_reset(m_st);
  sqlite3_clear_bindings(m_st);
}
