/*
 * Stores the fake's tickets and documents in one SQLite file. The constructor opens the connection
 * and creates whatever tables are missing; after that the typed methods only build SQL and values
 * and hand them to Ejecutar or Consultar. Those two take the lock, prepare a statement for that
 * single use, bind the values and step it to its end. Tokens and signs are hashed both when saved
 * and when looked up, so the two sides must keep using the same hash.
 */
#include "tools/afip-local/baseafip.h"

#include "platform/excepcion.h"

#include <sqlite3.h>
#include <QCryptographicHash>

namespace {

// The same text must always give the same 64 hexadecimal digits, because Ticket finds a row by
// comparing hashes. A different hash or encoding would leave the tickets of an existing file
// unreachable.
QString Huella(const QString& texto) {
  return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Owns one prepared statement from construction to destruction, so it is finalized even when Paso
// throws halfway through the rows.
class TSentenciaAfip {
public:
  TSentenciaAfip(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray texto = sql.toUtf8();
    // Only the first statement of the text is compiled, which is why the constructor of TBaseAfip
    // runs its script through ExecuteDirect. On failure SQLite leaves m_st null, so nothing is
    // left to release although the destructor will not run.
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &m_st, nullptr) != SQLITE_OK)
      throw Excepcion(QStringLiteral("afip-local: ") + QString::fromUtf8(sqlite3_errmsg(db)));
  }
  ~TSentenciaAfip() { sqlite3_finalize(m_st); }
  // A copy would finalize the same statement a second time.
  TSentenciaAfip(const TSentenciaAfip&) = delete;
  TSentenciaAfip& operator=(const TSentenciaAfip&) = delete;

  // Values go to the placeholders by position, and SQLite counts parameters from 1 while Columna
  // counts from 0.
  void Ligar(const std::vector<QVariant>& valores) {
    int i = 1;
    for (const QVariant& v : valores) {
      // Only an empty QVariant becomes NULL. With Qt 6 a null QString held in a QVariant is not a
      // null variant, so it is stored as empty text and satisfies a NOT NULL column.
      if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(m_st, i);
      } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        // Bound as 64 bits because an 11-digit CUIT does not fit in 32.
        sqlite3_bind_int64(m_st, i, v.toLongLong());
      } else {
        const QByteArray t = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; t is gone by the time the statement
        // runs.
        sqlite3_bind_text(m_st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
      }
      ++i;
    }
  }
  // True while there is a row to read, false at the end. Any other code, a broken constraint for
  // instance, becomes an exception.
  bool Paso() {
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw Excepcion(QStringLiteral("afip-local: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
  }
  QVariant Columna(int i) const {
    switch (sqlite3_column_type(m_st, i)) {
      case SQLITE_NULL: return QVariant();
      case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_st, i)));
      default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                          sqlite3_column_bytes(m_st, i)));
    }
  }
  int Columnas() const { return sqlite3_column_count(m_st); }

private:
  sqlite3* m_db;
  sqlite3_stmt* m_st = nullptr;
};

}  // namespace

