// The per-line promotion kinds: 3 (discount by product), 7 (fixed discount), 6 by product or by
// package (variable discount by quantity) and 9 (global by quantity or package). Each decides a
// line on its own quantity; the group kinds are elsewhere.
#include "sale/promotions/umotorpromociones.h"

#include "sale/uRengVentas.h"

#include <cmath>

namespace {

// The replacement rule: a larger discount replaces a smaller one; a surcharge replaces a
// discount or a smaller surcharge.
bool Reemplaza(Currency nuevo, Currency actual) { return nuevo > actual || (nuevo < Currency() && nuevo < actual); }

Currency N(double valor) { return Currency::DesdeDouble(valor); }

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2; the group and package counts
// below rely on this to count only complete ones.
int64_t Truncar(long double valor) { return int64_t(std::trunc(valor)); }

// The cast comes before the division, so the fraction of the scaled value survives.
long double LD(Currency c) { return (long double)(c.Bruto()) / Currency::kEscala; }

}  // namespace

// A package line holds at least one package and no loose units, both counts truncated to whole
// units. With 12 units per package, 24 qualifies, while 18 leaves 6 over and does not.
bool TMotorPromociones::EsRenglonBulto(const TRengVentas& R) {
  const Currency U = R.UnidadesPorBulto;
  const Currency Q = R.Quantity();
  if (U <= Currency()) return false;
  const int64_t enterosU = Truncar(LD(U));
  // A package size such as 0.5 passes the test above but truncates to 0, which would make the
  // remainder below divide by zero.
  if (enterosU <= 0 || LD(Q) / LD(U) < 1) return false;
  return Truncar(LD(Q)) % enterosU == 0;
}

bool TMotorPromociones::Elegible(TRengVentas& R, const TFilaPromocion& Fila) const {
  return !R.Eliminado() && R.TopeDescuentoPromociones > Currency() && EstaEnHorarioDeCarga(Fila, R.fCarga);
}

void TMotorPromociones::EscribirPromocion(TRengVentas& R, const TFilaPromocion& Fila, bool ConMedios,
                                          const std::function<void()>& Escribir, bool ConBandera) {
  m_ultimo = &R;
  // Set before the id because SetidPromocion reads this flag and leaves the line's id untouched
  // while it is on.
  if (ConBandera && m_tieneAplicaSobrePrecio) R.PromocionAplicaSobreElPrecio = Fila.bAplicaSobreElPrecio;
  R.SetidPromocion(Fila.id);
  R.SetDescPromocion(Fila.sDescripcion);
  R.SetLeyendaTicket(Fila.sLeyendaTicket);
  Escribir();
  // A row without payment media leaves whatever the line already had.
  if (ConMedios && m_tieneMediosPago && Fila.sMediosPago) R.sMediosPago = *Fila.sMediosPago;
}

void TMotorPromociones::AplicarTipo3(const TFilaRenglon& F, bool Tipo7) {
  TRengVentas& R = *F.R;
  const int tipo = Tipo7 ? 7 : 3;
  const bool conMedios = !Tipo7;  // kind 7 never restricts the line's payment media
  // Rows run in order on the same line, so each one is compared with what the earlier rows left
  // there.
  for (const TFilaPromocion* pf : DelTipo(tipo)) {
    const TFilaPromocion& f = *pf;
    if (!f.Cond1iTipoRef) continue;
    const int ref = *f.Cond1iTipoRef;
    const bool conId = f.Cond1idRef.has_value();
    const bool elegida = ((ref == 4 || ref == 6) && conId && *f.Cond1idRef == F.idProducto) ||
                         (ref == 5 && conId && *f.Cond1idRef == F.idFamilia) || (ref == 7 && f.sPromocion == F.sPromocion);
    if (!elegida || !PasaChequeos(f)) continue;
    const auto& pct = f.Bonif1rPorcentaje;
    const auto& monto = f.Bonif1rMonto;
    if (ref != 6) {
      // Kind 3 takes a stored zero as a value, and Reemplaza lets 0 replace a surcharge of -5;
      // kind 7 treats zero as not set.
      const bool hayPct = Tipo7 ? (pct && *pct != 0) : pct.has_value();
      const bool hayMonto = Tipo7 ? (monto && *monto != 0) : monto.has_value();
      if (hayPct && Elegible(R, f) && Reemplaza(N(*pct), R.PromotionPorc()))
        EscribirPromocion(R, f, conMedios, [&] { R.SetPromotionPorc(N(*pct)); });
      // The row's amount is per unit: 5 on a line of 3 units passes 15 to the setter.
      if (hayMonto && Elegible(R, f) && Reemplaza(N(*monto), R.PromotionValue()))
        EscribirPromocion(R, f, conMedios, [&] { R.SetPromotionValue(N(*monto).Multiplicar(R.Quantity())); });
      continue;
    }
    // By the package: only on package lines, and only discounts.
    if (!EsRenglonBulto(R)) continue;
    if (pct && *pct > 0 && Elegible(R, f) && N(*pct) > R.PromotionPorc())
      EscribirPromocion(R, f, conMedios, [&] { R.SetPromotionPorc(N(*pct)); });
    if (monto && *monto > 0 && !R.Eliminado() && R.TopeDescuentoPromociones > Currency() &&
        N(*monto) > R.PromotionValue())
      EscribirPromocion(R, f, conMedios, [&] { R.SetPromotionValue(N(*monto).Multiplicar(R.Quantity())); });
  }
}

