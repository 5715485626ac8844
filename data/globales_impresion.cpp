#include "data/globales_impresion.h"

std::atomic<bool> ImpresionEnCurso{false};
