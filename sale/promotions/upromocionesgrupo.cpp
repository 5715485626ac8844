// The group promotion kinds, whose result on one line depends on other lines: 4 (pay A, get B
// free, by package, product, family or promotion text), 5 (a product or family discounted when
// its partner is also bought), 6 by family or promotion text (quantities of several lines added
// up) and 8 (the cheapest units free). Group promotions count whole units only.
#include "sale/promotions/umotorpromociones.h"

#include "data/globales_balanza.h"
#include "sale/uventaencurso.h"

#include <algorithm>
#include <cmath>

namespace {

Currency N(double valor) { return Currency::DesdeDouble(valor); }
// Bruto is the amount as an integer scaled by kEscala; dividing in long double gives back plain
// units for the ratios and products below.
long double LD(Currency c) { return (long double)(c.Bruto()) / Currency::kEscala; }
// Cuts toward zero, so 2.9 counts as 2; the group counts rely on never rounding up to a unit that
// was not bought.
int64_t Truncar(long double valor) { return int64_t(std::trunc(valor)); }
// A line's whole units (q).
int64_t Enteros(const TRengVentas& R) { return Truncar(LD(R.Quantity())); }
// Builds the amount from its scaled integer, so a unit count compares exactly with a line's
// Quantity.
Currency Unidades(int64_t n) { return Currency::DesdeBruto(n * Currency::kEscala); }

}  // namespace

// Familia and Promocion are written only when the result is true; on false the caller's strings
// keep what they had.
bool TMotorPromociones::DatosProducto(const QString& idProducto, QString& Familia, QString& Promocion) {
  TMemTable& P = Venta.Productos;
  // Kinds 4 and 8 ask this of every line for every row of theirs: each product is found once a
  // run. The table is put back on the last product found when the run closes.
  if (P.Version() != m_versionProductos) {
    // Entries copied from an earlier version of the products table may be stale, so a changed
    // version empties the whole cache.
    m_productos.clear();
    m_versionProductos = P.Version();
  }
  auto it = m_productos.constFind(idProducto);
  if (it == m_productos.constEnd()) {
    // A product that is not found is stored too, with Encontrado false, so its failed search is
    // not repeated for every promotion row.
    TDatosDeProducto d;
    if (P.FindKey(QStringLiteral("ixdID"), idProducto)) {
      d.Encontrado = true;
      d.Familia = P.FieldByName(QStringLiteral("idFamilia")).AsString();
      auto c = P.FindField(QStringLiteral("sPromocion"));
      d.Promocion = c ? c->AsString() : QString();
    }
    it = m_productos.insert(idProducto, d);
  } else if (it->Encontrado) {
    // A cache hit does not move the products table, whereas a search would have left it on this
    // product. The flag records that its position no longer matches the last product asked for.
    m_productoPorReponer = true;
  }
  if (!it->Encontrado) return false;
  m_ultimoProductoEncontrado = idProducto;
  Familia = it->Familia;
  Promocion = it->Promocion;
  return true;
}

// --- Kind 4 -----------------------------------------------------------------------------------

