#include "catalog/ui/uListProveedores.h"

bool NuevoProveedor(TMemTable&, QWidget*) { return false; }
