// The payment results: the payment window through the installed capture, the amounts taken over
// from it and from the payment lines, the payment condition, the coefficient and the interest
// line.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/ucapturapago.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ucobrarventa_comun.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "records/giftcards.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <cmath>
#include <limits>

namespace {

// The largest 32-bit id is reserved for the interest line; QuitarRenglonIntereses finds the line
// by it, so no ordinary line may use it.
constexpr int kIdRenglonIntereses = std::numeric_limits<int32_t>::max();

Currency Moneda(double Valor) { return Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero); }

// The gift card's amount on a sale of that total: a fixed amount, a percentage of the total, or
// the named product's price in the price list in force (nothing when the product is missing).
Currency ImporteDeGiftCard(const TGiftcards& Tarjeta, Currency Total, int ListaDePrecios, TMemTable* Productos) {
  // A null type or value reads as empty or zero, so an incomplete card is worth nothing instead of
  // failing.
  const QString tipo = Tarjeta.stipo.ValorO({});
  const Currency valor = Tarjeta.rvalor.ValorO({});
  if (tipo == QStringLiteral("M")) return valor;
  // A value of 10 on a total of 250 gives 10 * 250 / 100 = 25.
  if (tipo == QStringLiteral("P")) return (valor * Total / Currency(100)).Redondear(4);
  if (tipo == QStringLiteral("I")) {
    const QString idProducto = Tarjeta.idproducto.ValorO({});
    // The search switches off and clears the filter of Productos and moves its cursor; neither is
    // restored here.
    if (idProducto.isEmpty() || !Productos || !CobroComun::UbicarProducto(*Productos, idProducto)) return {};
    // Price list 1 has no number in its column name, while list 3 reads rPrecioU3.
    const QString columna = ListaDePrecios == 1 ? QStringLiteral("rPrecioU")
                                                : QStringLiteral("rPrecioU") + QString::number(ListaDePrecios);
    if (!CobroComun::TieneColumna(Productos, columna)) return {};
    // Here the card's value acts as a quantity: 2 with a price of 150 gives 300.
    return (valor * CobroComun::Moneda(*Productos, columna)).Redondear(4);
  }
  return {};
}

}  // namespace

// No exception leaves this method: a failure is logged and returns false, just like a payment that
// was not accepted. Callers may use the other FormCobrar amounts only after true.
bool TCobrarVenta::MostrarFormCobrar() {
  try {
    // Cleared first so that a failed attempt cannot leave the previous sale's result behind.
    FormCobrar = TResultadoCobro();
    TSolicitudCobro s;
    s.Total = Total;
    s.TotalSinBonificacion = Total;
    s.PorcentajeBonificacionEfectivo = PorcentajeBonificacionEfectivo;
    s.PorcentajeBonificacionDebito = PorcentajeBonificacionDebito;
    s.IdVenta = IdVenta;
    s.CaptionTitulo = QStringLiteral("¿Confirma emitir el comprobante a ") + NombreCliente + QStringLiteral("?");
    s.Motor = this;
    if (GiftCard) s.ImporteGiftCard = ImporteDeGiftCard(*GiftCard, Total, ListaDePrecios, Productos).Redondear(4);
    const TCapturaPago captura = CapturaPago();
    // Thrown inside the outer try, so a missing capture ends as a log entry and false.
    if (!captura) throw Excepcion(QStringLiteral("la ventana de cobro no está instalada"));
    RegistrarVistaPantalla(QStringLiteral("pagar"), QStringLiteral("Medios de pago"));
    TResultadoCobro r;
    // The inner block puts the main screen view back on the failing path too, then lets the outer
    // handlers log the error.
    try {
      r = captura(s);
    } catch (...) {
      RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
      throw;
    }
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    FormCobrar = r;
    return FormCobrar.Aceptado;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Error al ejecutar MostrarFormCobrar: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLogError(QStringLiteral("Error al ejecutar MostrarFormCobrar: error desconocido"));
  }
  FormCobrar.Aceptado = false;
  return false;
}

// Takes the amounts over from the accepted payment window and the payment lines. Total is replaced
// and includes the cash-out: 1000 in the window plus 200 of cash-out gives 1200. Later steps that
// use Total, such as AsignarCoeficienteDePagos, depend on whether this has run.
void TCobrarVenta::CargarTotalesPorMedioDePago(bool EsVentaDePrueba) {
  ImporteGiftCard = FormCobrar.ImporteGiftCard;
  TotalEfectivoEntregado = Moneda(Tarjetas.TotalEfectivoEntregado());
  TotalesPorMedio = SumarTotalesPorMedio(Tarjetas);
  Vuelto = FormCobrar.Vuelto;
  CashOut = FormCobrar.ImporteCashOut.Redondear(4);
  Total = CashOut + FormCobrar.Total;
  // Has to come after the assignments above, which would otherwise overwrite the fixed amounts of
  // the test sale.
  if (EsVentaDePrueba) {
    TotalEfectivoEntregado = Currency(1);
    Total = Currency(1);
  }
}

void TCobrarVenta::CopiarTextoPagoFormCobrar() { ReferenciaPago = FormCobrar.ReferenciaPago; }

bool TCobrarVenta::HayTarjetaSeleccionada() const { return FormCobrar.HayTarjetaSeleccionada; }

