#pragma once
// What a department sale does to its line: the amount the cashier typed under a department
// product (type "U") becomes the line's price, or, where identical products share one line, is
// added to the price that line already holds. Plain values; the main window's department command
// applies them to the line it added.

#include "data/currency.h"

#include <QString>

// The amount typed in the department dialog, read as money (TextoACurrency) and taken as a
// positive value: "-50" sells 50, as a department sale never returns goods. A text without
// digits gives 0.
Currency MontoVentaRubro(const QString& Texto);

// The line's new price. With AgruparIdenticos and a price already more than 0.001 away from zero
// (a second department sale of the same department on the one shared line) the amount is added
// to it; otherwise the line is priced at the amount.
Currency PrecioVentaRubro(Currency PrecioActual, Currency Monto, bool AgruparIdenticos);
