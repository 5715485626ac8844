// The payment window's recalculation after every change: the promotions restricted to payment
// media, the cash and debit bonuses, the cash line's kept amount, the change and the savings.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/ucobrar_logica.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/importes.h"
#include "sale/uventaencurso.h"

#include <QMetaObject>

namespace {
Currency Abs(Currency Valor) { return Valor < Currency() ? -Valor : Valor; }
Currency DesdeDouble(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }
long double LD(Currency Valor) { return static_cast<long double>(Valor.Bruto()) / Currency::kEscala; }

// Whether the key is one of the line's payment keys, each item trimmed and without regard to
// case ("efectivo, debito" holds "DEBITO").
bool ClaveEnMedios(const QString& MediosPago, const QString& Clave) {
  for (const QString& Item : MediosPago.split(QLatin1Char(',')))
    if (Item.trimmed().compare(Clave.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

void TCobrarLogica::SolicitarRecalculo() {
  // Several requests in one event run one after another, each after the event.
  QMetaObject::invokeMethod(this, [this] { RecalcularPagos(); }, Qt::QueuedConnection);
}

void TCobrarLogica::RecalcularPagos() {
  if (Tarjetas.Count() == 0) PromocionesPorMedioAnuladas = false;
  AplicarPromocionesPorMedioDePago();
  AplicarBonificacionMedioDePago();
  ActualizarRenglonEfectivo();
  const Currency Pagado = Abs(DesdeDouble(Tarjetas.TotalPagos()));
  edtTotalChange(FormatoImporteEmpresa(Pagado < Abs(Total) ? Abs(Total) - Pagado : Currency()));
  ActualizarVuelto();
  Vista().Refrescar();
  // The amount just proposed is selected, so what the cashier types replaces it.
  if (m_enfocarImporte) Vista().EnfocarImporte();
  m_enfocarImporte = false;
  Vista().SeleccionarImporte();
}

void TCobrarLogica::PagoEliminado() {
  UltimoRenglonPago = nullptr;
  IndiceUltimoPago = -1;
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Eliminar Medio de Pago"));
  SolicitarRecalculo();
}

void TCobrarLogica::AplicarPromocionesPorMedioDePago() {
  const TTiposcondpago* Tarjeta = TarjetaElegida();
  const QString Clave = ClaveMedioDePagoPromocion(cbMediosDePago.Texto(), Tarjeta ? Tarjeta->itipo.ValorO(0) : 0);
  if (Clave.isEmpty()) return;
  QuitarPromocionesPorMedioDePago(Clave);
}

void TCobrarLogica::QuitarPromocionesPorMedioDePago(const QString& Clave) {
  if (!HayPromocionesPorMedioDePago || !m_venta) return;
  PromocionQuitada = false;
  m_venta->AplicarPromociones();
  for (TRengVentas* Renglon : m_venta->Renglones()) {
    if (Renglon->Eliminado() || Renglon->sMediosPago.isEmpty() || Renglon->idPromocion().isEmpty()) continue;
    if (PromocionesPorMedioAnuladas || !ClaveEnMedios(Renglon->sMediosPago, Clave)) {
      Renglon->SetidPromocion(QString());
      Renglon->ForzarPromotionPorc(Currency(), false);
      Renglon->ForzarPromotionValue(Currency(), false);
      PromocionQuitada = true;
    }
  }
  m_venta->CalcularTotales();
  Principal().MostrarTotales();
}

void TCobrarLogica::AplicarBonificacionMedioDePago() {
  if (HayAfiliado()) {
    Principal().ReiniciarPromocionAfiliado();
    if (m_venta) m_venta->AplicarPromociones();
  }
  TTarjetas* Efectivo = BuscarPagoEfectivo();
  TTarjetas* Debito = BuscarPagoDebito();
  if (PorcentajeBonificacionEfectivo > Currency() && Efectivo && Tarjetas.Count() == 1) {
    lblDescripcionPagoVisible = true;
    CoeficienteBonificacion = Abs(Currency(1) - PorcentajeBonificacionEfectivo / 100.0);
    Total = RedondearImporte(LD(CoeficienteBonificacion) * LD(TotalSinBonificacion));
    Efectivo->Total = Abs(Total).ADouble();
    // The pre-filled total accepted as it stands means the customer pays the discounted total
    // exactly; notes above the total before the bonus were really handed over and give change.
    if (!(DesdeDouble(Efectivo->TotalBilletes) > Abs(TotalSinBonificacion))) Efectivo->TotalBilletes = Abs(Total).ADouble();
    lblDescripcionPago = m_venta ? m_venta->LeyendaPromocionEfectivo : QString();
    ImporteBonificacionEfectivo = Abs(TotalSinBonificacion) - Abs(Total);
    AplicaBonificacionEfectivo = true;
    AplicaBonificacionDebito = false;
  } else if (PorcentajeBonificacionDebito > Currency() && Debito && Tarjetas.Count() == 1 &&
             DesdeDouble(Tarjetas.TotalTarjeta()) >= Abs(Total)) {
    lblDescripcionPagoVisible = true;
    CoeficienteBonificacion = Abs(Currency(1) - PorcentajeBonificacionDebito / 100.0);
    Total = RedondearImporte(LD(Abs(TotalSinBonificacion)) * LD(CoeficienteBonificacion));
    Debito->Total = Abs(Total).ADouble();
    Debito->Coeficiente = CoeficienteBonificacion.ADouble();
    Debito->TotalConCoeficiente = Abs(Total).ADouble();
    lblDescripcionPago = m_venta ? m_venta->LeyendaPromocionDebito : QString();
    ImporteBonificacionDebito = Abs(TotalSinBonificacion) - Abs(Total);
    AplicaBonificacionDebito = true;
    AplicaBonificacionEfectivo = false;
  } else {
    AplicaBonificacionEfectivo = false;
    AplicaBonificacionDebito = false;
    Total = Abs(TotalSinBonificacion);
    ImporteBonificacionEfectivo = Currency();
    ImporteBonificacionDebito = Currency();
    lblDescripcionPagoVisible = false;
  }
}

void TCobrarLogica::ActualizarRenglonEfectivo() {
  if (HayAfiliado()) return;
  if (TTarjetas* Efectivo = BuscarPagoEfectivo()) {
    Efectivo->Total = std::max(0.0, Tarjetas.TotalEfectivoEntregado() - CalcularVuelto().ADouble());
  }
  // The rows read their lines when the view refreshes.
}

Currency TCobrarLogica::CalcularVuelto() const {
  const Currency Vuelta = Abs(DesdeDouble(Tarjetas.TotalEntregado())) - Abs(Total);
  return Vuelta < Currency() ? Currency() : Vuelta;
}

void TCobrarLogica::ActualizarVuelto() {
  Vuelto = CalcularVuelto();
  lblVuelto = QStringLiteral("Vuelto ") + AgregarSimboloMoneda(FormatearCurrency(Vuelto));
  // The promotions and discounts in the basis the sale screen shows them (with VAT where the
  // customer sees prices with VAT), as the bonuses are taken off the total the customer pays.
  Currency Ahorro = ImporteBonificacionEfectivo + ImporteBonificacionDebito;
  if (m_venta) Ahorro += m_venta->DescuentosEnPantalla();
  lblAhorro = QStringLiteral("Total Ahorro: ") + AgregarSimboloMoneda(FormatearCurrency(Ahorro));
  Vista().Refrescar();
}

TTarjetas* TCobrarLogica::BuscarPagoEfectivo() const {
  for (const auto& Linea : Tarjetas)
    if (Linea->Tipo == MedioPago::Efectivo) return Linea.get();
  return nullptr;
}

TTarjetas* TCobrarLogica::BuscarPagoDebito() const {
  for (const auto& Linea : Tarjetas)
    if (Linea->iTipo == 1) return Linea.get();
  return nullptr;
}

TTarjetas* TCobrarLogica::BuscarPagoCuentaCorriente() const {
  for (const auto& Linea : Tarjetas)
    if (Linea->Tipo == MedioPago::TarjetaCuentaCorriente) return Linea.get();
  return nullptr;
}
