#pragma once
// The format patterns of the printed documents, with the system's regional separators.
//
// One routine for three kinds of pattern:
// - with '%': printf-like directives %s, %d and %f with an optional '-' (left-justify), a width
//   and, for %f, ".N" decimals ("%.4f X %-10s", "%10s      ", "%-25s   %-15s"); "%%" is a '%';
// - a date and time pattern, when the value is a QDateTime: dd, mm (the month, or the minutes
//   right after an hour), yy, yyyy, HH/hh, MM after an hour (minutes), nn (minutes), ss, zzz; '/'
//   stands for the date separator and ':' for the time separator ("dd/mm/yy HH:MM:ss");
// - a number pattern otherwise: '0' digits before the point set the least integer digits, '0' or
//   '#' after it the decimals ("#0.00", "0000", "00000000").
// Decimals use SeparadorDecimal(); a half rounds away from zero. A value missing for a
// directive prints nothing.

#include <QString>
#include <QVariant>
#include <QVariantList>

QString FormatoPascal(const QString& Patron, const QVariantList& Valores);
