/*
 * Does the checked arithmetic, rounding and text conversion of money held as raw ten-thousandths.
 * Integer operations widen to 128 bits, round once in DividirRedondeando and return to 64 bits
 * through AEntero64, which raises when the result does not fit. Operations with a double go
 * through RedondearDouble instead, in long double. DesdeTexto is the exception on failure: it
 * returns nullopt rather than raising.
 */
#include "data/currency.h"

#include "platform/excepcion.h"

#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

[[noreturn]] void FueraDeRango() { throw Excepcion(QStringLiteral("Importe fuera de rango")); }

int64_t AEntero64(i128 v) {
  if (v > i128(std::numeric_limits<int64_t>::max()) || v < i128(std::numeric_limits<int64_t>::min())) FueraDeRango();
  return int64_t(v);
}

// numerador / divisor (divisor > 0) rounded to an integer by the mode.
i128 DividirRedondeando(i128 numerador, i128 divisor, TRedondeo modo) {
  // Rounding works on the magnitude, so both signs behave alike. Comparing twice the remainder
  // with the divisor finds the half without fractions: 12450 by 100 leaves 50, a tie, giving 125
  // away from zero or 124 to even.
  const bool negativo = numerador < 0;
  const i128 a = negativo ? -numerador : numerador;
  i128 q = a / divisor;
  const i128 r = a % divisor;
  const i128 doble = r * 2;
  if (doble > divisor || (doble == divisor && (modo == TRedondeo::MitadLejosDeCero || (q % 2) != 0))) ++q;
  return negativo ? -q : q;
}

// A double scaled and rounded to an integer by the mode, checked against the 64-bit range.
int64_t RedondearDouble(long double x, TRedondeo modo) {
  if (!std::isfinite(x)) FueraDeRango();
  long double r;
  if (modo == TRedondeo::MitadLejosDeCero) {
    r = std::roundl(x);
  } else {
    // Works for negatives too: -2.5 has floor -3 and diff 0.5, and as -3 is odd it moves up to -2.
    r = std::floor(x);
    const long double diff = x - r;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
  }
  // Checked before the cast, because converting a floating value outside the integer's range is
  // undefined.
  if (r >= 9.2233720368547758e18L || r < -9.2233720368547758e18L) FueraDeRango();
  return int64_t(r);
}

// Indexed by 4 minus the decimals kept: two decimals give a step of 100 raw units.
const int64_t kPotencias[] = {1, 10, 100, 1000, 10000};

}  // namespace

Currency Currency::DesdeDouble(double valor, TRedondeo modo) {
  // Scaled in extended precision, so the nearest ten-thousandth is found for every double in range.
  return DesdeBruto(RedondearDouble(static_cast<long double>(valor) * kEscala, modo));
}

std::optional<Currency> Currency::DesdeTexto(const QString& texto) {
  const QString t = texto.trimmed();
  int i = 0;
  bool negativo = false;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
    negativo = t[i] == QLatin1Char('-');
    ++i;
  }
  i128 entero = 0;
  int digitos = 0;
  // isDigit also accepts digits of other scripts, which the subtraction of '0' would misread;
  // hence the limit of 128.
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos) {
    entero = entero * 10 + (t[i].unicode() - '0');
    // Checked at every digit, so a very long text cannot overflow the 128-bit accumulator.
    if (entero > i128(std::numeric_limits<int64_t>::max())) return std::nullopt;
  }
  i128 fraccion = 0;
  int decimales = 0;
  bool redondearArriba = false;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digitos) {
      const int d = t[i].unicode() - '0';
      if (decimales < 4) {
        fraccion = fraccion * 10 + d;
        ++decimales;
      } else if (decimales == 4) {
        // Only the fifth decimal decides: 1.00005 gives raw 10001 and 1.000049 gives 10000. Later
        // digits are read but change nothing.
        redondearArriba = d >= 5;  // a half away from zero on the fifth decimal
        ++decimales;
      }
    }
  }
  // Rejects leftovers such as the comma in 1,5 and texts without digits, while .5 and 5. pass.
  if (i != t.size() || digitos == 0) return std::nullopt;
  for (int k = std::min(decimales, 4); k < 4; ++k) fraccion *= 10;
  i128 total = entero * kEscala + fraccion + (redondearArriba ? 1 : 0);
  // The sign comes after the rounding, so -1.00005 becomes raw -10001, away from zero.
  if (negativo) total = -total;
  if (total > i128(std::numeric_limits<int64_t>::max()) || total < i128(std::numeric_limits<int64_t>::min()))
    return std::nullopt;
  return DesdeBruto(int64_t(total));
}

