#pragma once
// The supplier list "Listado de Proveedores" and the new-supplier dialog the purchase window
// shares with it.

#include <QtGlobal>

class QWidget;
class TMemTable;

// The new-supplier dialog on a table with the columns of Proveedores: on OK the appended row goes
// through the cloud as a new row. Whether a supplier was stored; a failure has been shown.
bool NuevoProveedor(TMemTable& Proveedores, QWidget* Padre = nullptr);
