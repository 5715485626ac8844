#include "scales/ui/uinstalar_balanzas.h"

void InstalarBalanzas() {}