void TMotorPromociones::AplicarTipo4(const TFilaRenglon& F) {
  TRengVentas& R = *F.R;
  // Product and package promotions are settled on this line alone. Family and text ones are handed
  // to AplicarTipo4Grupo, which works over all the lines at once.
  for (const TFilaPromocion* pf : DelTipo(4)) {
    const TFilaPromocion& f = *pf;
    if (!f.Cond1iTipoRef) continue;
    const int ref = *f.Cond1iTipoRef;
    const bool conId = f.Cond1idRef.has_value();
    const bool elegida = ((ref == 4 || ref == 6) && conId && *f.Cond1idRef == F.idProducto) ||
                         (ref == 5 && conId && *f.Cond1idRef == F.idFamilia) || (ref == 7 && f.sPromocion == F.sPromocion);
    if (!elegida || !PasaChequeos(f)) continue;
    const double A = f.Cond1rCantidad.value_or(0);
    const double B = f.Bonif1rCantidad.value_or(0);
    if (A <= 0 || B <= 0) continue;
    const long double Q = LD(R.Quantity());
    const Currency precio = R.Price();
    if (ref == 6 || ref == 4) {
      long double G = 0;
      if (ref == 6) {
        const long double U = LD(R.UnidadesPorBulto);
        const int64_t enterosU = Truncar(U);
        // The tests on U come before the division and the remainder, since a U of 0.5 truncates to
        // 0 and would divide by zero. The line must hold at least A packages, and its whole units
        // must fill packages exactly: with U 6, 24 units pass and 25 do not.
        if (U <= 0 || enterosU <= 0 || ACuatroDecimales(Q / U) < N(A) || Enteros(R) % enterosU != 0) continue;
        if (!Elegible(R, f)) continue;
        G = Q / (A * U);  // for every A packages, B units free
      } else {
        if (!Elegible(R, f)) continue;
        G = Q / (A + B);  // groups of A paid and B free units
      }
      if (G < 1) continue;
      // Only complete groups count. By product, with A 2, B 1 and 7 units, G is 2.33, so 2 units
      // are free. By package, with A 3, B 1, U 6 and 24 units, G is 1.33, so 1 unit is free.
      const Currency valor = N(B).Multiplicar(precio).Multiplicar(Unidades(Truncar(G)));
      EscribirPromocion(R, f, true, [&] { R.ForzarPromotionValue(valor, false); }, false);
      continue;
    }
    if (ref == 7) {
      // This is reached again for every matching line, but the key lets the group be worked out
      // once. The prefix keeps text and family keys apart.
      AplicarTipo4Grupo(f, QStringLiteral("T4P|") + f.id, false, [this, &f](TRengVentas& r) {
        QString familia, promocion;
        return DatosProducto(r.idProducto, familia, promocion) && promocion == f.sPromocion;
      });
    } else {
      const QString familia = f.Cond1idRef.value_or(QString());
      // A B between 0 and 1 is not a number of units but the part of one unit's price taken off: A
      // 1 with B 0.5 is the second unit at half price.
      AplicarTipo4Grupo(f, QStringLiteral("T4F|") + f.id, B > 0 && B < 1,
                        [familia](TRengVentas& r) { return r.sFamilia == familia; });
    }
  }
}

