// The customer promotion (kind 0): the affiliate count, the best promotion for the sale's
// customer and its application to the lines.
#include "sale/promotions/upromocioncliente.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/uventaencurso.h"

int ContarPromocionesAfiliado(const QString& idPromocion) {
  if (!ExisteTabla(QStringLiteral("Promociones")) || !ExisteTabla(QStringLiteral("TiposCliente"))) return 0;
  QString sql = QStringLiteral(
      "SELECT COUNT(*) FROM Promociones JOIN TiposCliente ON TiposCliente.id=Promociones.Cond1idRef "
      "WHERE Promociones.iTipo=0 AND Promociones.bActivo='T' AND Promociones.DeletedOn IS NULL "
      "AND TiposCliente.sTipoCliente LIKE '%.txt'");
  if (!idPromocion.isEmpty()) sql += QStringLiteral(" AND Promociones.id=") + QuotedStr(idPromocion);
  const QVariant v = ObtenerValorQueryDesdeFS(sql);
  return v.isValid() ? int(v.toLongLong()) : 0;
}

void CargarDatosPromocion(TPromocionTipo0& Datos, const TFilaPromocion& Fila) {
  Datos.bEncontrada = true;
  Datos.rPorcentaje = Fila.Bonif1rPorcentaje.value_or(0);
  Datos.id = Fila.id;
  Datos.sDescripcion = Fila.sDescripcion;
  Datos.sLeyendaTicket = Fila.sLeyendaTicket;
  Datos.bAplicaSobreElPrecio = Fila.bAplicaSobreElPrecio;
}

