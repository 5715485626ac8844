// The sale line's quantity and price writes and its three promotion setters. A percentage or an
// amount keeps the better of the promotion on the line and the one offered; the surcharge
// replaces it; a price-type promotion lowers the unit price from the unpromoted price.
#include "sale/uRengVentas.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"
#include "settings/udefaults.h"

using namespace calculo_renglon;

namespace {

const char* const kPrecioNegativo = "El Precio Promocionado NO puede ser menor a cero.";

// Accepted when it betters the promotion on the line: more of a discount, more of a surcharge,
// or none at all.
bool Mejora(Currency nuevo, Currency actual) {
  return (nuevo > actual && nuevo > Currency()) || (nuevo < actual && nuevo < Currency()) || nuevo.EsCero();
}

}  // namespace

void TRengVentas::SetQuantity(Currency valor) {
  if (HayOperadoresConCodigoSupervisor && !OperadorEsSupervisor && !m_quantity.EsCero() && valor < m_quantity) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede setear una cantidad menor a la ya ingresada."),
                 TTipoMensaje::Error, TJuegoBotones::Ok);
    return;
  }
  if (m_actualizando || valor == m_quantity) return;
  const Currency anterior = m_quantity;
  m_quantity = valor;
  if (SuperaMontoMaximoTicket()) {
    m_quantity = anterior;
    return;
  }
  m_panel.ValorCantidad = m_quantity;
  OnChangeData();
  if (OnChangeQuantity) OnChangeQuantity(*this);
}

void TRengVentas::SetPrice(Currency valor) { AplicarPrecio(valor, true); }

void TRengVentas::AsignarPrecioAjustado(Currency valor) { AplicarPrecio(valor, false); }

void TRengVentas::AplicarPrecio(Currency valor, bool moverSinPromocion) {
  if (m_actualizando || valor == m_price) return;
  const Currency anterior = m_price;
  m_price = valor;
  if (SuperaMontoMaximoTicket()) {
    m_price = anterior;
    return;
  }
  if (moverSinPromocion) PrecioUnitSinPromocion = m_price;
  m_panel.ValorPrecio = m_price;
  OnChangeData();
  DispararCambioPrecio();
}

// The unpromoted price less a rebate; raises (the price kept) when that is below zero.
Currency TRengVentas::PrecioPromocionado(Currency rebaja) const {
  const Currency precio = A4(LD(PrecioUnitSinPromocion) - LD(rebaja));
  if (precio < Currency()) throw Excepcion(QString::fromUtf8(kPrecioNegativo));
  return precio;
}

void TRengVentas::SetPromotionPorc(Currency p) {
  if (m_actualizando) return;
  // No promotion goes past the product's discount cap.
  if (p > TopeDescuento) p = TopeDescuento;
  // A price-type promotion lowers the price, nothing else.
  if (PromocionAplicaSobreElPrecio && !p.EsCero()) {
    AsignarPrecioAjustado(PrecioPromocionado(A4(LD(PrecioUnitSinPromocion) * LD(p) / 100.0L)));
    return;
  }
  // An amount already on the line that is worth more wins, as its equivalent percentage.
  if (!p.EsCero()) {
    const Currency base = m_price.EsCero() ? m_promotionValue : m_price;
    Currency bruto = base.Multiplicar(m_quantity);
    if (bruto.EsCero()) bruto = Currency(1);
    const Currency equivalente = A4(LD(m_promotionValue) / LD(bruto) * 100.0L);
    if ((Currency() < p && p < equivalente) || (equivalente < p && p < Currency())) {
      p = equivalente;
      if (!m_descPromocionAnterior.isEmpty()) SetDescPromocion(m_descPromocionAnterior);
    }
  }
  // Only a better promotion replaces the one on the line, and it replaces the amount too: a line
  // carries one promotion.
  if (p == m_promotionPorc || !Mejora(p, m_promotionPorc)) return;
  m_promotionPorc = p;
  m_promotionValue = Currency();
  m_panel.HintPromocion = QStringLiteral("Promoción: ") + m_descPromocion;
  PromocionConImpuestos = false;
  OnChangeData();
}

namespace {
// The amount of a promotion as the line keeps it: net of VAT when prices include it.
Currency ValorNeto(Currency v, Currency porcIVA) {
  if (bUsarPrecioNeto) return v;
  return A4(LD(v) / (1.0L + LD(porcIVA) / 100.0L));
}
}  // namespace