// Works in two passes over the same lines: the first only values the offer, the second writes it
// if it beats what the group already has. Cond1rCantidad and Bonif1rCantidad are read without a
// test, so the caller must have checked that both are present and positive, as AplicarTipo4 does.
void TMotorPromociones::AplicarTipo4Grupo(const TFilaPromocion& f, const QString& Clave, bool Fraccion,
                                          const std::function<bool(TRengVentas&)>& DelGrupo) {
  if (m_procesadas.contains(Clave)) return;
  m_procesadas.insert(Clave);
  const double A = *f.Cond1rCantidad;
  const double B = *f.Bonif1rCantidad;
  // Cheapest first.
  std::stable_sort(m_renglones.begin(), m_renglones.end(),
                   [](TRengVentas* a, TRengVentas* b) { return a->Price() < b->Price(); });
  // The sort above reorders the shared m_renglones itself, not a copy, so later walks over it see
  // the new order. Lines of equal price keep their relative order.
  std::vector<TRengVentas*> calificadas;
  int64_t total = 0;
  for (TRengVentas* r : m_renglones)
    if (Elegible(*r, f) && DelGrupo(*r)) {
      calificadas.push_back(r);
      total += Enteros(*r);
    }
  int64_t libres = 0;
  if (Fraccion) {
    // One unit in each group of A + 1 gets B of its price off.
    const int64_t S = Truncar(A) + 1;
    if (total < S) return;
    // With A 1 and 5 units in the group, S is 2 and 2 units get the reduction.
    libres = total / S;
  } else {
    const int64_t S = Truncar(A + B);
    // S can be 0 when A and B are both small fractions, so it is tested before it divides. With A
    // 2, B 1 and 7 units, S is 3 and 2 units are free.
    if (S < 1 || total < S) return;
    libres = (total / S) * Truncar(B);
  }
  // What the offer is worth against what the group's lines already carry.
  long double W = 0;
  // Hands the units out from the cheapest line up. With 3 free units, 2 units at 10 and 5 at 12, W
  // is 20 + 12 = 32.
  int64_t resto = libres;
  for (TRengVentas* r : calificadas) {
    if (resto < 1) break;
    const int64_t q = Enteros(*r);
    const long double P = LD(r->Price());
    if (Fraccion) {
      const int64_t e = std::min(resto, q);
      W += e * P * B;
      resto -= e;
    } else {
      W += (LD(r->Quantity()) > resto ? resto : q) * P;
      // May go below zero on the last line reached; the test at the top of the loop then ends the
      // pass.
      resto -= q;
    }
  }
  // Counts every line of the group, including those that failed Elegible. A line's percentage
  // takes precedence over its amount, so a line with both is not counted twice.
  long double C = 0;
  for (TRengVentas* r : m_renglones) {
    if (!DelGrupo(*r)) continue;
    if (r->PromotionPorc() > Currency())
      C += LD(r->Quantity()) * LD(r->Price()) * LD(r->PromotionPorc()) / 100.0L;
    else if (r->PromotionValue() > Currency())
      C += LD(r->PromotionValue());
  }
  // A tie keeps the promotions the lines already have.
  if (C >= W) return;
  // The valuing pass used the count up, so it starts again. This pass must share out the units as
  // the first one did, or the comparison with C would be about a different discount.
  resto = libres;
  for (TRengVentas* r : calificadas) {
    if (resto < 1) break;
    const int64_t q = Enteros(*r);
    const Currency P = r->Price();
    Currency valor;
    if (Fraccion) {
      const int64_t e = std::min(resto, q);
      valor = ACuatroDecimales(e * LD(P) * B);
      resto -= e;
    } else if (Unidades(resto) < r->Quantity()) {
      valor = P.Multiplicar(Unidades(resto));
      resto = 0;
    } else {
      valor = P.Multiplicar(Unidades(q));
      resto -= q;
    }
    EscribirPromocion(*r, f, true, [&] { r->ForzarPromotionValue(valor, false); }, false);
  }
  // The rest of the group carries the promotion's identity with nothing off.
  for (TRengVentas* r : m_renglones) {
    // Lines already carrying f.id are skipped so that their amount is not wiped. Any other group
    // line loses its earlier discount, which was weighed in C, so the old and the new offers do
    // not add up.
    if (!DelGrupo(*r) || r->idPromocion() == f.id) continue;
    EscribirPromocion(*r, f, false, [r] {
      r->ForzarPromotionPorc(Currency(), false);
      r->ForzarPromotionValue(Currency(), false);
    }, false);
  }
}

// --- Kind 5 -----------------------------------------------------------------------------------

