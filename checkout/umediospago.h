#pragma once
// The kinds of payment line as one table: for each medium code a line can carry (TTarjetas::Tipo),
// the sale total it adds to and how it reaches the cash box. The engine's per-medium totals
// (TCobrarVenta), the cash movements of a sale and the cash that the other media leave uncovered
// all read this table, so a new provider's line kind is one entry here.
//
// The media the payment window offers (captions, how a line is obtained) are the other table,
// checkout/umedioscobro.h; several of them may produce lines of one kind here.

#include "checkout/utarjetas.h"
#include "data/currency.h"

#include <QString>
#include <array>
#include <cstddef>
#include <span>

// The totals the engine keeps apart, one per medium the till counts on its own. Cash, the gift
// card and the cash-out are not here: they come from the payment window's result, not from a sum
// of lines.
enum class TTotalMedio {
  Tarjeta,
  TarjetaCuentaCorriente,
  MercadoPago,
  Fiserv,
  Clover,
  QRBind,
  SuperPos,
  Cheque,
  Transferencia,
  Unicobros,
  Payway,
  Pagar20,
  Pagar21,
  Pagar22,
  Pagar23,
  Pagar24,
  Ninguno,  // the kind adds to no total of its own
};
inline constexpr std::size_t kCantidadTotalesMedio = std::size_t(TTotalMedio::Ninguno);
using TTotalesPorMedio = std::array<Currency, kCantidadTotalesMedio>;

// Where a kind's cash row comes from.
enum class TFilaCaja {
  Ninguna,   // no row of its own: cash and the gift card are written apart, a wallet never reaches the till
  PorLinea,  // one row per payment line, in the order of the lines
  PorTotal,  // one row for the kind's total, after every per-line row, in the order of this table
};

// The row's sCondPago.
enum class TCondPagoFila {
  Codigo,  // the line's Codigo (a card caption, "CLOVER", "DEBITO - FISERV" ...)
  Nombre,  // the line's Nombre: the shop's own media are stored under the name the shop gave them
  Fija,    // the entry's CondPagoFija
};

// The row's sRefPago.
enum class TReferenciaFila {
  ComoTarjeta,  // the payment window's reference, or the line's own when the window has none
  DeLaLinea,    // the line's Referencia (the cheque or transfer number)
  DelPago,      // the payment window's reference, where the table has the column
};

// Which provider details (plan, card, state, amounts ...) the row copies from a line: a per-line
// row from its line, a per-total row from the kind's last line.
enum class TDetallesFila {
  Ninguno,       // none
  ConPlan,       // all of them, the plan id included even when the line has none
  ConPlanSiHay,  // all of them, the plan id only when the line has one
  SinPlan,       // all of them but the plan id
};

// A kind of payment line; an entry names only what differs from a line that adds to no total
// and writes no row.
struct TClaseLineaPago {
  const char* Tipo;                                       // the line's medium code, compared exactly
  TTotalMedio Total = TTotalMedio::Ninguno;               // the engine's total it adds to
  TFilaCaja Fila = TFilaCaja::Ninguna;                    // its cash row
  TCondPagoFila CondPago = TCondPagoFila::Codigo;         // the row's sCondPago
  const char* CondPagoFija = nullptr;                     // with TCondPagoFila::Fija
  TReferenciaFila Referencia = TReferenciaFila::DelPago;  // the row's sRefPago
  TDetallesFila Detalles = TDetallesFila::Ninguno;
  const char* Guardia = nullptr;  // the row's name in the failure log; nullptr: the line's medium code
  bool Cupon = false;             // a payment coupon prints for its row after the commit
  bool CubrePorLineas = false;    // without a total of its own, its lines still count as paid by another medium
};

// Every kind, in the order the per-total rows are written.
std::span<const TClaseLineaPago> ClasesLineaPago();

// The kind of a medium code; nullptr for a code no kind has (such a line writes no row).
const TClaseLineaPago* ClaseLineaPago(const QString& Tipo);

// Each total as the sum of TotalConCoeficiente of the lines of its kinds, in the money type
// (rounded half away from zero).
TTotalesPorMedio SumarTotalesPorMedio(const TListaTarjetas& Lineas);
