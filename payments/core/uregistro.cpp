/*
 * Passes provider lines to the program's two logs and swallows whatever the writing throws.
 */
#include "payments/core/uregistro.h"

#include "data/globales.h"

void RegistrarProveedor(const QString& Texto) {
  try {
    EscribirLog(Texto);
  } catch (...) {}
}

void RegistrarTiempoProveedor(const QString& Texto) {
  try {
    EscribirLogTiempo(Texto);
  } catch (...) {}
}
