#pragma once
// Small readers shared by the engine's saving steps (not part of the engine's contract).

#include "data/currency.h"
#include "platform/memtable.h"

#include <QString>

namespace CobroComun {

// Whether the table exists, is open and has that column (found without regard to letter case).
inline bool TieneColumna(TMemTable* Tabla, const QString& Columna) {
  return Tabla && Tabla->Active() && Tabla->IndiceCampo(Columna) >= 0;
}

// The column of the current row as text; empty without a table, a row or the column.
inline QString Texto(TMemTable* Tabla, const QString& Columna) {
  if (!TieneColumna(Tabla, Columna) || Tabla->Eof()) return {};
  return Tabla->FieldByName(Columna).AsString();
}

inline double Numero(TDataSet& Tabla, const QString& Columna) { return Tabla.FieldByName(Columna).AsFloat(); }

// A money column of the current row: the value rounded to four decimals.
inline Currency Moneda(TDataSet& Tabla, const QString& Columna) {
  return Currency::DesdeDouble(Tabla.FieldByName(Columna).AsFloat(), TRedondeo::MitadLejosDeCero);
}

// Moves Productos to the product of that id (through its id index when it has one) after
// switching its filter off; false when there is no such product.
inline bool UbicarProducto(TMemTable& Productos, const QString& idProducto) {
  Productos.SetFiltered(false);
  Productos.SetFilter(QString());
  if (Productos.HasIndex(QStringLiteral("ixdID"))) return Productos.FindKey(QStringLiteral("ixdID"), idProducto);
  return Productos.Locate(QStringLiteral("id"), idProducto);
}

}  // namespace CobroComun
