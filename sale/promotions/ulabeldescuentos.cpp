// The caption of the totals' discounts label: what the discounts and promotions of the lines take
// off the sale, as a negative amount, with VAT where the customer sees prices with VAT.
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/memtable.h"
#include "sale/uposiciontabla.h"

namespace {

// The IVA condition of the sale's customer: the row of idClienteVenta when it is set and found,
// otherwise the current row. Read without moving the customers' cursor (its row is the sale's
// customer).
QString CondicionIVADeCliente(TMemTable& Clientes, const QString& idClienteVenta, const QString& condicionActual) {
  if (idClienteVenta.isEmpty() || !Clientes.Active()) return condicionActual;
  const int colId = Clientes.IndiceCampo(QStringLiteral("id"));
  const int colCondicion = Clientes.IndiceCampo(QStringLiteral("sCondicionIVA"));
  if (colId < 0 || colCondicion < 0) return condicionActual;
  for (int fila = 0; fila < Clientes.RecordCount(); ++fila)
    if (Clientes.ValorEnFila(fila, colId).toString() == idClienteVenta)
      return Clientes.ValorEnFila(fila, colCondicion).toString();
  return condicionActual;
}

Currency Moneda(TDataSet& t, const char* columna) {
  return Currency::DesdeDouble(t.FieldByName(QString::fromLatin1(columna)).AsFloat(), TRedondeo::MitadLejosDeCero);
}

}  // namespace

QString TVentaEnCurso::ObtenerLabelDescuentos() { return FormatearCurrency(-DescuentosEnPantalla()); }

Currency TVentaEnCurso::DescuentosEnPantalla() {
  Currency promociones, descuentos;
  try {
    // Amounts with VAT unless prices are net or the sale's customer and the company are both
    // registered, as the chips show them.
    const QString condicion = CondicionIVADeCliente(Clientes, idClienteVenta, CondicionIVACliente());
    const bool sinIVA = bUsarPrecioNeto || (EsResponsableInscripto(condicion) && EsResponsableInscripto(sCondicionIVA));
    if (tblRenglones.Active()) {
      TPosicionGuardada posicion(tblRenglones);
      for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next()) {
        // Each line's amounts as its chips show them, so the label is the sum of the chips; a
        // row without a line (the interest line), or written since its line's recompute, with
        // its VAT rounded.
        const Currency porcIVA = sinIVA ? Currency() : Moneda(tblRenglones, "rPorcIVA");
        const Currency descuentosFila = Moneda(tblRenglones, "rDescuentos");
        const Currency promocionesFila = Moneda(tblRenglones, "rPromociones");
        const TRengVentas* r = RenglonDeFila(tblRenglones);
        const bool propia = r && r->DescuentoNeto() == descuentosFila && r->PromocionNeta() == promocionesFila;
        descuentos += propia ? r->DescuentoVisto(!sinIVA) : ImporteConIVA(descuentosFila, porcIVA);
        promociones += propia ? r->PromocionVista(!sinIVA) : ImporteConIVA(promocionesFila, porcIVA);
      }
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Error al obtener el total de descuentos: ") + MensajeDe(e));
  }
  return promociones + descuentos;
}
