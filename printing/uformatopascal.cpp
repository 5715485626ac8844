/*
 * Formats values by a text pattern. FormatoPascal chooses the routine: a '%' anywhere selects
 * Printf whatever the value is, otherwise a QDateTime as first value selects Fecha, and the rest
 * goes to Numero. Printf and Numero both leave rounding and the decimal separator to Fijo.
 */
#include "printing/uformatopascal.h"

#include "data/globales_textos.h"

#include <QDateTime>
#include <cmath>

namespace {

// Value with Decimales digits after the point, half away from zero, the regional separator.
QString Fijo(double Valor, int Decimales) {
  const double escala = std::pow(10.0, Decimales);
  const double redondeado = std::round(Valor * escala) / escala;
  QString texto = QString::number(redondeado, 'f', Decimales);
  // A small negative such as -0.001 with two decimals rounds to "-0.00"; the sign is dropped so
  // that it reads as zero. This has to come before the point is replaced, because the text
  // compared with also uses a point.
  if (texto == QStringLiteral("-") + QString::number(0.0, 'f', Decimales)) texto.remove(0, 1);
  return texto.replace(QLatin1Char('.'), SeparadorDecimal());
}

// Reads the pattern once from left to right. Each directive takes the next value, while "%%" takes
// none.
QString Printf(const QString& Patron, const QVariantList& Valores) {
  QString salida;
  int valor = 0;
  for (qsizetype i = 0; i < Patron.size(); ++i) {
    const QChar c = Patron.at(i);
    if (c != QLatin1Char('%')) {
      salida += c;
      continue;
    }
    if (i + 1 < Patron.size() && Patron.at(i + 1) == QLatin1Char('%')) {
      salida += QLatin1Char('%');
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    bool izquierda = false;
    if (j < Patron.size() && Patron.at(j) == QLatin1Char('-')) {
      izquierda = true;
      ++j;
    }
    int ancho = 0;
    while (j < Patron.size() && Patron.at(j).isDigit()) ancho = ancho * 10 + Patron.at(j++).digitValue();
    // -1 means that no precision was given, which for %f becomes two decimals; "%.0f" keeps its
    // explicit zero.
    int decimales = -1;
    if (j < Patron.size() && Patron.at(j) == QLatin1Char('.')) {
      decimales = 0;
      ++j;
      while (j < Patron.size() && Patron.at(j).isDigit()) decimales = decimales * 10 + Patron.at(j++).digitValue();
    }
    // A directive cut off by the end of the pattern prints nothing.
    if (j >= Patron.size()) break;
    const QChar tipo = Patron.at(j).toLower();
    // Leaves the index on the type letter, so the loop's own increment moves past the directive.
    i = j;
    const QVariant v = valor < Valores.size() ? Valores.at(valor) : QVariant();
    ++valor;
    QString texto;
    if (tipo == QLatin1Char('f')) texto = Fijo(v.toDouble(), decimales < 0 ? 2 : decimales);
    else if (tipo == QLatin1Char('d')) texto = QString::number(v.toLongLong());
    else texto = v.toString();
    // The width is a minimum and longer text is not cut. With "ab", "%5s" gives three spaces and
    // "ab", and "%-5s" puts the spaces after it.
    if (texto.size() < ancho) {
      const QString relleno(ancho - texto.size(), QLatin1Char(' '));
      texto = izquierda ? texto + relleno : relleno + texto;
    }
    salida += texto;
  }
  return salida;
}

QString Fecha(const QString& Patron, const QDateTime& Momento) {
  const QDate d = Momento.date();
  const QTime t = Momento.time();
  QString salida;
  // Tells minutes from months: an hour sets it, and separators leave it set, so in "dd/mm/yy
  // HH:MM:ss" the first pair is the month and the second the minutes. A day, a year or the minutes
  // themselves clear it.
  bool trasHora = false;
  for (qsizetype i = 0; i < Patron.size();) {
    const QChar c = Patron.at(i);
    qsizetype n = 1;
    while (i + n < Patron.size() && Patron.at(i + n).toLower() == c.toLower()) ++n;
    const QChar k = c.toLower();
    const auto dos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (k == QLatin1Char('d')) {
      salida += n >= 2 ? dos(d.day()) : QString::number(d.day());
      trasHora = false;
    } else if (k == QLatin1Char('y')) {
      salida += n >= 4 ? QString::number(d.year()) : dos(d.year() % 100);
      trasHora = false;
    } else if (k == QLatin1Char('m')) {
      if (trasHora) salida += n >= 2 ? dos(t.minute()) : QString::number(t.minute());
      else salida += n >= 2 ? dos(d.month()) : QString::number(d.month());
      trasHora = false;
    } else if (k == QLatin1Char('h')) {
      salida += n >= 2 ? dos(t.hour()) : QString::number(t.hour());
      trasHora = true;
    } else if (k == QLatin1Char('n')) {
      salida += n >= 2 ? dos(t.minute()) : QString::number(t.minute());
    } else if (k == QLatin1Char('s')) {
      salida += n >= 2 ? dos(t.second()) : QString::number(t.second());
    } else if (k == QLatin1Char('z')) {
      salida += QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    } else {
      // Other characters are copied one at a time, even when the run found above is longer, so
      // none is lost.
      n = 1;
      if (c == QLatin1Char('/')) salida += SeparadorFecha();
      else if (c == QLatin1Char(':')) salida += SeparadorHora();
      else salida += c;
    }
    i += n;
  }
  return salida;
}

QString Numero(const QString& Patron, double Valor) {
  const qsizetype punto = Patron.indexOf(QLatin1Char('.'));
  const QString entera = punto < 0 ? Patron : Patron.left(punto);
  const int decimales = punto < 0 ? 0 : int(Patron.size() - punto - 1);
  const int minimo = int(entera.count(QLatin1Char('0')));
  QString texto = Fijo(Valor, decimales);
  const bool negativo = texto.startsWith(QLatin1Char('-'));
  // The sign is set aside while zeros are added, so -7 with "000" becomes "-007" and not "0-7".
  if (negativo) texto.remove(0, 1);
  const qsizetype sep = texto.indexOf(SeparadorDecimal());
  const qsizetype digitos = sep < 0 ? texto.size() : sep;
  if (digitos < minimo) texto.prepend(QString(minimo - digitos, QLatin1Char('0')));
  // Without a '0' before the point a lone leading zero is dropped: "#.00" turns 0.5 into a
  // separator and "50". With no decimals the zero stays, since the text would otherwise be empty.
  if (minimo == 0 && texto.startsWith(QLatin1Char('0')) && digitos == 1 && sep > 0) texto.remove(0, 1);
  return negativo ? QStringLiteral("-") + texto : texto;
}

}  // namespace

QString FormatoPascal(const QString& Patron, const QVariantList& Valores) {
  if (Patron.contains(QLatin1Char('%'))) return Printf(Patron, Valores);
  if (!Valores.isEmpty() && Valores.first().metaType().id() == QMetaType::QDateTime)
    return Fecha(Patron, Valores.first().toDateTime());
  return Numero(Patron, Valores.isEmpty() ? 0.0 : Valores.first().toDouble());
}
