#include "data/importes.h"

#include "data/globales_textos.h"
#include "platform/excepcion.h"

#include <cmath>
#include <limits>

Currency RedondearImporte(Currency valor) { return RedondearCurrencyDecimales(iCantidadDecimales, valor); }

Currency RedondearImporte(long double valor) {
  const int decimales = iCantidadDecimales >= 0 && iCantidadDecimales <= 3 ? iCantidadDecimales : 4;
  if (!std::isfinite(valor)) throw Excepcion(QStringLiteral("Importe fuera de rango"));
  // Powers of ten up to 10^4 are exact in a long double: a table gives the same values as pow,
  // which took a fair part of every line's recompute (two calls for each of its amounts).
  static constexpr long double kPotencias[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
  const long double escala = kPotencias[decimales];
  long double y = valor * escala;
  // Six digits past the last kept one are far beyond what the amounts carry and far above the
  // error of a long double product of them.
  y = std::round(y * 1e6L) / 1e6L;
  y = y >= 0 ? std::floor(y + 0.5L) : std::ceil(y - 0.5L);
  const long double bruto = y * kPotencias[4 - decimales];
  if (bruto > static_cast<long double>(std::numeric_limits<int64_t>::max()) ||
      bruto < static_cast<long double>(std::numeric_limits<int64_t>::min()))
    throw Excepcion(QStringLiteral("Importe fuera de rango"));
  return Currency::DesdeBruto(static_cast<int64_t>(bruto));
}

Currency ImporteConIVA(Currency neto, Currency porcIVA) {
  return RedondearImporte(static_cast<long double>(neto.Bruto()) / Currency::kEscala *
                          (1.0L + static_cast<long double>(porcIVA.Bruto()) / Currency::kEscala / 100.0L));
}
