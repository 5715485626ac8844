// The strip under a sale line's name: the promotion, the discount and the options of the line,
// with their amounts as the operator sees them.
#include "sale/uRengVentas.h"

#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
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

QString Importe(long double valor) { return QStringLiteral("(-") + FormatearCurrency(A4(valor)) + QStringLiteral(")"); }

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
  f.DescuentoVisible = descuento;
  f.OpcionesVisible = !opciones.isEmpty();
  if (!promocion && !descuento && opciones.isEmpty()) {
    f.Visible = false;
    return;
  }
  f.Visible = true;

  // Amounts with VAT when prices include it, unless customer and company are both registered
  // taxpayers, who read net amounts.
  const long double iva = LD(m_porcIVA) / 100.0L;
  const bool conIVA = !bUsarPrecioNeto &&
                      !(EsResponsableInscripto(m_venta.CondicionIVACliente()) && EsResponsableInscripto(sCondicionIVA));
  const long double factor = conIVA ? 1.0L + iva : 1.0L;
  const long double q = LD(m_quantity);
  const long double p = LD(m_price);
  const long double base = bUsarPrecioNeto ? q * p : ((p - LD(m_impuestoInterno)) / (1.0L + iva)) * q;

  if (promocion) {
    // A line can carry both parts (an amount promotion with the customer's percentage added): the
    // chip shows their sum, as the row's rPromociones holds it. The amount is held net of VAT
    // whenever prices include it (every promotion write converts it), so it takes the same factor
    // as the percentage even when PromocionConImpuestos is set: left as it is, a 2x1 of 2,800
    // with the customer's 5 % showed 2,594.05 instead of 3,080.
    long double monto = 0;
    if (!m_promotionPorc.EsCero()) monto += base * LD(m_promotionPorc) / 100.0L * factor;
    if (!m_promotionValue.EsCero()) monto += LD(m_promotionValue) * factor;
    if (m_promotionPorc.EsCero() && m_promotionValue.EsCero() && PromocionAplicaSobreElPrecio)
      monto = (LD(PrecioUnitSinPromocion) - p) * q;
    f.DescripcionPromocion = !m_descPromocion.isEmpty()   ? m_descPromocion
                             : !m_leyendaTicket.isEmpty() ? m_leyendaTicket
                                                          : QStringLiteral("PROMOCIÓN");
    f.ImportePromocion = Importe(monto);
  }
  if (descuento) {
    const long double promocionesFila = LD(LeerMoneda(*m_tabla, QStringLiteral("rPromociones")));
    f.TextoDescuento = QStringLiteral("Descuento ") + DosDecimales(LD(m_discount)) + QStringLiteral("%");
    f.ImporteDescuento = Importe((base - promocionesFila) * LD(m_discount) / 100.0L * factor);
  }
  f.TextoOpciones = opciones;
}