const TMotorPromociones::TSociosCopia& TMotorPromociones::SociosCopia() {
  // The copy is this run's own and does not change after it is made: its rows are read once, into
  // the largest quantity of each product and of each family (ids compared without regard to case).
  if (m_sociosLeidos) return m_socios;
  // m_sociosLeidos makes this a single read, after which every kind 5 row is answered from the two
  // maps.
  TMemTable& copia = m_copiaRenglones;
  const int producto = copia.IndiceCampo(QStringLiteral("idProducto"));
  const int familia = copia.IndiceCampo(QStringLiteral("idFamilia"));
  const int cantidad = copia.IndiceCampo(QStringLiteral("rCantidad"));
  // Keeps the largest single row, not the sum: rows of 2 and 3 of one product leave 3, so a
  // partner condition of 4 is not met.
  auto anotar = [](QHash<QString, Currency>& mapa, const QString& id, Currency q) {
    auto it = mapa.find(id.toCaseFolded());
    if (it == mapa.end()) mapa.insert(id.toCaseFolded(), q);
    else if (q > *it) *it = q;
  };
  for (copia.First(); !copia.Eof(); copia.Next()) {
    const Currency q = cantidad >= 0 ? N(copia.Fields(cantidad).AsFloat()) : Currency();
    if (producto >= 0) anotar(m_socios.PorProducto, copia.Fields(producto).AsString(), q);
    if (familia >= 0) anotar(m_socios.PorFamilia, copia.Fields(familia).AsString(), q);
    // Rows are counted even when a column is missing, so that AplicarTipo5 can tell an empty copy,
    // which simply has no partners, from one it cannot compare.
    ++m_socios.Filas;
  }
  m_socios.SinColumna = producto < 0 || familia < 0 || cantidad < 0;
  m_sociosLeidos = true;
  return m_socios;
}

void TMotorPromociones::AplicarTipo5(const TFilaRenglon& F) {
  TRengVentas& R = *F.R;
  // One side of the pair holds when the line is its product (4) or family (5) and the line's own
  // quantity reaches the minimum. A side with any of its three values missing does not hold.
  auto cumple = [&](const std::optional<int>& ref, const std::optional<QString>& id, const std::optional<double>& cant) {
    if (!ref || !id || !cant || !(N(*cant) <= F.rCantidad)) return false;
    return (*ref == 4 && *id == F.idProducto) || (*ref == 5 && *id == F.idFamilia);
  };
  for (const TFilaPromocion* pf : DelTipo(5)) {
    const TFilaPromocion& f = *pf;
    if (!cumple(f.Cond1iTipoRef, f.Cond1idRef, f.Cond1rCantidad) && !cumple(f.Cond2iTipoRef, f.Cond2idRef, f.Cond2rCantidad))
      continue;
    if (!PasaChequeos(f) || !f.Bonif1rPorcentaje) continue;
    auto es = [&](const std::optional<QString>& id) { return id && (*id == F.idProducto || *id == F.idFamilia); };
    // Records which side the line fills: 1 means it is the second condition and the partner is the
    // first, 2 the reverse. The first condition is tested last, so it wins when the line fits
    // both.
    int condicion = 0;
    if (es(f.Cond2idRef)) condicion = 1;
    if (es(f.Cond1idRef)) condicion = 2;
    if (condicion == 0 || !m_copiaRenglones.Active()) continue;
    // The partner's type, id and quantity all come from the side opposite the line. If condition 1
    // is product X from 2 units and condition 2 is family Y from 1, a line of X gives condicion 2
    // and looks for a row of family Y with at least 1.
    const std::optional<int>& ref = condicion == 1 ? f.Cond1iTipoRef : f.Cond2iTipoRef;
    const QString id = (condicion == 1 ? f.Cond1idRef : f.Cond2idRef).value_or(QString());
    const Currency cantidad = N((condicion == 1 ? f.Cond1rCantidad : f.Cond2rCantidad).value_or(0));
    // The partner: a row of the copy of that product or family with at least that quantity.
    const TSociosCopia& socios = SociosCopia();
    if (socios.SinColumna && socios.Filas > 0) {
      // A copy without a column the comparison reads fails as reading it by name fails.
      (void)m_copiaRenglones.FieldByName(ref == 4 ? QStringLiteral("idProducto") : QStringLiteral("idFamilia"));
      (void)m_copiaRenglones.FieldByName(QStringLiteral("rCantidad"));
    }
    const QHash<QString, Currency>& mapa = ref == 4 ? socios.PorProducto : socios.PorFamilia;
    const auto mayor = mapa.constFind(id.toCaseFolded());
    const bool socio = mayor != mapa.constEnd() && *mayor >= cantidad;
    if (!socio || !Elegible(R, f)) continue;
    const Currency p = N(*f.Bonif1rPorcentaje);
    // Only the line being examined is written. Its partner gets the discount when it is examined
    // itself and finds this line in the copy.
    EscribirPromocion(R, f, true, [&] { R.ForzarPromotionPorc(p, false); });
  }
}

