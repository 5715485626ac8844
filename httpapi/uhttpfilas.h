#pragma once
// What the order routes share: the caller check of a write route, and a dataset row filled from
// a posted JSON object by column name.
//
// Order rows posted by the apps are objects whose keys are column names (letter case ignored).
// A key naming a floating-point column takes the value read as a number (a number, or a text
// holding one); a value that cannot be read so leaves the column unset, without error. A key
// naming any other column takes the JSON value (ValorJSONParaCampo: Booleans as 'T'/'F' in a text
// column; a value the column cannot hold raises). A key naming no column is handed to the
// caller's notice and skipped.

#include "platform/json.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TMemTable;

// Whether the caller may write: EsSolicitudAutorizada on the header lines, or, for an object
// body, a top-level "param_idvendedor" / "param_codigo" pair (texts) that ValidarVendedorApp
// accepts (a waiter's pair or the LAN pair). A database failure raises.
bool EscrituraHTTPAdmitida(const QStringList& Cabeceras, const TJsonValor* Cuerpo);

struct TReglasFilaJSON {
  // Called for each key before it is written; false skips the key (it is not a column).
  std::function<bool(const QString& Clave, const TJsonValor& Valor)> Antes;
  // Called for each key that names no column.
  std::function<void(const QString& Clave)> Desconocida;
};

// Fills the current record of Datos (in edit or insert) from the members of Objeto, in document
// order. Raises what ValorJSONParaCampo raises.
void LlenarFilaDesdeJSON(TMemTable& Datos, const TJsonValor& Objeto, const TReglasFilaJSON& Reglas = {});

// A member by name without regard to letter case (the exact name first); nullptr when none.
const TJsonValor* MiembroSinMayusculas(const TJsonValor& Objeto, const QString& Nombre);
TJsonValor* MiembroSinMayusculas(TJsonValor& Objeto, const QString& Nombre);
// Sets a member (found without regard to case) to Valor, adding it under Nombre when missing.
void PonerMiembro(TJsonValor& Objeto, const QString& Nombre, TJsonValor Valor, TJsonDocumento::AllocatorType& A);
// A text JSON value owned by the allocator.
TJsonValor TextoJSON(const QString& Texto, TJsonDocumento::AllocatorType& A);

// The ids among Ids that a stored row of the table already has, deleted rows included (an id is
// never given twice); one lookup. A database failure raises.
QSet<QString> IdsGuardados(const QString& Tabla, const QStringList& Ids);
