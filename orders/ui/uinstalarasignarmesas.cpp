/*
 * Registers a lambda under the window's class name; each call builds a new one on Padre.
 */
#include "orders/ui/uinstalarasignarmesas.h"

#include "kit/uventanas.h"
#include "orders/ui/uasignarmesas.h"

void InstalarAsignarMesas() {
  InstalarFabricaVentana(QStringLiteral("TfrmAsignarMesas"),
                         [](QWidget* Padre) -> QWidget* { return new TfrmAsignarMesas(Padre); });
}
