// The strip under a sale line's name: the promotion, the discount and the options of the line,
// with their amounts as the operator sees them.
#include "sale/uRengVentas.h"

#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"

using namespace calculo_renglon;

namespace {

// "0.00" with the operator's decimal separator.
QString DosDecimales(long double valor) {
  QString texto = A4(valor).Redondear(2).ATexto(2);
  return texto.replace(QLatin1Char('.'), SeparadorDecimal());
}

QString Importe(Currency valor) { return QStringLiteral("(-") + FormatearCurrency(valor) + QStringLiteral(")"); }

void AgregarItems(const TListaOpcionales& lista, QStringList& partes) {
  for (const auto& item : lista) {
    // An option the operator took off (its mark set instead of removing it) is not on the line.
    if (!item || item->bEliminar) continue;
    const QString nombre = item->Nombre.toUpper();
    partes << (item->Cantidad() == 1 ? nombre : DosDecimales(item->Cantidad()) + QStringLiteral(" X ") + nombre);
  }
}

}  // namespace

QString TRengVentas::TextoOpciones() const {
  QStringList partes;
  AgregarItems(Opcionales, partes);
  AgregarItems(Adicionales, partes);
  return partes.isEmpty() ? QString() : QStringLiteral("Opcionales: ") + partes.join(QStringLiteral(", "));
}

void TRengVentas::RefrescarFranja() {
  TFranjaRenglon& f = m_panel.Franja;
  const bool promocion = !m_promotionPorc.EsCero() || !m_promotionValue.EsCero() || PromocionAplicaSobreElPrecio;
  const bool descuento = !m_discount.EsCero() && m_discount != Currency(100);
  const QString opciones = TextoOpciones();
  f.PromocionVisible = promocion;
  f.PromocionClienteVisible = false;
  f.DescuentoVisible = descuento;
  f.OpcionesVisible = !opciones.isEmpty();
  if (!promocion && !descuento && opciones.isEmpty()) {
    f.Visible = false;
    return;
  }
  f.Visible = true;

  // Amounts with VAT when prices include it, unless customer and company are both registered
  // taxpayers, who read net amounts. The amounts are those of the recompute, as the line's total
  // took them, so that the line's quantity x price less its chips is its total and the chips of
  // the sale add up to the totals' discounts label.
  const bool conIVA = !bUsarPrecioNeto &&
                      !(EsResponsableInscripto(m_venta.CondicionIVACliente()) && EsResponsableInscripto(sCondicionIVA));

  if (promocion) {
    Currency monto = PromocionVista(conIVA);
    if (m_promotionPorc.EsCero() && m_promotionValue.EsCero() && PromocionAplicaSobreElPrecio)
      monto = RedondearImporte(LD(PrecioUnitSinPromocion - m_price) * LD(m_quantity));
    f.DescripcionPromocion = !m_descPromocion.isEmpty()   ? m_descPromocion
                             : !m_leyendaTicket.isEmpty() ? m_leyendaTicket
                                                          : QStringLiteral("PROMOCIÓN");
    // A second promotion the line carries (the customer's beside the line's own, or the one the
    // customer's was added to) has its own chip, so each promotion is named with its own
    // amount; the two add up to the line's promotion.
    if (!m_parteClienteCalculada.EsCero()) {
      const Currency cliente = conIVA ? m_segundaBruta : m_parteClienteCalculada;
      f.PromocionClienteVisible = true;
      f.DescripcionPromocionCliente = m_descripcionSegunda;
      f.ImportePromocionCliente = Importe(cliente);
      monto -= cliente;
    }
    f.ImportePromocion = Importe(monto);
  }
  if (descuento) {
    f.TextoDescuento = QStringLiteral("Descuento ") + DosDecimales(LD(m_discount)) + QStringLiteral("%");
    f.ImporteDescuento = Importe(DescuentoVisto(conIVA));
  }
  f.TextoOpciones = opciones;
}
