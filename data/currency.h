#pragma once
// Money: a fixed-point count of ten-thousandths in a signed 64-bit integer (1.5 is 15000).
// Arithmetic is exact where it can be and checked for overflow everywhere: an amount that
// leaves the range raises Excepcion("Importe fuera de rango"), never undefined behaviour.
// Two rounding modes, the two the system uses: a half away from zero (the sale lines, the
// typed amounts) and a half to the even neighbour (the platform's float-to-currency).

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

enum class TRedondeo { MitadLejosDeCero, MitadAPar };

class Currency {
public:
  constexpr Currency() = default;
  // From whole units (12 is 12.0000).
  constexpr Currency(int unidades) : m_valor(int64_t(unidades) * 10000) {}

  static constexpr int64_t kEscala = 10000;
  static constexpr Currency DesdeBruto(int64_t diezmilesimos) {
    Currency c;
    c.m_valor = diezmilesimos;
    return c;
  }
  // The nearest amount with four decimals; NaN, infinities and values out of range raise.
  static Currency DesdeDouble(double valor, TRedondeo modo = TRedondeo::MitadAPar);
  // Reads the locale-independent form: optional sign, digits, optional '.' and digits
  // ("1500.0000", "-0.5", "12"). Digits past the fourth decimal are rounded a half away from
  // zero. nullopt for anything else or out of range.
  static std::optional<Currency> DesdeTexto(const QString& texto);

  constexpr int64_t Bruto() const { return m_valor; }
  double ADouble() const { return double(m_valor) / double(kEscala); }
  // The locale-independent text with N decimals (0 to 4), '.' as separator, no grouping:
  // what goes into SQL, JSON and files ("1500.0000" with 4).
  QString ATexto(int decimales = 4) const;

  // Rounded to N decimals (0 to 4; other N give the value unchanged).
  Currency Redondear(int decimales, TRedondeo modo = TRedondeo::MitadLejosDeCero) const;

  Currency operator-() const;
  Currency operator+(Currency otro) const;
  Currency operator-(Currency otro) const;
  Currency& operator+=(Currency otro) { return *this = *this + otro; }
  Currency& operator-=(Currency otro) { return *this = *this - otro; }
  // Products and quotients are computed exactly and rounded once to four decimals.
  Currency Multiplicar(Currency otro, TRedondeo modo = TRedondeo::MitadAPar) const;
  Currency Multiplicar(double factor, TRedondeo modo = TRedondeo::MitadAPar) const;
  Currency Dividir(Currency otro, TRedondeo modo = TRedondeo::MitadAPar) const;  // raises on zero
  Currency Dividir(double divisor, TRedondeo modo = TRedondeo::MitadAPar) const;
  Currency operator*(Currency otro) const { return Multiplicar(otro); }
  Currency operator*(double factor) const { return Multiplicar(factor); }
  Currency operator/(Currency otro) const { return Dividir(otro); }
  Currency operator/(double divisor) const { return Dividir(divisor); }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

  constexpr bool EsCero() const { return m_valor == 0; }
  Currency Abs() const { return m_valor < 0 ? -*this : *this; }

private:
  int64_t m_valor = 0;
};
