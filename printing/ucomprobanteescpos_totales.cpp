// The ticket document's totals sections (see ucomprobanteescpos_secciones.h).

#include "printing/ucomprobanteescpos_secciones.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_textos.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"

#include <utility>

namespace {

// A rate as a plain number in its shortest form, with the regional decimal separator.
QString TextoAlicuota(double a) {
  // Fifteen significant digits in 'g' form drop the trailing zeros, so 21.0 gives "21" and 10.5
  // gives "10.5" before the point becomes the regional separator.
  return QString::number(a, 'g', 15).replace(QLatin1Char('.'), SeparadorDecimal());
}

}  // namespace

void SeccionRetiroEfectivo(TTicketEnArmado& T, double CashOut) {
  if (CashOut > 0) T.X << LineaImporte(QStringLiteral("RETIRO EN EFECTIVO: "), TextoMoneda(CashOut));
  T.X << EscPos::Izquierda << LineaGuiones();
}

void SeccionSubtotalSinDescuentos(TTicketEnArmado& T, double Importe) {
  T.X << LineaImporte(QStringLiteral("SUBTOTAL SIN DESCUENTOS: "), TextoMoneda(Importe));
}

// Reads only the totals already collected, so the item lines must have been added to them before
// this runs.
void SeccionImpuestos(TTicketEnArmado& T, const TTotalesTicket& Tot, double PercepcionIVA) {
  for (int i = 0; i < Tot.PorAlicuota.Count(); ++i) {
    const TItemSumaIVA item = Tot.PorAlicuota.ObtenerItem(i);
    // A rate with a net of zero or less prints neither of its two lines, whatever its VAT amount.
    if (item.Neto <= 0) continue;
    const QString tasa = TextoAlicuota(item.Alicuota) + QStringLiteral("%");
    const QString base = EsPanama() ? QStringLiteral("ITBMS Base ") : QStringLiteral("NETO IVA ");
    const QString impuesto = EsPanama() ? QStringLiteral("ITBMS Impuesto ") : QStringLiteral("IVA ");
    // The widths are fixed and do not follow T.L: 25 + 3 + 15 makes 43 characters. "NETO IVA 21%"
    // has 12, so 13 blanks of padding and 3 more put the amount at column 29.
    T.X << Linea(FormatoPascal(QStringLiteral("%-25s   %-15s"), {base + tasa, FormatearImporte(item.Neto)}))
        << Linea(FormatoPascal(QStringLiteral("%-25s   %-15s"), {impuesto + tasa, FormatearImporte(item.IVA)}));
  }
  // Both labels are 10 characters long, so their amounts line up: with 48 columns there are 16
  // blanks and the amount starts at column 27. At 32 columns or fewer it follows the label
  // directly.
  if (Tot.IIBB > 0) T.X << Linea(QStringLiteral("IIBB:     ") + BlancosTicket(T.L - 32) + TextoMoneda(Tot.IIBB));
  if (Tot.Internos > 0) T.X << Linea(QStringLiteral("I.INTERNO:") + BlancosTicket(T.L - 32) + TextoMoneda(Tot.Internos));
  if (PercepcionIVA > 0) T.X << LineaImporte(QStringLiteral("Percep. IVA (RG5329/23): "), TextoMoneda(PercepcionIVA));
}

void SeccionDescuentoGeneral(TTicketEnArmado& T, const TTotalesTicket& Tot) {
  // The discount is held as a positive amount and printed negated: 150 shows as minus 150.
  if (Tot.D != 0)
    T.X << EscPos::Izquierda << LineaGuiones() << LineaImporte(QStringLiteral("DESCUENTO GENERAL"), TextoMoneda(-Tot.D));
}

void SeccionPromociones(TTicketEnArmado& T, const TTotalesTicket& Tot) {
  // Leaving here avoids a line of dashes with nothing under it.
  if (Tot.Promociones.empty()) return;
  T.X << EscPos::Izquierda << LineaGuiones();
  for (const TPromocionTicket& p : Tot.Promociones) T.X << LineaImporte(p.Descripcion, TextoMoneda(-p.Importe));
}

void SeccionBonificaciones(TTicketEnArmado& T) {
  // The bonuses come from global values, not from T or the totals, so those must already belong to
  // this sale.
  const std::pair<QString, double> bonificaciones[] = {
      {DescripcionBonificacionEfectivo, ImporteBonificacionEfectivo.ADouble()},
      {DescripcionBonificacionDebito, ImporteBonificacionDebito.ADouble()}};
  // The description decides, not the amount: a described bonus of zero still prints. Each one gets
  // its own dashes, while the promotions share one line of them.
  for (const auto& [descripcion, importe] : bonificaciones)
    if (!descripcion.isEmpty())
      T.X << EscPos::Izquierda << LineaGuiones() << LineaImporte(descripcion.toUpper(), TextoMoneda(-importe));
}

void SeccionAhorro(TTicketEnArmado& T, const TTotalesTicket& Tot) {
  // Payment bonuses are not part of the saving: promotions of 100 and a discount of 50 give 150
  // even when a bonus was printed.
  if (Tot.D != 0 || Tot.P != 0)
    T.X << EscPos::Izquierda << LineaGuiones() << LineaImporte(QStringLiteral("AHORRO: "), TextoMoneda(Tot.P + Tot.D));
}

void SeccionTotal(TTicketEnArmado& T, double Total) {
  // The shorter label leaves five more characters for the amount on narrow paper. EscPos::Normal
  // has to follow the line, or the sections after it would stay in double size.
  T.X << LineaVacia() << EscPos::Doble
      << Linea((T.L >= 40 ? QStringLiteral("TOTAL:     ") : QStringLiteral("TOTAL:")) + TextoMoneda(Total))
      << EscPos::Normal << LineaVacia();
}

bool SeccionTransparencia(TTicketEnArmado& T, const TTotalesTicket& Tot) {
  // The result lets a caller choose what to print instead when the block does not apply.
  if (!EsArgentina() || (T.Tipo != QStringLiteral("FCB") && T.Tipo != QStringLiteral("NCB"))) return false;
  T.X << LineaGuiones() << Linea(QStringLiteral("REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"))
      << LineaImporte(QStringLiteral("IVA CONTENIDO:"), TextoMoneda(Tot.IVA))
      << LineaImporte(QStringLiteral("OTROS IMP. NAC. INDIRECTOS:"), TextoMoneda(Tot.Internos));
  return true;
}
