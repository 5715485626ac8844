/*
 * Holds the constant table of payment line kinds, with a lookup by medium code and a pass that
 * turns the charge's lines into one rounded amount per total. An entry's unnamed members keep the
 * defaults of TClaseLineaPago, so each entry shows just its differences. The order of the entries
 * matters twice: per-total cash rows follow it, and it fixes the order in which the doubles are
 * added. The table has static storage, so the span and pointers handed out stay valid for the
 * whole run.
 */
#include "checkout/umediospago.h"

namespace {

using F = TFilaCaja;
using C = TCondPagoFila;
using R = TReferenciaFila;
using D = TDetallesFila;
using T = TTotalMedio;

// The three PIN pad kinds sit together so that their shared total adds them in a fixed order.
const TClaseLineaPago kClasesLineaPago[] = {
    {.Tipo = "efectivo"},
    {.Tipo = "tarjeta",
     .Total = T::Tarjeta,
     .Fila = F::PorLinea,
     .Referencia = R::ComoTarjeta,
     .Detalles = D::ConPlan,
     .Guardia = "tarjeta"},
    {.Tipo = "tarjetacuentacorriente",
     .Total = T::TarjetaCuentaCorriente,
     .Fila = F::PorLinea,
     .Referencia = R::ComoTarjeta,
     .Detalles = D::ConPlan,
     .Guardia = "tarjeta"},
    {.Tipo = "FDE", .Total = T::Fiserv, .Fila = F::PorLinea, .Referencia = R::ComoTarjeta, .Guardia = "tarjeta"},
    {.Tipo = "FCR", .Total = T::Fiserv, .Fila = F::PorLinea, .Referencia = R::ComoTarjeta, .Guardia = "tarjeta"},
    {.Tipo = "FQR", .Total = T::Fiserv, .Fila = F::PorLinea, .Referencia = R::ComoTarjeta, .Guardia = "tarjeta"},
    {.Tipo = "cheque",
     .Total = T::Cheque,
     .Fila = F::PorLinea,
     .CondPago = C::Fija,
     .CondPagoFija = "CHEQUE",
     .Referencia = R::DeLaLinea,
     .Guardia = "tarjeta"},
    {.Tipo = "transferencia",
     .Total = T::Transferencia,
     .Fila = F::PorLinea,
     .CondPago = C::Fija,
     .CondPagoFija = "TRANSFERENCIA",
     .Referencia = R::DeLaLinea,
     .Guardia = "tarjeta"},
    // The terminal's details without the plan: the plan it charged is on its own slip.
    {.Tipo = "clover",
     .Total = T::Clover,
     .Fila = F::PorLinea,
     .Referencia = R::ComoTarjeta,
     .Detalles = D::SinPlan,
     .Guardia = "tarjeta"},
    {.Tipo = "pagar20", .Total = T::Pagar20, .Fila = F::PorLinea, .CondPago = C::Nombre, .Detalles = D::ConPlanSiHay},
    {.Tipo = "pagar21", .Total = T::Pagar21, .Fila = F::PorLinea, .CondPago = C::Nombre, .Detalles = D::ConPlanSiHay},
    {.Tipo = "pagar22", .Total = T::Pagar22, .Fila = F::PorLinea, .CondPago = C::Nombre, .Detalles = D::ConPlanSiHay},
    {.Tipo = "pagar23", .Total = T::Pagar23, .Fila = F::PorLinea, .CondPago = C::Nombre, .Detalles = D::ConPlanSiHay},
    {.Tipo = "pagar24", .Total = T::Pagar24, .Fila = F::PorLinea, .CondPago = C::Nombre, .Detalles = D::ConPlanSiHay},
    {.Tipo = "qrbind",
     .Total = T::QRBind,
     .Fila = F::PorTotal,
     .CondPago = C::Fija,
     .CondPagoFija = "QR BIND",
     .Guardia = "QRBind"},
    {.Tipo = "superpos",
     .Total = T::SuperPos,
     .Fila = F::PorTotal,
     .CondPago = C::Fija,
     .CondPagoFija = "PVS - SUPERPOS",
     .Guardia = "SuperPos"},
    {.Tipo = "unicobros",
     .Total = T::Unicobros,
     .Fila = F::PorTotal,
     .CondPago = C::Fija,
     .CondPagoFija = "UNICOBROS",
     .Detalles = D::ConPlanSiHay,
     .Guardia = "Unicobros",
     .Cupon = true},
    {.Tipo = "payway",
     .Total = T::Payway,
     .Fila = F::PorTotal,
     .CondPago = C::Fija,
     .CondPagoFija = "PAYWAY",
     .Detalles = D::ConPlanSiHay,
     .Guardia = "Payway",
     .Cupon = true},
    {.Tipo = "mercadopago",
     .Total = T::MercadoPago,
     .Fila = F::PorTotal,
     .CondPago = C::Fija,
     .CondPagoFija = "MERCADO PAGO",
     .Detalles = D::ConPlanSiHay,
     .Guardia = "Mercadopago",
     .Cupon = true},
    // A wallet payment never reaches the till, yet it pays its part of the sale.
    {.Tipo = "yappy", .CubrePorLineas = true},
    {.Tipo = "giftcard"},
};

}  // namespace

std::span<const TClaseLineaPago> ClasesLineaPago() { return kClasesLineaPago; }

// The first entry with the code wins, so codes must stay unique: a repeated one would be
// unreachable here, while SumarTotalesPorMedio would count its lines twice. Case matters: "FDE"
// finds its entry, "fde" gives nullptr.
const TClaseLineaPago* ClaseLineaPago(const QString& Tipo) {
  for (const TClaseLineaPago& c : kClasesLineaPago)
    if (Tipo == QLatin1String(c.Tipo)) return &c;
  return nullptr;
}

// Sums in double over all kinds first and rounds each total just once, so small roundings don't
// pile up. For example, an "FDE" line of 100.10 and an "FCR" line of 50.20 both go to the Fiserv
// slot, which becomes 150.30. Lines whose code has no entry are left out of every total.
TTotalesPorMedio SumarTotalesPorMedio(const TListaTarjetas& Lineas) {
  // The braces zero every slot, so a medium without lines ends as 0.
  std::array<double, kCantidadTotalesMedio> sumas{};
  // Ninguno must be skipped: its value is the array's size, 16, so using it as an index would
  // write past the last slot.
  for (const TClaseLineaPago& c : kClasesLineaPago)
    if (c.Total != TTotalMedio::Ninguno)
      sumas[std::size_t(c.Total)] += Lineas.TotalConCoeficienteDe(QLatin1String(c.Tipo));
  TTotalesPorMedio totales;
  for (std::size_t i = 0; i < kCantidadTotalesMedio; ++i)
    totales[i] = Currency::DesdeDouble(sumas[i], TRedondeo::MitadLejosDeCero);
  return totales;
}
