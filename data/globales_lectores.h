#pragma once
// The table readers of the embedded HTTP API: the rows of a local table with the same row filter
// and order as the in-memory loader, either opened on the route's query or turned into the whole
// JSON answer by SQLite in one statement. Secret columns (password digests, tokens, keys) are
// never served, and the rows themselves never reach the log.
//
// Callers pass fixed table names. The filter is SQL written by the route: every value in it that
// comes from the request is an SQL string literal with its quotes doubled (QuotedStr), and a
// column name taken from the request is accepted only when it is one of the table's columns.

#include <QString>
#include <QStringList>

class TQuerySQL;

// Opens the table's rows (with the filter when not empty) on the caller's query. Secret columns
// are left out of the SELECT. Raises "Error al abrir la tabla <table>" when the query cannot be
// opened (the reason is in the log), and "Nombre de tabla inválido: <table>" for a name that is
// not a plain identifier.
void AbrirTablaEnQuery(const QString& tabla, TQuerySQL& query, const QString& filtro);

// The JSON text of the rows: one object (the first row) with unRegistro, an array otherwise
// ("[]" when there are none). With unRegistro and no row the value is empty. Keys are the
// lower-case column names of ObtenerColumnasParaJSON; values keep SQLite's types.
void ObtenerTablaComoJSON(const QString& tabla, const QString& filtro, bool unRegistro, QString& valor);

// Appends the table's exported columns, in table order: every column except the audit and sync
// columns, the secret ones and, for Productos, its internal columns. Raises
// "No se puede conectar a la BD." when no connection can be had.
void ObtenerColumnasParaJSON(const QString& tabla, QStringList& lista);

// True for a column that is never served (the known secret columns and any set for the log).
bool EsColumnaSecreta(const QString& columna);
