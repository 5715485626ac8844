/*
 * Runs a modal window through the installed runner, held in a function-local static, or through
 * Ventana.exec while empty.
 */
#include "orders/ui/upedidos_modal.h"

#include <utility>

namespace {
TEjecutorModalPedidos& Ejecutor() {
  static TEjecutorModalPedidos e;
  return e;
}
}  // namespace

void InstalarEjecutorModalPedidos(TEjecutorModalPedidos E) { Ejecutor() = std::move(E); }

int EjecutarModalPedidos(QDialog& Ventana) { return Ejecutor() ? Ejecutor()(Ventana) : Ventana.exec(); }
