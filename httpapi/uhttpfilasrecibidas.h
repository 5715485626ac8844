#pragma once
// What the kitchen and upload routes share: the filling of a working row from a JSON object that
// another device posted, and the generic customer. (The caller check of a write route is
// EscrituraHTTPAdmitida, uhttpfilas.h.)
//
// A working row is the current record of an in-memory table given a local table's columns
// (CreaEstructura). Keys of the posted object are matched to columns without regard to letter
// case; a virtual column ("__" prefix) is never filled from outside. The rows of one request
// are stored all or nothing through TLoteSentencias (data/globales_filas.h).

#include "platform/json.h"

#include <QSet>
#include <QString>

class TMemTable;

// The index of the column a key names (letter case ignored; virtual columns never), -1 when none.
int ColumnaDeClave(const TMemTable& Fila, const QString& Clave);

// How a member of the posted object goes into a column.
enum class TLecturaColumna {
  // Integer columns take the value read as an integer, float columns read as a number, every
  // other column the JSON value; a value that cannot be read leaves the column unset. Keys that
  // name no column are skipped.
  Tipada,
  // Float columns take the value read as a number (unset when it cannot be read), every other
  // column the JSON value; a key that names no column raises.
  FlotantesSinValor,
  // The same, but a value a float column cannot read raises too.
  FlotantesEstrictos,
};
// Fills the record in edit from the object's members in document order, skipping the names in
// Saltar (compared exactly). Ultima, when given, receives the key being written, so that a
// failure can name it. Raises "Campo desconocido: " + key, or "Valor no numérico para " + key.
void LlenarFilaRecibida(TMemTable& Fila, const TJsonValor& Objeto, TLecturaColumna Lectura,
                         const QSet<QString>& Saltar = {}, QString* Ultima = nullptr);
// A JSON value as the working row holds it: strings as text, integers as integers, other numbers
// as doubles, booleans as 'T'/'F', null as no value, objects and arrays as their compact text.
QVariant ValorJSONParaFila(const TJsonValor& Valor);

// Sets a column by name when the row has it (letter case ignored); false when it has not.
bool FijarSiExiste(TMemTable& Fila, const QString& Columna, const QVariant& Valor);
// Whether the row has the column (letter case ignored).
bool TieneColumna(const TMemTable& Fila, const QString& Columna);
// The value of a column by name in the record being edited or the current one; an invalid
// QVariant when the column is unset or the row has no such column.
QVariant ValorDeColumna(const TMemTable& Fila, const QString& Columna);
