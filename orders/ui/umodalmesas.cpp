/*
 * Runs a modal window through the installed runner, kept in a function-local static, or through
 * Ventana.exec while empty.
 */
#include "orders/ui/umodalmesas.h"

#include <QDialog>

namespace {
std::function<int(QDialog&)>& Ejecutor() {
  static std::function<int(QDialog&)> e;
  return e;
}
}  // namespace

void InstalarEjecutorModalMesas(std::function<int(QDialog&)> E) { Ejecutor() = std::move(E); }

int EjecutarModalMesas(QDialog& Ventana) { return Ejecutor() ? Ejecutor()(Ventana) : Ventana.exec(); }
