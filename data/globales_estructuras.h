#pragma once
// The structure of the local tables as SQLite has it: the per-table column lists that the table
// records consult, fresh column lists, the columns of an in-memory dataset from a table or from
// a JSON array, the cloud model's types as SQLite types, and the secret columns that never reach
// a log.

#include <QString>
#include <QStringList>

class TMemTable;

// Refreshes the column list of a synchronised table (any letter case) from the database. True
// when the table is one of the synchronised ones and the refresh succeeded; a table that does
// not exist gives an empty list and True. Never raises: a failure is logged, the previous list
// stays, and error (when given) carries the message ("No se puede conectar a la BD." or
// "Error al Cargar Crear Estructura En String List: " + the database's message).
[[nodiscard]] bool CreaEstructuraEnStringList(const QString& Tabla, QString* error = nullptr);
// A fresh column list of any table, owned by the caller (lower-case names in table order).
bool CreaEstructuraEnStringList(const QString& Tabla, QStringList& Lista);
// Gives an in-memory table the columns of a table plus the working columns of the sale screen,
// and creates its storage (left closed). Creates the table from the cloud model first when it
// does not exist. False on failure (logged).
bool CreaEstructura(const QString& Tabla, TMemTable& Destino);
// The same columns for a working table of the kitchen orders and reports; raises "Error al crear
// estructura de " + the table when they cannot be read.
void CreaEstructuraEnDataSet(const QString& Tabla, TMemTable& Destino);
// Gives a dataset one column per member of the first object of a JSON array.
bool CreaEstructuraDesdeJson(const QString& JsonTexto, TMemTable& Destino);
// The SQLite column type of a cloud model type.
QString TipoSQLiteDesdeApi(const QString& Tipo, int Longitud);
QString TextoNulabilidad(bool Obligatorio);

// The columns whose values are secrets (password digests, tokens, API keys, certificate keys):
// blanked in every logged statement, never shown or served.
const QStringList& ColumnasSecretasConocidas();
