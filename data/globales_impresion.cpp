/*
 * Holds the print flag and claims it by atomic compare-and-exchange.
 */
#include "data/globales_impresion.h"

std::atomic<bool> ImpresionEnCurso{false};

bool TomarImpresionEnCurso() {
  bool Libre = false;
  return ImpresionEnCurso.compare_exchange_strong(Libre, true);
}
