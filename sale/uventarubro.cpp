#include "sale/uventarubro.h"

#include "data/globales_textos.h"

namespace {
// A price this close to zero is a line that was just made, not one that already sold an amount.
constexpr Currency kPrecioSinVenta = Currency::DesdeBruto(10);  // 0.001
}  // namespace

Currency MontoVentaRubro(const QString& Texto) { return TextoACurrency(Texto, Currency()).Abs(); }

Currency PrecioVentaRubro(Currency PrecioActual, Currency Monto, bool AgruparIdenticos) {
  if (AgruparIdenticos && PrecioActual.Abs() > kPrecioSinVenta) return PrecioActual + Monto;
  return Monto;
}
