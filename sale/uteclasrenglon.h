#pragma once
// The key rules of a sale line's quantity and price edits, without a window: what a typed
// character becomes, or that it is refused. The line panel (sale/ui/) asks them for every key
// press; Backspace and Tab never reach them (they always pass).

#include <QChar>
#include <QString>
#include <optional>

// The quantity edit: "-" only when the line takes negative quantities; "," and "." become the
// decimal separator for a fractional product and are refused otherwise; "+" and the digits pass;
// anything else is refused.
std::optional<QChar> TeclaEditCantidad(QChar Caracter, bool NegativeQuantity, bool Fraccionario, QChar Separador);

// The price edit, given its text: "," and "." become the decimal separator, refused when the text
// already holds one, and typed as "0" and the separator into an empty edit; "+", "-" and the
// digits pass; anything else is refused. The result is the text typed in place of the key.
std::optional<QString> TeclaEditPrecio(QChar Caracter, const QString& Texto, QChar Separador);
