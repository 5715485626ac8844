#pragma once
// The rounding of money amounts: every amount the program shows, stores or prints goes through
// these routines, so that a line, the sum of the lines and the figure on the ticket are the same
// number. The rule is the company's number of decimals (iCantidadDecimales), halves away from
// zero; a count outside 0 to 3 keeps the four decimals of the money type.

#include "data/currency.h"

// An amount that is already money.
Currency RedondearImporte(Currency valor);
// A product or quotient computed in floating point. The binary noise of the computation is left
// out before rounding, so a value that is a half in decimal (1.005, held as 1.00499...) rounds as
// a half, and a value just under a half (1.00495) is not pushed over it by a first rounding to
// four decimals. NaN, infinities and values out of range raise Excepcion("Importe fuera de rango").
Currency RedondearImporte(long double valor);
// A net amount with its VAT (21 for 21 %), rounded: what a customer who sees prices with VAT reads
// for a promotion or a discount held net.
Currency ImporteConIVA(Currency neto, Currency porcIVA);