// A price-type promotion's amount for the whole line comes off the unit price (the price write
// that keeps PrecioUnitSinPromocion); a price below zero is logged and raised.
void TRengVentas::RebajarPrecioPorMonto(Currency v) {
  Currency precio;
  try {
    precio = PrecioPromocionado(A4(LD(v) / LD(m_quantity)));
  } catch (const Excepcion&) {
    EscribirLog(QStringLiteral(
        "PROMOCIONES: El Precio Promocionado queda menor a cero. Revise la promocion de precio por cantidad."));
    throw;
  }
  AsignarPrecioAjustado(precio);
}

void TRengVentas::SetPromotionValue(Currency v) {
  if (m_actualizando) return;
  v = ValorNeto(v, m_porcIVA);
  // A price-type promotion: the amount of the whole line comes off the unit price.
  if (PromocionAplicaSobreElPrecio) {
    if (!v.EsCero() && !m_quantity.EsCero()) {
      RebajarPrecioPorMonto(v);
      return;
    }
    if (v.EsCero()) {
      AsignarPrecioAjustado(PrecioUnitSinPromocion);
      m_panel.ValorPrecio = m_price;
      m_promotionValue = Currency();
      OnChangeData();
      return;
    }
  }
  // A percentage already on the line that is worth more wins, as its amount on one unit.
  if (!v.EsCero()) {
    const Currency equivalente = A4(LD(m_price) * LD(m_promotionPorc) / 100.0L);
    if ((Currency() < v && v < equivalente) || (equivalente < v && v < Currency())) v = equivalente;
  }
  // Only a better promotion replaces the one on the line, and it replaces the percentage too: a
  // line carries one promotion.
  if (v == m_promotionValue || !Mejora(v, m_promotionValue)) return;
  m_promotionValue = v;
  m_panel.HintPromocion = QStringLiteral("Promoción: ") + m_descPromocion;
  PromocionConImpuestos = false;
  m_promotionPorc = Currency();
  OnChangeData();
}

void TRengVentas::SetPromotionValueRecargo(Currency v) {
  if (m_actualizando) return;
  v = ValorNeto(v, m_porcIVA);
  if (PromocionAplicaSobreElPrecio && !v.EsCero() && !m_quantity.EsCero()) {
    RebajarPrecioPorMonto(v);
    return;
  }
  if (!v.EsCero()) {
    const Currency equivalente = A4(LD(m_price) * LD(m_promotionPorc) / 100.0L);
    if ((Currency() < v && v < equivalente) || (equivalente < v && v < Currency())) v = equivalente;
  }
  if (v == m_promotionValue) return;
  m_promotionValue = v;
  m_panel.HintPromocion = QStringLiteral("Promoción: ") + m_descPromocion;
  PromocionConImpuestos = true;
  m_promotionPorc = Currency();
  OnChangeData();
}

void TRengVentas::ForzarPromotionPorc(Currency p, bool ConservarOtro) {
  if (m_actualizando) return;
  if (PromocionAplicaSobreElPrecio && !p.EsCero()) {
    AsignarPrecioAjustado(PrecioPromocionado(A4(LD(PrecioUnitSinPromocion) * LD(p) / 100.0L)));
    return;
  }
  m_promotionPorc = p;
  if (!ConservarOtro) m_promotionValue = Currency();
  m_panel.HintPromocion = QStringLiteral("Promoción: ") + m_descPromocion;
  PromocionConImpuestos = false;
  OnChangeData();
}

void TRengVentas::ForzarPromotionValue(Currency v, bool ConservarOtro) {
  if (m_actualizando) return;
  v = ValorNeto(v, m_porcIVA);
  if (PromocionAplicaSobreElPrecio && !v.EsCero() && !m_quantity.EsCero()) {
    AsignarPrecioAjustado(PrecioPromocionado(A4(LD(v) / LD(m_quantity))));
    return;
  }
  m_promotionValue = v;
  if (!ConservarOtro) m_promotionPorc = Currency();
  m_panel.HintPromocion = QStringLiteral("Promoción: ") + m_descPromocion;
  PromocionConImpuestos = false;
  OnChangeData();
}