QString Currency::ATexto(int decimales) const {
  if (decimales < 0) decimales = 0;
  if (decimales > 4) decimales = 4;
  const Currency r = Redondear(decimales, TRedondeo::MitadLejosDeCero);
  // The sign is taken after rounding, so -0.001 with two decimals prints 0.00 without a minus.
  const bool negativo = r.m_valor < 0;
  // Digits written from the end into a buffer: amounts are formatted for every logged line.
  const uint64_t a = negativo ? uint64_t(0) - uint64_t(r.m_valor) : uint64_t(r.m_valor);
  uint64_t entero = a / uint64_t(kEscala);
  uint64_t fraccion = (a % uint64_t(kEscala)) / uint64_t(kPotencias[4 - decimales]);
  char buffer[32];
  char* p = buffer + sizeof buffer;
  if (decimales > 0) {
    for (int i = 0; i < decimales; ++i, fraccion /= 10) *--p = char('0' + fraccion % 10);
    *--p = '.';
  }
  // Runs at least once, so amounts below one unit still get their leading 0.
  do {
    *--p = char('0' + entero % 10);
    entero /= 10;
  } while (entero > 0);
  if (negativo) *--p = '-';
  return QString::fromLatin1(p, qsizetype(buffer + sizeof buffer - p));
}

Currency Currency::Redondear(int decimales, TRedondeo modo) const {
  if (decimales < 0 || decimales >= 4) return *this;
  const int64_t paso = kPotencias[4 - decimales];
  return DesdeBruto(AEntero64(DividirRedondeando(m_valor, paso, modo) * paso));
}

Currency Currency::operator-() const {
  // The lowest 64-bit value has no positive counterpart.
  if (m_valor == std::numeric_limits<int64_t>::min()) FueraDeRango();
  return DesdeBruto(-m_valor);
}

Currency Currency::operator+(Currency otro) const { return DesdeBruto(AEntero64(i128(m_valor) + otro.m_valor)); }

Currency Currency::operator-(Currency otro) const { return DesdeBruto(AEntero64(i128(m_valor) - otro.m_valor)); }

Currency Currency::Multiplicar(Currency otro, TRedondeo modo) const {
  // The raw product carries the scale twice: 1.5 by 2 is 15000 * 20000, and dividing by 10000
  // leaves 30000.
  return DesdeBruto(AEntero64(DividirRedondeando(i128(m_valor) * otro.m_valor, kEscala, modo)));
}

Currency Currency::Multiplicar(double factor, TRedondeo modo) const {
  return DesdeBruto(RedondearDouble(static_cast<long double>(m_valor) * factor, modo));
}

Currency Currency::Dividir(Currency otro, TRedondeo modo) const {
  if (otro.m_valor == 0) throw Excepcion(QStringLiteral("División por cero"));
  // Scaling the dividend first keeps the four decimals: 1 by 3 is 100000000 / 30000, raw 3333.
  i128 num = i128(m_valor) * kEscala;
  i128 den = otro.m_valor;
  // DividirRedondeando needs a positive divisor, so both signs are turned.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return DesdeBruto(AEntero64(DividirRedondeando(num, den, modo)));
}

Currency Currency::Dividir(double divisor, TRedondeo modo) const {
  if (divisor == 0 || !std::isfinite(divisor)) throw Excepcion(QStringLiteral("División por cero"));
  return DesdeBruto(RedondearDouble(static_cast<long double>(m_valor) / divisor, modo));
}
