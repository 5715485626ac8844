// The key rules of a sale line's two edits.
#include "sale/uteclasrenglon.h"

namespace {
bool EsSeparador(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); }
// isDigit also accepts the digits of other scripts, so the limit of 128 keeps only 0 to 9.
bool Pasa(QChar c) { return c.isDigit() && c.unicode() < 128; }
}  // namespace

std::optional<QChar> TeclaEditCantidad(QChar Caracter, bool NegativeQuantity, bool Fraccionario, QChar Separador) {
  if (Caracter == QLatin1Char('-')) return NegativeQuantity ? std::optional<QChar>(Caracter) : std::nullopt;
  // Comparing with Separador as well covers a separator that is neither comma nor point. Whichever
  // key was typed, the edit receives Separador.
  if (EsSeparador(Caracter) || Caracter == Separador) return Fraccionario ? std::optional<QChar>(Separador) : std::nullopt;
  if (Caracter == QLatin1Char('+') || Pasa(Caracter)) return Caracter;
  return std::nullopt;
}

std::optional<QString> TeclaEditPrecio(QChar Caracter, const QString& Texto, QChar Separador) {
  if (EsSeparador(Caracter) || Caracter == Separador) {
    if (Texto.contains(Separador)) return std::nullopt;
    // With a comma as separator, an empty edit receives "0," and one holding "12" receives just
    // ",".
    return Texto.isEmpty() ? QStringLiteral("0") + Separador : QString(Separador);
  }
  if (Caracter == QLatin1Char('+') || Caracter == QLatin1Char('-') || Pasa(Caracter)) return QString(Caracter);
  return std::nullopt;
}
