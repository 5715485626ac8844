/*
 * Turns amounts into whole cents, from the decimal text of a double or by integer arithmetic on
 * the money type. Both work on the magnitude and put the sign back last, which sends halves away
 * from zero.
 */
#include "payments/core/ucentavos.h"

#include <charconv>
#include <cmath>

qint64 ImporteEnCentavos(double importe) {
  // The bound keeps the later multiplication by 100 below 9e18, which fits in 64 bits.
  if (!std::isfinite(importe) || std::fabs(importe) >= 9e16) return 0;
  // The shortest fixed-point text that reads back as the same double: what the amount says.
  char texto[400];
  const auto r = std::to_chars(texto, texto + sizeof texto, std::fabs(importe), std::chars_format::fixed);
  if (r.ec != std::errc()) return 0;
  qint64 enteros = 0;
  const char* p = texto;
  for (; p < r.ptr && *p != '.'; ++p) enteros = enteros * 10 + (*p - '0');
  int decimales[3] = {0, 0, 0};
  if (p < r.ptr) ++p;  // the point
  for (int i = 0; i < 3 && p < r.ptr; ++i, ++p) decimales[i] = *p - '0';
  qint64 centavos = enteros * 100 + decimales[0] * 10 + decimales[1];
  // The third decimal alone decides: 1.005 reads 0, 0, 5, so 100 becomes 101.
  if (decimales[2] >= 5) ++centavos;
  return importe < 0 ? -centavos : centavos;
}

qint64 ImporteEnCentavos(Currency importe) {
  const int64_t bruto = importe.Bruto();  // ten-thousandths
  const int64_t magnitud = bruto < 0 ? -bruto : bruto;
  const int64_t centavos = (magnitud + 50) / 100;
  return bruto < 0 ? -centavos : centavos;
}
