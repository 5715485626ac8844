#pragma once
// Our own small SQL layer on the SQLite C API: a connection, a transaction bound to it and a
// query dataset. It stands in for the platform's database components the program was written
// against, with their observable behaviour:
// - a connection has open flags, a database name, a password and a connected state;
// - a statement run through a query begins the bound transaction when it is not active, and
//   the transaction stays open until it is committed;
// - a query reads all its rows when it opens, so no SQLite statement (and no read snapshot)
//   stays open after the call that opened it returns.

#include "platform/dataset.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <vector>

struct sqlite3;

class TConexionSQL {
public:
  TConexionSQL();
  ~TConexionSQL();
  TConexionSQL(const TConexionSQL&) = delete;
  TConexionSQL& operator=(const TConexionSQL&) = delete;

  int OpenFlags = 0;  // SQLITE_OPEN_* flags; the default is read-write, create, full mutex
  QString DatabaseName;
  QString Password;

  // Opens the file and applies the password with sqlite3_key; raises with SQLite's message.
  void Open();
  // Closes the connection. Not forced: a close that SQLite refuses (an unfinished statement)
  // is deferred until the last statement ends. Forced: the same, the handle is given up now.
  void Close(bool forzado = false);
  bool Connected() const { return m_db != nullptr; }
  sqlite3* Handle() const { return m_db; }

  // Runs statements directly through sqlite3_exec; raises "Query failed: " + SQLite's message.
  void ExecuteDirect(const QString& sql);

private:
  sqlite3* m_db = nullptr;
};

class TTransaccionSQL {
public:
  explicit TTransaccionSQL(TConexionSQL* conexion = nullptr) : Database(conexion) {}
  ~TTransaccionSQL();
  TTransaccionSQL(const TTransaccionSQL&) = delete;
  TTransaccionSQL& operator=(const TTransaccionSQL&) = delete;

  TConexionSQL* Database;

  bool Active() const { return m_activa.load(); }
  // Begins a transaction on the connection (BEGIN); when SQLite already has one open (begun
  // directly), it is adopted instead.
  void StartTransaction();
  // COMMIT; raises SQLite's message ("cannot commit - no transaction is active" among them).
  void Commit();
  // ROLLBACK when SQLite has a transaction open; never raises.
  void Rollback();
  // Forgets the active state without touching SQLite (the connection went away).
  void EndTransaction() { m_activa = false; }

private:
  std::atomic<bool> m_activa{false};
};

class TQuerySQL : public TDataSet {
public:
  TQuerySQL() = default;
  ~TQuerySQL() override = default;

  TConexionSQL* Database = nullptr;
  TTransaccionSQL* Transaction = nullptr;
  QString SQL;

  // Prepares the first statement of SQL and reads every row it gives.
  void Open() override;
  void Close() override;
  bool Active() const override { return m_activa; }
  // Runs every statement of SQL, beginning the bound transaction first when it is not active.
  void ExecSQL();
  qint64 RowsAffected() const { return m_filasAfectadas; }

  int RecordCount() const override { return int(m_filas.size()); }
  int FieldCount() const override { return int(m_campos.size()); }
  const TDefCampo& DefCampo(int indice) const override { return m_campos.at(indice); }
  QVariant Valor(int campo) const override;
  QVariant ValorEnFila(int fila, int campo) const override;

private:
  void ComprobarConexion() const;

  bool m_activa = false;
  std::vector<TDefCampo> m_campos;
  std::vector<std::vector<QVariant>> m_filas;
  qint64 m_filasAfectadas = 0;
};

// Tests make the n-th write statement of ExecSQL and of the direct runner fail on demand through
// the write-failure seam (platform/sqlbd_pruebas.h); the program never arms it.

// A process-wide count that grows after every statement or commit run through this layer that
// leaves its connection outside a transaction, whatever the connection and thread: once it has
// grown, whatever any connection of this process committed before is readable. A reader that
// keeps something it built from the database reads the count first, builds, and keeps the count
// with it; while the count is the same, nothing was committed since (writes of other processes
// are not counted).
quint64 GeneracionEscrituras();

// Runs one or more statements on a raw handle through sqlite3_exec; raises
// "Query failed: " + SQLite's message, always releasing SQLite's message buffer.
void EjecutarSQLEnHandle(sqlite3* db, const QString& sql);
