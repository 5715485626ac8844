#pragma once
// The one quoting of data texts inside a TSPL quoted string, shared by every TSPL document (the
// sale document, the receipts, the barcode labels): a product name or a setting must not be able
// to close the string and add commands of its own.

#include <QString>

// A TSPL quoted string's content: '"' written as \["], control characters (U+0000-U+001F,
// U+007F) dropped. The result goes to the printer as UTF-8.
QString TextoSeguroTSPL(const QString& Texto);