// --- Kind 6 by family or promotion text -------------------------------------------------------

void TMotorPromociones::AplicarTipo6Grupos() {
  for (const TFilaPromocion* pf : DelTipo(6)) {
    const TFilaPromocion& f = *pf;
    if ((f.Cond1iTipoRef != 5 && f.Cond1iTipoRef != 7) || !PasaChequeos(f)) continue;
    // Held by pointer because a group that is formed is kept in m_multiRenglon, where
    // AplicarTipo6Fila looks it up.
    auto o = std::make_unique<TPromocionMultiRenglon>();
    o->iTipoRef = *f.Cond1iTipoRef;
    o->sReferencia = o->iTipoRef == 5 ? f.Cond1idRef.value_or(QString()) : f.sPromocion;
    o->id = f.id;
    o->sDescripcion = f.sDescripcion;
    o->sLeyendaTicket = f.sLeyendaTicket;
    o->sMediosPago = f.sMediosPago.value_or(QString());
    o->iCantidadMinima = int(Truncar(f.Cond1rCantidad.value_or(0)));
    o->rMonto = N(f.Bonif1rMonto.value_or(0));
    o->rPorcentaje = N(f.Bonif1rPorcentaje.value_or(0));
    o->bAplicaSobreElPrecio = m_tieneAplicaSobrePrecio && f.bAplicaSobreElPrecio;
    for (TRengVentas* r : m_renglones) {
      // A line that already has a promotion stays out, so whatever was applied earlier is kept,
      // and its units do not help reach the minimum.
      if (r->Eliminado() || r->TopeDescuentoPromociones <= Currency() || !EstaEnHorarioDeCarga(f, r->fCarga) ||
          !r->idPromocion().isEmpty())
        continue;
      if ((o->iTipoRef == 5 ? r->sFamilia : r->sPromocion) != o->sReferencia) continue;
      o->iCantidadTotal += int(Enteros(*r));
      o->Renglones.push_back(r);
    }
    // A minimum below 1 is rejected before it divides. A group that falls short is dropped without
    // being stored, so it does not stop AplicarTipo6Fila from trying the same reference.
    if (o->iCantidadMinima < 1 || o->iCantidadTotal < o->iCantidadMinima) continue;
    // With a minimum of 3, an amount of 30 and 7 units, there are 2 groups covering 6 units, a
    // total of 60 and 10 for each covered unit.
    o->iGrupos = o->iCantidadTotal / o->iCantidadMinima;
    o->iCantidadCubierta = o->iGrupos * o->iCantidadMinima;
    if (o->rMonto > Currency()) {
      o->rBonificacionTotal = o->rMonto.Multiplicar(Currency(o->iGrupos));
      o->rBonificacionUnitaria = o->rBonificacionTotal.Dividir(Currency(o->iCantidadCubierta));
    }
    int asignado = 0;
    for (TRengVentas* r : o->Renglones) {
      const int resto = o->iCantidadCubierta - asignado;
      if (resto < 1) continue;
      const int q = int(Enteros(*r));
      // The line's share of the covered units, to the nearest with ties to even.
      const int parte = int(std::nearbyint(double(o->iCantidadCubierta) * q / o->iCantidadTotal));
      // Following that example, lines of 4 and 3 units get 6*4/7 = 3.43 and 6*3/7 = 2.57, both
      // rounded to 3, so each takes off 30. The minimum stops rounding from giving a line more
      // units than it has or the group more than it covers.
      const int n = std::min({parte, q, resto});
      // The amount is used only when there is no percentage; with both set, the percentage wins.
      if (o->rPorcentaje <= Currency() && o->rMonto > Currency()) {
        const Currency V = o->rBonificacionUnitaria.Multiplicar(Currency(n));
        EscribirPromocion(*r, f, true, [&] {
          r->PromocionAplicaSobreElPrecio = o->bAplicaSobreElPrecio;
          if (o->bAplicaSobreElPrecio) {
            // Spreads the line's amount over its whole quantity as a lower unit price: 30 off 4
            // units at 100 gives 92.50. A zero quantity is left alone because it is the divisor.
            if (!r->Quantity().EsCero()) r->AsignarPrecioAjustado(r->PrecioUnitSinPromocion - V.Dividir(r->Quantity()));
          } else {
            r->SetPromotionValue(V);
          }
          r->PromocionConImpuestos = bUsarPrecioNeto;
        });
      } else if (o->rPorcentaje > Currency()) {
        // The percentage goes on the whole line, not on its n units. Here n only uses up the
        // covered units, so lines met after they run out get nothing.
        EscribirPromocion(*r, f, true, [&] {
          r->PromocionAplicaSobreElPrecio = o->bAplicaSobreElPrecio;
          r->SetPromotionPorc(o->rPorcentaje);
        });
      }
      asignado += n;
    }
    // The group is handed over here, so o is empty afterwards and must not be used.
    m_multiRenglon.push_back(std::move(o));
  }
}

