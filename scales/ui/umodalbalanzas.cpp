/*
 * Keeps one replaceable modal runner in a function-local static, which the installer overwrites
 * and the run function consults.
 */
#include "scales/ui/umodalbalanzas.h"

#include <QDialog>
#include <utility>

namespace {
// Built on first use, so installing a runner does not depend on the initialisation order of other
// statics.
TEjecutorModal& Ejecutor() {
  static TEjecutorModal e;
  return e;
}
}  // namespace

void InstalarEjecutorModalBalanzas(TEjecutorModal E) { Ejecutor() = std::move(E); }

int EjecutarModalBalanzas(QDialog& Ventana) {
  const TEjecutorModal& e = Ejecutor();
  return e ? e(Ventana) : EjecutarModal(Ventana);
}
