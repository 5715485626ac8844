/*
 * Runs modal dialogs through a replaceable runner, kept in a function-local static so it exists at
 * first use.
 */
#include "accounts/ui/ucuentas_modal.h"

namespace {
TEjecutorModalCuentas& Ejecutor() {
  static TEjecutorModalCuentas e;
  return e;
}
}  // namespace

void InstalarEjecutorModalCuentas(TEjecutorModalCuentas E) { Ejecutor() = std::move(E); }

int EjecutarModalCuentas(QDialog& Ventana) { return Ejecutor() ? Ejecutor()(Ventana) : Ventana.exec(); }
