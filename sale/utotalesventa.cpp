// The totals of the sale in progress, summed from the rows the lines wrote, and the promotions
// run that recomputes them (only the totals while the promotions engine is not installed).
#include "sale/uventaencurso.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/importes.h"
#include "platform/memtable.h"
#include "sale/uposiciontabla.h"

namespace {

const char* const kResponsableInscripto = "Responsable Inscripto";
// The perception is charged from this amount up.
const Currency kMinimoPercepcion = Currency(3000);

// A real column, as money: rounded to four decimals at each addition.
Currency Real(TDataSet& t, const char* columna) {
  return Currency::DesdeDouble(t.FieldByName(QString::fromLatin1(columna)).AsFloat());
}

}  // namespace

void TVentaEnCurso::CalcularTotales() {
  // From zero on every call: the totals are always the sum of the rows as they stand.
  TotalVenta = TotalNeto = TotalImpuestos = TotalDescuentos = TotalPromociones = TotalDescuentosConIVA =
      TotalPromocionesConIVA = TotalPercepcionRG532923 = Currency();
  if (!tblRenglones.Active()) return;

  // An exact comparison on purpose: the condition written otherwise ("RESPONSABLE INSCRIPTO")
  // charges no perception.
  const bool ambosInscriptos = sCondicionIVA == QLatin1String(kResponsableInscripto) &&
                               CondicionIVACliente() == QLatin1String(kResponsableInscripto);
  try {
    // The lines table comes back to its row once summed, also when a row fails.
    TPosicionGuardada posicion(tblRenglones);
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next()) {
      TotalVenta += Real(tblRenglones, "rTotal");
      TotalImpuestos += Real(tblRenglones, "rImpuestos");
      TotalNeto += Real(tblRenglones, "rNeto");
      const Currency descuentos = Real(tblRenglones, "rDescuentos");
      const Currency promociones = Real(tblRenglones, "rPromociones");
      const Currency porcIVA = Real(tblRenglones, "rPorcIVA");
      TotalDescuentos += descuentos;
      TotalPromociones += promociones;
      // With VAT as each line's chips show them (rounded per line), so these totals are the sum
      // of what the customer reads on the lines.
      const TRengVentas* r = RenglonDeFila(tblRenglones);
      if (r && r->DescuentoNeto() == descuentos && r->PromocionNeta() == promociones) {
        TotalDescuentosConIVA += r->DescuentoVisto(true);
        TotalPromocionesConIVA += r->PromocionVista(true);
      } else {
        TotalDescuentosConIVA += ImporteConIVA(descuentos, porcIVA);
        TotalPromocionesConIVA += ImporteConIVA(promociones, porcIVA);
      }
      if (ambosInscriptos) TotalPercepcionRG532923 += Real(tblRenglones, "__ValorRG532923");
    }
  } catch (const std::exception& e) {
    // The totals keep what was summed, without the perception below.
    const QString texto = QStringLiteral("Error al calcular totales: ") + MensajeDe(e);
    EscribirLogError(texto);
    MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Error, TJuegoBotones::Ok);
    return;
  }

  // The RG 5329/23 perception is charged only from its minimum up.
  TotalPercepcionRG532923 = TotalPercepcionRG532923.Abs();
  if (TotalPercepcionRG532923 < kMinimoPercepcion) TotalPercepcionRG532923 = Currency();
  // Between registered customer and company only. A return or an exchange gives the perception back.
  if (ambosInscriptos) {
    if (TipoOperacion == 1 || TipoOperacion == 2) TotalVenta -= TotalPercepcionRG532923;
    else TotalVenta += TotalPercepcionRG532923;
    TotalImpuestos += TotalPercepcionRG532923;
  }
}

void TVentaEnCurso::AplicarPromociones() {
  if (Ganchos.AplicarPromociones) {
    Ganchos.AplicarPromociones();
    return;
  }
  CalcularTotales();
}
