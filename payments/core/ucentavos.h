#pragma once
// Amounts sent to terminals and gateways as whole cents.

#include "data/currency.h"

#include <QtGlobal>

// The amount in whole cents, rounded to the nearest cent a half away from zero as the amount
// reads in decimals (its shortest exact text), so that no binary remainder moves a cent: 10.29
// gives 1029, 1000 gives 100000, 1.005 gives 101 and -1.005 gives -101. NaN, the infinities and
// amounts of 9e16 or more in size give 0.
qint64 ImporteEnCentavos(double importe);
// The same from the money type, exactly: 10.2950 gives 1030.
qint64 ImporteEnCentavos(Currency importe);