// Looks the condition up by the description of the chosen card. QuotedStr keeps a quote inside the
// description from breaking the filter.
void TCobrarVenta::AsignarCondicionDePago() {
  DescripcionCondicionPago = FormCobrar.TarjetaSeleccionada;
  QString condicion;
  ObtenerValorTablaDesdeFS(QStringLiteral("sCondPago"), QStringLiteral("TiposCondPago"),
                           QStringLiteral("sDescripcion=") + QuotedStr(DescripcionCondicionPago), condicion);
  CondicionPago = condicion;
}

void TCobrarVenta::AsignarCoeficienteDePagos() {
  // A zero total (allowed after the zero-total question) has no ratio: no surcharge.
  if (Total == Currency()) {
    Coeficiente = Currency(1);
    return;
  }
  // Payments of 1100 with their coefficients over a total of 1000 give 1.1, kept to four decimals.
  Coeficiente = Moneda(Tarjetas.TotalPagosConCoeficiente() / Total.ADouble());
}

bool TCobrarVenta::AplicaAjusteMedioDePago1() const { return FormCobrar.AplicaBonificacionEfectivo; }
bool TCobrarVenta::AplicaAjusteMedioDePago2() const { return FormCobrar.AplicaBonificacionDebito; }

// Sets the same Coeficiente as AsignarCoeficienteDePagos, so the last of the two to run decides. A
// window total of 900 against 1000 before the bonus gives 0.9, and a zero base counts as no
// adjustment.
void TCobrarVenta::AsignarCoeficienteFormCobrar() {
  if (FormCobrar.TotalSinBonificacion == Currency()) {
    Coeficiente = Currency(1);
    return;
  }
  Coeficiente = Moneda(FormCobrar.Total.ADouble() / FormCobrar.TotalSinBonificacion.ADouble());
}

QString TCobrarVenta::ObtenerDescripcionPago() const { return FormCobrar.DescripcionPago; }

// A coefficient other than 1 is not enough: there must also be a card, Fiserv or Clover amount or
// a bonus percentage. Coefficients below 1 qualify as well.
bool TCobrarVenta::HayRecargoPorCoeficiente() const {
  if (Coeficiente.Redondear(4) == Currency(1)) return false;
  return Tarjetas.TotalTarjeta() != 0 || Tarjetas.TotalFiserv() != 0 || Tarjetas.TotalClover() != 0 ||
         PorcentajeBonificacionEfectivo > Currency() || PorcentajeBonificacionDebito > Currency();
}

// Intereses and Coeficiente must be set beforehand, since the new line takes its amount from the
// first and its name from the second.
void TCobrarVenta::AgregarRenglonIntereses() {
  if (!Renglones) throw Excepcion(QStringLiteral("AgregarRenglonIntereses: no hay renglones"));
  TMemTable& r = *Renglones;
  // Columns the table does not have are skipped, so the same code serves tables with different
  // layouts.
  const auto poner = [&r](const char* Columna, const QVariant& Valor) {
    const QString c = QString::fromLatin1(Columna);
    if (r.IndiceCampo(c) >= 0) r.FieldByName(c).SetValue(Valor);
  };
  const bool hasarHttp = iTipo == 2 && ProtocoloImpresora == QStringLiteral("HASAR 2DA GEN HTTP");
  const double intereses = Intereses.ADouble();
  r.Append();
  poner("idrenglon", kIdRenglonIntereses);
  for (const char* c : {"idproducto", "idfamilia", "sean", "sleyendaticket"}) poner(c, QString());
  poner("scodproducto", hasarHttp ? QStringLiteral("9999") : QStringLiteral("INT."));
  poner("stipoproducto", QStringLiteral("S"));
  poner("snombre", Coeficiente > Currency(1) ? QStringLiteral("RECARGO DE TARJETA") : QStringLiteral("BONIFICACION"));
  poner("rcantidad", 1.0);
  // With a quantity of 1, the unit price, net and total are all the same amount.
  for (const char* c : {"rpreciou", "rneto", "rtotal"}) poner(c, intereses);
  for (const char* c : {"rcostou", "rimpuestos", "rdescuentos", "rpromociones", "rporciva", "rporcdgr",
                        "rvalorimpinterno", "rstock"})
    poner(c, 0.0);
  for (const char* c : {"bpromocionconimpuestos", "bimpreso"}) poner(c, QStringLiteral("F"));
  r.Post();
  // Read back from the row just posted, so NetoIntereses matches what the table holds; the cursor
  // must still be on that row.
  NetoIntereses = CobroComun::Moneda(r, QStringLiteral("rneto"));
}

// Does nothing when there is no table, when it is closed or when it has no interest line, so it
// can be called more than once.
void TCobrarVenta::QuitarRenglonIntereses() {
  if (!Renglones || !Renglones->Active()) return;
  const bool filtrado = Renglones->Filtered();
  // An active filter could hide the line from the search. It is switched off for the deletion and
  // then put back as it was.
  Renglones->SetFiltered(false);
  if (Renglones->Locate(QStringLiteral("idrenglon"), kIdRenglonIntereses)) Renglones->Delete();
  Renglones->SetFiltered(filtrado);
}

bool TCobrarVenta::HayQueRecalcularTotales() const {
  return (PorcentajeBonificacionEfectivo > Currency() || PorcentajeBonificacionDebito > Currency()) &&
         FormCobrar.AplicaBonificacionEfectivo;
}
