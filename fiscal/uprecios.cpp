/*
 * Takes both percentages out of a gross price: 121 at 21 and 0 gives 100.
 */
#include "fiscal/uprecios.h"

double PrecioSinImpuestos(double Bruto, double Tasa1, double Tasa2) { return Bruto / ((Tasa1 + Tasa2) / 100 + 1); }
