/*
 * The encrypted SQLite build and one addition of ours.
 *
 * The connection set-up statements call the SQL function wxsqlite3_config(), a name this
 * version of the cipher library no longer registers (it is sqlite3mc_config now). We compile
 * the amalgamation inside this unit so that we can register the old name as the very same
 * function, bound to the same per-connection parameter table, and the statements take effect
 * as written.
 */
#include "sqlite3.c"

int mostrova_registrar_wxsqlite3_config(sqlite3* db)
{
  int rc = SQLITE_OK;
  int n;
  void* tabla;
  if (db == NULL) return SQLITE_MISUSE;
  tabla = sqlite3_get_clientdata(db, globalConfigTableName);
  if (tabla == NULL) return SQLITE_ERROR;
  for (n = 1; n <= 3 && rc == SQLITE_OK; ++n) {
    rc = sqlite3_create_function(db, "wxsqlite3_config", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 tabla, sqlite3mcConfigParams, 0, 0);
  }
  return rc;
}