namespace {

// A validity bound read as a local moment; nullopt when it cannot be read.
std::optional<TFechaHora> Local(const QString& iso) {
  try {
    return ISOConZonaAFecha(iso);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

void TMotorPromociones::ObtenerMejorPromocionTipo0(TPromocionTipo0& Resultado) {
  // From nothing on every run: a customer that changed must not keep the last one's promotion.
  Resultado = TPromocionTipo0();
  double mejor = 0;
  TMemTable& C = Venta.Clientes;
  if (!Venta.Promociones.Active() || !C.Active() || C.IsEmpty()) return;
  const QString idCliente = C.FieldByName(QStringLiteral("id")).AsString();
  auto tipo = C.FindField(QStringLiteral("idTipoCliente"));
  const bool sinTipo = !tipo || tipo->IsNull() || tipo->AsString().isEmpty();
  const QString idTipo = sinTipo ? QString() : tipo->AsString();
  const TFechaHora ahora = AhoraFH();
  const QString ahoraISO = FechaAISOUTC(ahora);
  // The live, active customer promotions of this branch, for the customer or the customer's type;
  // a customer without a type gets none.
  for (const TFilaPromocion& f : FilasPromociones()) {
    // The kind first: the text comparisons of the dates are the dear part, on every row.
    if (!(f.iTipo == 0 && f.Cond1idRef && f.bActivo && f.Dias[ahora.DiaDeLaSemana() - 1] &&
          f.fVigenciaDesde <= ahoraISO && f.fVigenciaHasta >= ahoraISO))
      continue;
    if (!((f.Cond1iTipoRef == 0 && *f.Cond1idRef == idCliente) || (f.Cond1iTipoRef == 1 && *f.Cond1idRef == idTipo)))
      continue;
    if (f.idSucursal && *f.idSucursal != -1 && *f.idSucursal != idSucursal) continue;
    const auto desde = Local(f.fVigenciaDesde);
    const auto hasta = Local(f.fVigenciaHasta);
    if (!desde || !hasta || ahora < *desde || ahora > *hasta) continue;
    if (sinTipo) continue;  // also for a row that names the customer
    TPromocionTipo0 d;
    CargarDatosPromocion(d, f);
    d.bAplicaSobreElPrecio = m_tieneAplicaSobrePrecio && f.bAplicaSobreElPrecio;
    const double p = d.rPorcentaje;
    // Among discounts the largest wins; a surcharge met later replaces any discount.
    if ((p > 0 && p > mejor) || (p < 0 && p < mejor)) {
      mejor = p;
      Resultado = d;
    }
  }
}

void TMotorPromociones::AplicarPromocionTipo0(const TPromocionTipo0& R) {
  // Nothing to apply, or a line still being built: the add runs the promotions again once done.
  if (!R.bEncontrada || Venta.AgregandoRenglon) return;
  // An affiliate promotion applies past the lines' caps.
  const bool afiliado = ContarPromocionesAfiliado(R.id) > 0;
  // The last run's share goes before this one is worked out.
  Venta.PorcentajePromocionCliente = Currency();
  Venta.ProporcionPromocionCliente = Currency(1);
  // Only what is not paid on the current account earns the affiliate's promotion.
  if (!Venta.DatosAfiliado().isEmpty()) {
    const std::vector<TPagoVenta> pagos = Ganchos.PagosVenta ? Ganchos.PagosVenta() : std::vector<TPagoVenta>();
    Currency total, otros;
    bool cuentaCorriente = false;
    for (const TPagoVenta& p : pagos) {
      total += p.Total;
      if (p.Tipo == QLatin1String("tarjetacuentacorriente")) cuentaCorriente = true;
      else otros += p.Total;
    }
    if (cuentaCorriente) {
      if (otros.EsCero()) return;
      Venta.ProporcionPromocionCliente = ACuatroDecimales((long double)otros.Bruto() / (long double)total.Bruto());
    }
  }
  // An affiliate's credit sale earns nothing, and an empty sale has nothing to promote.
  TMemTable& t = Venta.tblRenglones;
  if ((Venta.VentaACredito && !Venta.DatosAfiliado().isEmpty()) || t.IsEmpty()) return;
  // The lines table comes back to its row and its views once done, on every way out.
  const TMarcador marca = t.GetBookmark();
  t.DisableControls();
  struct Cierre {
    TMotorPromociones& m;
    TMarcador marca;
    ~Cierre() {
      TMemTable& t = m.Venta.tblRenglones;
      if (t.BookmarkValid(marca)) (void)t.GotoBookmark(marca);
      t.EnableControls();
      try {
        if (m.Ganchos.MostrarTotales) m.Ganchos.MostrarTotales(QStringLiteral("después de aplicar promoción tipo 0"));
      } catch (...) {
        // The closing must not replace the failure that brought it here.
      }
    }
  } cierre{*this, marca};
  std::vector<TRengVentas*> lineas;
  for (t.First(); !t.Eof(); t.Next())
    if (TRengVentas* r = Venta.RenglonDeFila(t)) lineas.push_back(r);
  const Currency p = Currency::DesdeDouble(R.rPorcentaje);
  for (TRengVentas* r : lineas) {
    if (r->Eliminado() || !(r->TopeDescuentoPromociones > Currency() || afiliado)) continue;
    if (p.EsCero() || (p > Currency() && !(r->TopeDescuentoPromociones >= p || afiliado))) continue;
    m_ultimo = r;
    r->PromocionAplicaSobreElPrecio = R.bAplicaSobreElPrecio;
    // The base on the basis of the line's rows, where the line keeps its amount promotion: net of
    // VAT when prices include it. A gross price less a net amount would mean nothing, and the
    // promotions panel adds the VAT to this amount as it does to rPromociones.
    long double base = (long double)r->Quantity().Multiplicar(r->Price()).Bruto() / Currency::kEscala;
    if (!bUsarPrecioNeto) base /= 1.0L + (long double)r->PorcIVA().Bruto() / Currency::kEscala / 100.0L;
    if (r->PromotionValue() > Currency()) base -= (long double)r->PromotionValue().Bruto() / Currency::kEscala;
    Venta.PorcentajePromocionCliente = p;
    const Currency importe =
        ACuatroDecimales(base * R.rPorcentaje / 100.0L * Venta.ProporcionPromocionCliente.ADouble());
    if (r->PromotionValue() > Currency()) {
      r->PromocionCliente = R;
      r->PromocionCliente.rImporte = importe.ADouble();
      r->ForzarPromotionPorc(r->PromotionPorc() + p, true);
    } else {
      if (!r->PromotionPorc().EsCero())
        r->PromocionAnteriorAlCliente = {R.id, r->PromotionPorc(),
                                         !r->DescPromocion().isEmpty() ? r->DescPromocion() : r->LeyendaTicket()};
      r->ForzarPromotionPorc(r->PromotionPorc() + p, true);
      r->SetidPromocion(R.id);
      r->SetDescPromocion(R.sDescripcion);
      r->SetLeyendaTicket(R.sLeyendaTicket);
    }
    // The customer promotion's amount is taken with taxes.
    r->PromocionConImpuestos = true;
    r->Recalcular();
  }
}
