#pragma once
// What the second-generation Epson document routine says beyond the shared messages.

#include <QString>

// The printer's reason for refusing an opening, with advice when it names a missing field: the
// customer's CUIT, address or locality are the fields the customer block can leave empty.
QString TextoErrorAperturaEpson2G(const QString& TextoError);
