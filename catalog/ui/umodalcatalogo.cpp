/*
 * Runs a catalog dialog through one process-wide runner that can be replaced, or through
 * EjecutarModal while none is installed.
 */
#include "catalog/ui/umodalcatalogo.h"

#include <QDialog>
#include <utility>

namespace {
TEjecutorModal& Ejecutor() {
  static TEjecutorModal e;
  return e;
}
}  // namespace

void InstalarEjecutorModalCatalogo(TEjecutorModal E) { Ejecutor() = std::move(E); }

int EjecutarModalCatalogo(QDialog& Ventana) {
  const TEjecutorModal& e = Ejecutor();
  return e ? e(Ventana) : EjecutarModal(Ventana);
}
