#pragma once
// Local tables built from the cloud's model documents: the model document of a table, the one
// CREATE TABLE statement made from it, the table's fixed index set and its structure stamp in
// `Modelos`.
//
// The routines live in the namespace `Modelo` because the database code declares free functions
// of the same names (its hooks into this subsystem); `InstalarGanchosDescarga` (udescarga.h)
// installs these as those hooks.

#include <QString>
#include <QStringList>

namespace Modelo {

// The model document text of a table; empty when three attempts failed. No "Authorization"
// header is sent, but a token is made sure of first.
QString ObtenerEstructuraTablaDesdeApi(const QString& Tabla);

// The CREATE TABLE statement for a model document; raises on a document that is not JSON or
// has no `properties`. Pure: used by CreaTablaDesdeApi and by tests.
QString SentenciaCrearTablaDesdeModelo(const QString& Tabla, const QString& JsonModelo);

// Creates the local table (it must be missing), its indexes and its stamps (the structure stamp
// from the cloud's `Modelos` row, the data stamp emptied so the next download is a full one).
// The table name must be a plain identifier present in the cloud's `Modelos` catalogue. Every
// failure raises with a message.
void CreaTablaDesdeApi(const QString& Tabla);

// The index statements of a table (name compared upper-cased); none for most tables.
QStringList SentenciasIndices(const QString& Tabla);
// Runs the index statements; a failing statement is logged and skipped.
void CreaIndices(const QString& Tabla);

// True when the name is a plain identifier (letters, digits, underscore, not starting with a
// digit) that can be quoted safely and used as a cloud resource name.
bool EsIdentificadorTablaValido(const QString& Tabla);

}  // namespace Modelo
