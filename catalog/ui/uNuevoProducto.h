#pragma once
// TfrmNuevoProducto ("Productos"): one product created or changed, over a row of a products
// dataset the caller hands in. Its rules are catalog/unuevoproducto_logica.h's.

#include "platform/memtable.h"

class QWidget;

// Edits the current row of Productos; true when the product was saved. The dataset's current
// row, filter and controls are as they were when it returns.
bool EditarProducto(TMemTable& Productos, QWidget* Padre = nullptr);
// Creates a product as a new row of Productos; true when it was saved.
bool NuevoProducto(TMemTable& Productos, QWidget* Padre = nullptr);
