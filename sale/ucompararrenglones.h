#pragma once
// The order of sale lines by unit price, which the promotions engine sorts the lines with.

class TRengVentas;

// 0 when both lines' Price are equal, 1 when A's is higher, -1 when it is lower.
int CompararRenglonesPorPrecio(const TRengVentas& A, const TRengVentas& B);