TBaseAfip::TBaseAfip(const QString& archivo) {
  m_conexion.DatabaseName = archivo;
  // Opens with SQLite's serialized mode, so the connection itself tolerates calls from several
  // threads; m_cerrojo adds that a whole statement, or a whole Exclusivo block, runs undivided.
  m_conexion.OpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  m_conexion.Open();
  // IF NOT EXISTS keeps the rows of an earlier run, but it also means that a column added here
  // does not appear in a file that already has the table. Amounts are TEXT so that they come back
  // exactly as written, "121.00" and not 121.
  m_conexion.ExecuteDirect(QStringLiteral(
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS tickets (token TEXT PRIMARY KEY, sign TEXT NOT NULL, servicio TEXT NOT NULL,"
      " cuit INTEGER NOT NULL, certificado TEXT NOT NULL, generado INTEGER NOT NULL, vence INTEGER NOT NULL);"
      "CREATE INDEX IF NOT EXISTS ix_tickets_certificado ON tickets (certificado, servicio, vence);"
      "CREATE TABLE IF NOT EXISTS comprobantes (cuit INTEGER NOT NULL, ptovta INTEGER NOT NULL,"
      " cbtetipo INTEGER NOT NULL, cbtenro INTEGER NOT NULL, concepto INTEGER, doctipo INTEGER, docnro INTEGER,"
      " cbtefch TEXT, imptotal TEXT, imptotconc TEXT, impneto TEXT, impopex TEXT, imptrib TEXT, impiva TEXT,"
      " monid TEXT, moncotiz TEXT, resultado TEXT, codautorizacion TEXT, emisiontipo TEXT, fchvto TEXT,"
      " fchproceso TEXT, PRIMARY KEY (cuit, ptovta, cbtetipo, cbtenro));"));
}

void TBaseAfip::Ejecutar(const QString& sql, const std::vector<QVariant>& valores) {
  // The mutex is recursive because the function run by Exclusivo already holds it when it calls
  // back into the store.
  std::lock_guard<std::recursive_mutex> g(m_cerrojo);
  TSentenciaAfip st(m_conexion.Handle(), sql);
  st.Ligar(valores);
  while (st.Paso()) {}
}

std::vector<std::vector<QVariant>> TBaseAfip::Consultar(const QString& sql, const std::vector<QVariant>& valores) {
  std::lock_guard<std::recursive_mutex> g(m_cerrojo);
  TSentenciaAfip st(m_conexion.Handle(), sql);
  st.Ligar(valores);
  std::vector<std::vector<QVariant>> filas;
  // Each row is copied out before the next step, since SQLite's column pointers last only until
  // then.
  while (st.Paso()) {
    std::vector<QVariant> f;
    for (int i = 0; i < st.Columnas(); ++i) f.push_back(st.Columna(i));
    filas.push_back(std::move(f));
  }
  return filas;
}

// The token's hash is the primary key, so a token issued twice raises instead of replacing the
// first ticket.
void TBaseAfip::GuardarTicket(const QString& token, const QString& sign, const TTicketAfip& t) {
  Ejecutar(QStringLiteral("INSERT INTO tickets (token, sign, servicio, cuit, certificado, generado, vence)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {Huella(token), Huella(sign), t.Servicio, t.Cuit, t.Certificado, t.Generado, t.Vence});
}

// A wrong sign looks the same as an unknown token. Expiry is not checked here: the caller compares
// Vence with its own clock.
std::optional<TTicketAfip> TBaseAfip::Ticket(const QString& token, const QString& sign) {
  const auto f = Consultar(QStringLiteral("SELECT servicio, cuit, certificado, generado, vence FROM tickets"
                                          " WHERE token = ? AND sign = ?"),
                           {Huella(token), Huella(sign)});
  if (f.empty()) return std::nullopt;
  TTicketAfip t;
  t.Servicio = f[0][0].toString();
  t.Cuit = f[0][1].toLongLong();
  t.Certificado = f[0][2].toString();
  t.Generado = f[0][3].toLongLong();
  t.Vence = f[0][4].toLongLong();
  return t;
}

qint64 TBaseAfip::VenceUltimoTicket(const QString& certificado, const QString& servicio) {
  // MAX over no rows is NULL, which COALESCE turns into 0; an aggregate like this still returns
  // one row.
  const auto f =
      Consultar(QStringLiteral("SELECT COALESCE(MAX(vence), 0) FROM tickets WHERE certificado = ? AND servicio = ?"),
                {certificado, servicio});
  return f.empty() ? 0 : f[0][0].toLongLong();
}

void TBaseAfip::VencerTickets(qint64 instante) {
  // Only later expiries are moved. With instante 1000, a ticket that expires at 1500 now expires
  // at 1000, and one that expired at 800 keeps its 800.
  Ejecutar(QStringLiteral("UPDATE tickets SET vence = ? WHERE vence > ?"), {instante, instante});
}

void TBaseAfip::GuardarComprobante(const TComprobanteAfip& c) {
  // REPLACE drops the old row whole, so no field of it survives. The column list and the values
  // below must stay in the same order.
  Ejecutar(QStringLiteral("INSERT OR REPLACE INTO comprobantes (cuit, ptovta, cbtetipo, cbtenro, concepto, doctipo,"
                          " docnro, cbtefch, imptotal, imptotconc, impneto, impopex, imptrib, impiva, monid, moncotiz,"
                          " resultado, codautorizacion, emisiontipo, fchvto, fchproceso)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {c.Cuit,    c.PtoVta,   c.CbteTipo,   c.CbteNro,         c.Concepto,    c.DocTipo, c.DocNro,
            c.CbteFch, c.ImpTotal, c.ImpTotConc, c.ImpNeto,         c.ImpOpEx,     c.ImpTrib, c.ImpIVA,
            c.MonId,   c.MonCotiz, c.Resultado,  c.CodAutorizacion, c.EmisionTipo, c.FchVto,  c.FchProceso});
}

std::optional<TComprobanteAfip> TBaseAfip::Comprobante(qint64 cuit, int ptoVta, int cbteTipo, qint64 cbteNro) {
  const auto f = Consultar(QStringLiteral("SELECT concepto, doctipo, docnro, cbtefch, imptotal, imptotconc, impneto,"
                                          " impopex, imptrib, impiva, monid, moncotiz, resultado, codautorizacion,"
                                          " emisiontipo, fchvto, fchproceso FROM comprobantes"
                                          " WHERE cuit = ? AND ptovta = ? AND cbtetipo = ? AND cbtenro = ?"),
                           {cuit, ptoVta, cbteTipo, cbteNro});
  if (f.empty()) return std::nullopt;
  // The indexes follow the order of the SELECT list; the four key fields are not selected but
  // taken from the arguments. A NULL column reads as 0 or an empty text.
  const auto& r = f[0];
  TComprobanteAfip c;
  c.Cuit = cuit;
  c.PtoVta = ptoVta;
  c.CbteTipo = cbteTipo;
  c.CbteNro = cbteNro;
  c.Concepto = int(r[0].toLongLong());
  c.DocTipo = int(r[1].toLongLong());
  c.DocNro = r[2].toLongLong();
  c.CbteFch = r[3].toString();
  c.ImpTotal = r[4].toString();
  c.ImpTotConc = r[5].toString();
  c.ImpNeto = r[6].toString();
  c.ImpOpEx = r[7].toString();
  c.ImpTrib = r[8].toString();
  c.ImpIVA = r[9].toString();
  c.MonId = r[10].toString();
  c.MonCotiz = r[11].toString();
  c.Resultado = r[12].toString();
  c.CodAutorizacion = r[13].toString();
  c.EmisionTipo = r[14].toString();
  c.FchVto = r[15].toString();
  c.FchProceso = r[16].toString();
  return c;
}

qint64 TBaseAfip::UltimoAutorizado(qint64 cuit, int ptoVta, int cbteTipo) {
  // Refused documents do not use up a number: with 1 and 2 approved and 3 refused, the answer is
  // 2. It is a maximum, not a count, so approving only 5 gives 5.
  const auto f = Consultar(QStringLiteral("SELECT COALESCE(MAX(cbtenro), 0) FROM comprobantes"
                                          " WHERE cuit = ? AND ptovta = ? AND cbtetipo = ? AND resultado = 'A'"),
                           {cuit, ptoVta, cbteTipo});
  return f.empty() ? 0 : f[0][0].toLongLong();
}
