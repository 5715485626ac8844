// The customer display document.

#include "printing/ucustomerdisplay.h"

#include <charconv>

QString NumeroCuatroDecimales(double Valor) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, Valor, std::chars_format::fixed, 4);
  if (r.ec != std::errc()) return QStringLiteral("0.0000");
  return QString::fromLatin1(b, int(r.ptr - b));
}

QString TCustomerDisplay::GenerarJSON(TFuenteCustomerDisplay& Fuente, int EstadoPago, double Neto, double Descuentos,
                                      double Impuestos, double Total) {
  (void)Fuente, (void)EstadoPago, (void)Neto, (void)Descuentos, (void)Impuestos, (void)Total;
  return QStringLiteral("{}");
}
