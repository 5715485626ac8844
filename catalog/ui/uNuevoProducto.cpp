#include "catalog/ui/uNuevoProducto.h"

#include "data/globales.h"

// The editor window is not part of the program yet: nothing is edited or created.
bool EditarProducto(TMemTable&, QWidget*) {
  EscribirLog(QStringLiteral("El editor de productos no está disponible"));
  return false;
}

bool NuevoProducto(TMemTable&, QWidget*) {
  EscribirLog(QStringLiteral("El editor de productos no está disponible"));
  return false;
}
