#pragma once
// The in-memory indexes of the products table that the counter's lookups use: ixdID (unique),
// ixsCodProducto, and ixsEan to ixsEan5 without letter case, and the word index of the typed
// search over the name, the code and the barcodes; built once at the end. Raises what
// the table raises (a missing column).

class TMemTable;

void IndexarProductosEnMemoria(TMemTable& Productos);
