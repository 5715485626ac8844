/*
 * Copies a text character by character, dropping control characters and escaping quotes: a"b
 * becomes a\["]b.
 */
#include "printing/utextotspl.h"

QString TextoSeguroTSPL(const QString& Texto) {
  QString limpio;
  limpio.reserve(Texto.size());
  for (const QChar c : Texto) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
    if (c == QLatin1Char('"')) limpio += QStringLiteral("\\[\"]");
    else limpio += c;
  }
  return limpio;
}
