#pragma once
// One row at a time from an in-memory dataset to the local database: the current record of the
// dataset becomes one INSERT, UPDATE or DELETE with the audit columns (who and when) stamped;
// the update chooses between the cloud and the local table by the table's sync kind; a JSON
// object can be stored as a row; and a dataset row can be refreshed from what the database holds.
//
// Table and column names go into the statements as they are when they are plain identifiers,
// and as quoted identifiers otherwise, so that a name from a file or the cloud can never change
// what a statement does. Values are SQL literals: text in single quotes (inner single quotes
// doubled, double quotes kept as they are), numbers with a point, NULL for missing values.

#include "platform/json.h"

#include <QString>

class TDataSet;
class TMemTable;

// The writers take the table name, the key column and the dataset whose current record is the
// row; they return true when the statement was stored and never raise (except as noted), with the
// reason in Error otherwise.

// INSERT of the current record. The creation audit columns (sOperadorCreacion, fCreacion,
// InsertedOn) take the logged-in operator and now, whatever the record holds. An integer key takes
// the table's next sequence number; a text key without a value takes a new GUID; either is
// written back into the record.
[[nodiscard]] bool AgregarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);
// UPDATE of the current record by its key, stamping sOperadorModificacion and fModificacion.
// When the update fails the record is refreshed from the database, so it shows what is stored;
// a refresh that itself fails raises "Error al actualizar registro desde FS: " + the reason.
[[nodiscard]] bool ActualizarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);
// UPDATE when a row with the record's key exists, INSERT otherwise.
[[nodiscard]] bool ActualizarInsertarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos,
                                     QString& Error);
// DELETE of the row with the record's key (a real delete; soft deletes are the caller's).
[[nodiscard]] bool BorrarRegistroLocal(const QString& Tabla, const QString& CampoClave, TDataSet& Datos, QString& Error);
// Update by the table's sync kind (Modelos.iTipoSincro): kind 1 goes to the cloud
// (ActualizarRegistroRemoto); kinds 0, 2, 3 and a table without a Modelos row are written locally
// with updatedon emptied, so the row waits for upload; any other kind writes nothing (false).
[[nodiscard]] bool ActualizarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);
// Writes one JSON object as a row of the table: the members whose names are columns of the
// table give the values (lower-case names first, then any letter case). An empty CampoClave
// takes the table's first required column. False when Objeto is missing or not an object.
[[nodiscard]] bool GuardarJSONEnTablaLocal(const QString& Tabla, const QString& CampoClave, const TJsonValor* Objeto,
                             QString& Error);

// Copies the stored row whose id is Id into Destino's current record (fields of the same name).
// Nothing changes when there is no such row or no current record. Raises
// "Error al actualizar registro desde FS: " + the reason.
void ActualizarRegistroDesdeFS(const QString& Tabla, const QString& Id, TMemTable& Destino, QString& Error);
// Destino in edit on its current record (Editar) or with a new appended record, takes the value
// of every Origen field of the same name, and is posted. Raises what the post raises.
void CopiarRegistroEntreDataSets(bool Editar, TDataSet& Origen, TMemTable& Destino);
