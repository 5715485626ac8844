#pragma once
// What the back office's logic shares: the database-built GUID of the reversing movements, the
// check for an optional column, the in-memory stock that follows the file after a commit, and a
// listed row's field read as text.

#include "data/currency.h"

#include <QMap>
#include <QString>

class TMemTable;

// A random GUID built by the database itself, so one INSERT ... SELECT gives every copied row its
// own id.
inline constexpr char kGuidSQL[] =
    "lower(hex(randomblob(4))) || '-' || lower(hex(randomblob(2))) || '-' || lower(hex(randomblob(2))) || '-' || "
    "lower(hex(randomblob(2))) || '-' || lower(hex(randomblob(6)))";

// Whether the local table has the column (lower case); false when the table is unknown.
bool TablaTieneColumna(const QString& Tabla, const QString& Columna);

// The current row's field as text; empty when the table lacks the field or has no row.
QString TextoCampo(const TMemTable& Tabla, const char* Campo);

// Adds each product's change to its in-memory rStock (products the table does not hold are
// skipped; a failed row is logged and cancelled). The filter is cleared first, as every writer of
// the main window's Productos does.
void MoverStockEnMemoria(TMemTable& Productos, const QMap<QString, Currency>& Cambios);
