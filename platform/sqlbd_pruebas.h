#pragma once
// The write-failure seam, for tests only: proving that a write is all or nothing needs the n-th
// write statement to fail on demand. Tests arm it with n, run the work, and loop over n =
// 1, 2, 3 … until the work ends before its n-th write, checking after each failure that the
// data is whole and that the next run recovers.
//
// A write statement is one that SQLite does not call read-only (sqlite3_stmt_readonly: not
// SELECT, not BEGIN, COMMIT or ROLLBACK, not a PRAGMA that only reads or sets a connection
// value), run by TQuerySQL::ExecSQL or by the direct runner (EjecutarSQLEnHandle, and so
// EjecutarSQLDirecto). The failing statement does not run; it raises kFalloEscrituraProvocado
// (through the direct runner as "Query failed: " + that text), as SQLite's own failure would.
// The counter is one for the whole process, every thread and connection included. The program
// never arms it: apart from its definition in platform/sqlbd.cpp, only tests include this header.

#include <QString>

namespace PruebasSQL {

inline const char kFalloEscrituraProvocado[] = "fallo de escritura provocado por la prueba";

// From now on write statements are counted, and the n-th (n >= 1) fails; n = 0 only counts.
// A second write may fail too, the m-th (m >= 1), for work that must survive two failures in a
// row (a step and the undo of that step).
void ArmarFalloEscritura(int n, int m = 0);
// Stops counting and failing.
void DesarmarFalloEscritura();
// The write statements counted since the seam was armed, the failed one included.
int EscriturasContadas();

}  // namespace PruebasSQL
