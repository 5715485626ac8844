#pragma once
// The arithmetic of the sale line: fixed-point values multiplied in extended floating point and
// stored back to four decimals (to the nearest, as the money type converts), the company
// rounding of every stored amount, and the row writes that skip a column the table lacks.

#include "data/currency.h"

#include <QString>
#include <QVariant>

class TDataSet;

namespace calculo_renglon {

// To four decimals, to the nearest (a half to the even neighbour).
Currency A4(long double valor);
// The company rounding of money (RedondearImporte, data/importes.h): iCantidadDecimales decimals
// (0 to 3, a half away from zero; any other count leaves the four decimals).
Currency RD(long double valor);
inline long double LD(Currency c) { return static_cast<long double>(c.ADouble()); }
// Text of an amount for the log, with a point and four decimals.
inline QString T(Currency c) { return c.ATexto(4); }

// Writes a column of the current record when the table has it.
void EscribirSiExiste(TDataSet& tabla, const QString& columna, const QVariant& valor);
// A money column of the current record; 0 when absent or null.
Currency LeerMoneda(TDataSet& tabla, const QString& columna);
QString LeerTexto(TDataSet& tabla, const QString& columna);

}  // namespace calculo_renglon