void TMotorPromociones::AplicarTipo6Producto(const TFilaRenglon& F) {
  TRengVentas& R = *F.R;
  const Currency U = R.UnidadesPorBulto;
  for (const TFilaPromocion* pf : DelTipo(6)) {
    const TFilaPromocion& f = *pf;
    if (!f.Cond1iTipoRef) continue;
    const int ref = *f.Cond1iTipoRef;
    // By family or promotion text: the group's own per-row part.
    if (ref == 5 && (!f.Cond1idRef || *f.Cond1idRef == F.idFamilia)) {
      // A family row with no Cond1idRef matches every family. The call receives the promotion row
      // alone, not this line.
      if (PasaChequeos(f)) AplicarTipo6Fila(f);
      continue;
    }
    if (ref == 7 && f.sPromocion == F.sPromocion) {
      if (PasaChequeos(f)) AplicarTipo6Fila(f);
      continue;
    }
    if (!f.Cond1idRef || *f.Cond1idRef != F.idProducto) continue;
    if ((ref != 4 && ref != 6) || !f.Cond1rCantidad) continue;
    const Currency cantidad = N(*f.Cond1rCantidad);
    if (ref == 4 && !(cantidad <= F.rCantidad)) continue;
    if (ref == 6) {
      // The package count, on a table sale only when this row's daily window admits the line's
      // load time.
      Currency pc;
      // The count stays zero without a package size or outside the window, so a row asking for a
      // positive quantity is then dropped by the next test.
      if (U > Currency() && EstaEnHorarioDeCarga(f, R.fCarga)) pc = ACuatroDecimales(LD(R.Quantity()) / LD(U));
      if (!(cantidad <= pc)) continue;
    }
    // The zero check also protects the division by the group size further down.
    if (!PasaChequeos(f) || cantidad <= Currency()) continue;
    // Reaching the package count is not enough: 30 units in packages of 12 count as 2.5 and
    // satisfy a minimum of 2, but the 6 loose units rule the line out.
    if (ref == 6 && !EsRenglonBulto(R)) continue;
    const auto& pct = f.Bonif1rPorcentaje;
    const auto& monto = f.Bonif1rMonto;
    if (pct && *pct != 0 && Elegible(R, f) && Reemplaza(N(*pct), R.PromotionPorc()))
      EscribirPromocion(R, f, true, [&] { R.SetPromotionPorc(N(*pct)); });
    if (monto && *monto != 0 && Elegible(R, f) && Reemplaza(N(*monto), R.PromotionValue())) {
      // One amount per complete group of the row's quantity (of units, or of packages).
      const long double grupo = ref == 4 ? LD(cantidad) : LD(cantidad) * LD(U);
      // By units, a quantity of 3 on a line of 7 gives 2 groups, so an amount of 10 becomes 20. By
      // packages, 2 packages of 12 make a group of 24, and 60 units also give 2 groups.
      const int64_t grupos = Truncar(LD(R.Quantity()) / grupo);
      EscribirPromocion(R, f, ref == 6, [&] { R.SetPromotionValue(N(*monto).Multiplicar(Currency(int(grupos)))); });
    }
  }
}

// Walks every line of the sale for each row instead of receiving one line, yet still measures each
// line by its own quantity. It applies discounts only and leaves the line's payment media alone.
void TMotorPromociones::AplicarTipo9() {
  for (const TFilaPromocion* pf : DelTipo(9)) {
    const TFilaPromocion& f = *pf;
    if ((f.Cond1iTipoRef != 4 && f.Cond1iTipoRef != 6) || !PasaChequeos(f)) continue;
    const double cantidad = f.Cond1rCantidad.value_or(0);
    if (cantidad <= 0) continue;
    // The minimum is compared as a whole number, so a row asking for 2.9 is met by 2.
    const int64_t minimo = Truncar(cantidad);
    for (TRengVentas* r : m_renglones) {
      TRengVentas& R = *r;
      if (!EstaEnHorarioDeCarga(f, R.fCarga)) continue;
      const Currency Q = R.Quantity();
      const Currency U = R.UnidadesPorBulto;
      if (*f.Cond1iTipoRef == 6) {
        if (U <= Currency()) continue;
        const int64_t enterosU = Truncar(LD(U));
        if (Currency(int(minimo)) > ACuatroDecimales(LD(Q) / LD(U))) continue;
        // As in EsRenglonBulto, loose units disqualify the line, and the size check must come
        // first to keep the remainder from dividing by zero.
        if (enterosU <= 0 || Truncar(LD(Q)) % enterosU != 0) continue;
      } else if (Currency(int(minimo)) > Q) {
        continue;
      }
      // These are the remaining conditions of Elegible; the load time was already checked at the
      // top of the loop.
      const bool puede = !R.Eliminado() && R.TopeDescuentoPromociones > Currency();
      const auto& pct = f.Bonif1rPorcentaje;
      const auto& monto = f.Bonif1rMonto;
      // The comparison is strict, so on equal percentages the promotion already on the line stays.
      if (puede && pct && *pct > 0 && N(*pct) > R.PromotionPorc())
        EscribirPromocion(R, f, false, [&] { R.SetPromotionPorc(N(*pct)); });
      if (puede && monto && *monto > 0 && N(*monto) > R.PromotionValue())
        EscribirPromocion(R, f, false, [&] { R.SetPromotionValue(N(*monto).Multiplicar(R.Quantity())); });
    }
  }
}
