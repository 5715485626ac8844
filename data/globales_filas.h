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

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TMemTable;
struct TDefCampo;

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
// The table's sync kind (Modelos.iTipoSincro), the table's name matched whatever its letter case
// ("Productosextendido" is the model's "ProductosExtendido"); kNoEncontrado when the model has no
// row for it. Raises when the query fails.
qint64 TipoSincroTabla(const QString& Tabla);
// Update by the table's sync kind (Modelos.iTipoSincro): kind 1 goes to the cloud
// (ActualizarRegistroRemoto); kinds 0, 2, 3 and a table without a Modelos row are written locally
// with updatedon emptied, so the row waits for upload; any other kind writes nothing (false).
[[nodiscard]] bool ActualizarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, QString& Error);
// Writes one JSON object as a row of the table: the members whose names are columns of the
// table give the values (lower-case names first, then any letter case). An empty CampoClave
// takes the table's first required column. False when Objeto is missing or not an object.
[[nodiscard]] bool GuardarJSONEnTablaLocal(const QString& Tabla, const QString& CampoClave, const TJsonValor* Objeto,
                             QString& Error);

// --- The statements, built and not run ----------------------------------------------------------
// Each writer above runs the statement its form here returns, so a caller that must store several
// rows all or nothing builds them first and runs them in one transaction (TLoteSentencias, or
// EjecutarQueriesEnTransaccion). These raise (Excepcion) with the reason the writer would give.
// What they write back into the record happens when the statement is built: a text key without
// a value gets its new GUID then, and an integer key takes (and spends) its sequence number even
// when the statement never runs.

[[nodiscard]] QString SentenciaAgregarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos);
[[nodiscard]] QString SentenciaActualizarRegistroLocal(const QString& Tabla, const QString& CampoClave, TMemTable& Datos);
// The UPDATE when a row with the record's key is stored now, the INSERT otherwise; a failed
// lookup raises "Error al Actualizar/Insertar Registro: " + the reason.
[[nodiscard]] QString SentenciaActualizarInsertarRegistroLocal(const QString& Tabla, const QString& CampoClave,
                                                               TMemTable& Datos);
[[nodiscard]] QString SentenciaBorrarRegistroLocal(const QString& Tabla, const QString& CampoClave, TDataSet& Datos);
// Whether a row whose key column holds Clave is stored; a failed lookup raises as above.
[[nodiscard]] bool ExisteRegistroLocal(const QString& Tabla, const QString& CampoClave, const QString& Clave);

// The statements of one piece of work, stored all or none. Each entry carries the text its
// failure is reported with (the row it writes: "No se puede Agregar PedidoItem: "), so the
// failure still names the row although one transaction ran them all.
//
// The batch follows the keys it writes itself: a row it deleted by key is inserted again, not
// updated, and a key it inserted is updated, not inserted twice, as running the writers one by
// one would do. A statement added as text is not followed. Each UPDATE must change one row,
// each INSERT one row: a row deleted or changed by someone else between the building and the
// running fails the batch instead of being lost.
class TLoteSentencias {
public:
  // The upsert of the current record (ActualizarInsertarRegistroLocal's choice). Raises as the
  // statement forms do; nothing is added then.
  void AgregarRegistro(const QString& Tabla, const QString& CampoClave, TMemTable& Datos, const QString& Prefijo = {});
  // The DELETE of the row with the current record's key.
  void AgregarBorrado(const QString& Tabla, const QString& CampoClave, TDataSet& Datos, const QString& Prefijo = {});
  // A statement of the caller's; FilasEsperadas -1: any number of rows.
  void Agregar(const QString& Sql, const QString& Prefijo = {}, qint64 FilasEsperadas = -1);

  int Cantidad() const { return int(m_sentencias.size()); }
  const QStringList& Sentencias() const { return m_sentencias; }
  QString Prefijo(int Indice) const { return m_prefijos.value(Indice); }

  // Runs every statement in one transaction (EjecutarQueriesEnTransaccion); an empty batch
  // stores nothing and succeeds. Never raises. On failure nothing is stored, Error is the
  // failing entry's prefix followed by the database's error (secret values blanked), and
  // IndiceFallido (when given) the entry's 0-based index, -1 when the failure was not one
  // statement's (the connection, the commit).
  [[nodiscard]] bool Ejecutar(const QString& Tabla, QString& Error, int* IndiceFallido = nullptr) const;

private:
  static QString Llave(const QString& Tabla, const QString& CampoClave, const QString& Clave);
  QStringList m_sentencias;
  QStringList m_prefijos;
  QList<qint64> m_filas;
  // Keys this batch wrote: "table\ncolumn\nkey" (table and column in lower case) -> whether the
  // row exists after the statements so far.
  QHash<QString, bool> m_claves;
};

// A JSON value in the kind of the column it fills, as GuardarJSONEnTablaLocal stores it: null as
// NULL; an integer column takes a whole number, a Boolean (1 or 0) or a text holding a whole
// number; a floating-point column a number, a Boolean or a text holding a number; a text column
// a Boolean as 'T' or 'F' and anything else as its text. An empty text is NULL in a numeric
// column. A value the column cannot hold raises "Valor no válido para el campo " + name + ": "
// + the value.
QVariant ValorJSONParaCampo(const TDefCampo& Def, const TJsonValor& Valor);

// Copies the stored row whose id is Id into Destino's current record (fields of the same name).
// Nothing changes when there is no such row or no current record. Raises
// "Error al actualizar registro desde FS: " + the reason.
void ActualizarRegistroDesdeFS(const QString& Tabla, const QString& Id, TMemTable& Destino, QString& Error);
// Destino in edit on its current record (Editar) or with a new appended record, takes the value
// of every Origen field of the same name, and is posted. Raises what the post raises.
void CopiarRegistroEntreDataSets(bool Editar, TDataSet& Origen, TMemTable& Destino);
