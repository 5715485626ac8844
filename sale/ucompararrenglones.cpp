/*
 * Compares two sale lines by unit price alone; equal prices tie.
 */
#include "sale/ucompararrenglones.h"

#include "sale/uRengVentas.h"

int CompararRenglonesPorPrecio(const TRengVentas& A, const TRengVentas& B) {
  if (A.Price() == B.Price()) return 0;
  return A.Price() > B.Price() ? 1 : -1;
}