// Handles a single family or text row that AplicarTipo6Grupos formed no group for. Cond1iTipoRef
// must be set, since it is read without a test.
void TMotorPromociones::AplicarTipo6Fila(const TFilaPromocion& f) {
  const bool porFamilia = f.Cond1iTipoRef == 5;
  const QString referencia = porFamilia ? f.Cond1idRef.value_or(QString()) : f.sPromocion;
  // The match is by type and reference, not by promotion id, so a group formed by another
  // promotion on the same family or text also blocks this row.
  for (const auto& o : m_multiRenglon)
    if (o->iTipoRef == *f.Cond1iTipoRef && o->sReferencia == referencia) return;
  const QString clave = (porFamilia ? QStringLiteral("T6F|") : QStringLiteral("T6P|")) + f.id;
  if (m_procesadas.contains(clave)) return;
  m_procesadas.insert(clave);
  auto coincide = [&](TRengVentas& r) { return (porFamilia ? r.sFamilia : r.sPromocion) == referencia; };
  const int64_t M = Truncar(f.Cond1rCantidad.value_or(0));
  int64_t total = 0;
  std::vector<TRengVentas*> lineas;
  for (TRengVentas* r : m_renglones)
    if (coincide(*r) && r->idPromocion().isEmpty()) {
      lineas.push_back(r);  // tested once, before any line changes
      if (EstaEnHorarioDeCarga(f, r->fCarga)) total += Enteros(*r);
    }
  // Testing M here also protects the division that follows.
  if (M < 1 || total < M) return;
  const int64_t grupos = total / M;
  const int64_t cubierta = grupos * M;
  const double monto = f.Bonif1rMonto.value_or(0);
  const double pct = f.Bonif1rPorcentaje.value_or(0);
  long double parte = 0;
  // By family the total is spread over every unit counted, by text over the covered ones only.
  // With M 3, an amount of 30 and 7 units, the total is 60: about 8.5714 a unit by family, 10 a
  // unit by text.
  if (monto > 0) parte = monto * grupos / (long double)(porFamilia ? total : cubierta);
  int64_t asignado = 0;
  for (TRengVentas* r : lineas) {
    const bool puede = !r->Eliminado() && r->TopeDescuentoPromociones > Currency();
    if (puede && pct != 0)
      EscribirPromocion(*r, f, true, [&] { r->SetPromotionPorc(N(pct)); });
    if (!puede || monto <= 0) continue;
    int64_t n = Enteros(*r);
    // By text, the lines take covered units in order until none remain: 6 covered units over lines
    // of 4 and 3 give 4 and 2. By family every line counts all its whole units.
    if (!porFamilia) {
      if (cubierta - asignado < 1) continue;
      n = std::min(n, cubierta - asignado);
      asignado += n;
    }
    // Rounded once per line, after multiplying, so the unit share's rounding does not build up: by
    // family, lines of 4 and 3 units get 34.2857 and 25.7143, which add up to 60.
    const Currency V = ACuatroDecimales(n * parte);
    EscribirPromocion(*r, f, true, [&] {
      r->SetPromotionValue(V);
      r->PromocionConImpuestos = bUsarPrecioNeto;
    });
  }
}

// --- Kind 8 -----------------------------------------------------------------------------------

void TMotorPromociones::AplicarTipo8() {
  for (const TFilaPromocion* pf : DelTipo(8)) {
    const TFilaPromocion& f = *pf;
    if (!f.Cond1iTipoRef || !PasaChequeos(f)) continue;
    const int ref = *f.Cond1iTipoRef;
    if (ref < 4 || ref > 7) continue;
    // Proves both quantities present before they are read below. A fraction such as 0.5 passes
    // here but truncates to 0, which the test on A catches before it divides.
    if (f.Cond1rCantidad.value_or(0) <= 0 || f.Bonif1rCantidad.value_or(0) <= 0) continue;
    const int64_t A = Truncar(*f.Cond1rCantidad);
    const int64_t B = Truncar(*f.Bonif1rCantidad);
    const QString idRef = f.Cond1idRef.value_or(QString());
    // Used only for types 5 and 7. It reads the family and text from the products table through
    // DatosProducto, not from the line, and a product not found does not belong.
    auto delProducto = [&](TRengVentas& r) {
      QString familia, promocion;
      if (!DatosProducto(r.idProducto, familia, promocion)) return false;
      return ref == 5 ? familia == idRef : promocion == f.sPromocion;
    };
    int64_t total = 0;
    for (TRengVentas* r : m_renglones) {
      if (!EstaEnHorarioDeCarga(f, r->fCarga)) continue;
      if (ref == 4) {
        total += Enteros(*r);
      } else if (ref == 6) {
        // Type 6 counts whole packages, and only on lines whose whole units fill them exactly:
        // with U 6, 12 units add 2 packages and 13 add none.
        const long double U = LD(r->UnidadesPorBulto);
        const int64_t enterosU = Truncar(U);
        if (U > 0 && enterosU > 0 && LD(r->Quantity()) / U >= 1 && Enteros(*r) % enterosU == 0)
          total += Truncar(LD(r->Quantity()) / U);
      } else if (delProducto(*r)) {
        total += Enteros(*r);
      }
    }
    if (A < 1 || total < A) continue;
    // Types 4 and 6 give B units once, however far the total passes A. Types 5 and 7 give B for
    // each full A: with A 3, B 1 and 7 units, 2 are free.
    int64_t libres = (ref == 4 || ref == 6) ? B : (total / A) * B;
    // The free units go to the lines in the order m_renglones holds them, so that order decides
    // which prices are taken off.
    for (TRengVentas* r : m_renglones) {
      if (libres < 1) break;
      if ((ref == 5 || ref == 7) && !delProducto(*r)) continue;
      const Currency Q = r->Quantity();
      // The part of the line still to be paid, zero unless the line has more than the free units
      // left. With 5 units and 2 free, resto is 3 and valor is twice the price.
      Currency resto;
      if (Q > Unidades(libres)) {
        resto = Q - Unidades(libres);
        libres = 0;
      } else if (Q == Unidades(libres)) {
        libres = 0;
      } else {
        libres -= Enteros(*r);
      }
      const Currency valor = (Q - resto).Multiplicar(r->Price());
      EscribirPromocion(*r, f, false, [&] { r->ForzarPromotionValue(valor, true); }, false);
    }
  }
}
