// The payment window's loading, the media it offers, its keys, confirming and the payments of a
// returned sale.
#include "checkout/ucobrar_logica.h"

#include "checkout/ufiltroimporte.h"
#include "checkout/umedioscobro.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <cmath>

namespace {

// These texts decide which panel opens and which medium a shortcut or a reloaded payment selects,
// so they must equal the captions offered in cbMediosDePago.
const QString kEfectivo = QStringLiteral("Efectivo");
const QString kTarjeta = QStringLiteral("Tarjeta");
const QString kMPQR = QStringLiteral("Mercado Pago (QR)");
const QString kMPPointPlus = QStringLiteral("Mercado Pago (Point Plus/Smart)");
const QString kClover = QStringLiteral("Clover - Fiserv");
const QString kPinPad = QStringLiteral("PinPad - Fiserv");
const QString kPaywayTarjeta = QStringLiteral("Payway (Tarjeta)");

bool Blanco(const QString& Texto) { return Texto.trimmed().isEmpty(); }

// Brings sums of doubles back to whole cents before they are compared: 10.006 becomes 10.01.
double Redondear2(double Valor) { return std::round(Valor * 100.0) / 100.0; }

}  // namespace

QString TextoRenglonPago(const TTarjetas& Pago) {
  auto Dinero = [](double Valor) {
    return AgregarSimboloMoneda(FormatearCurrency(Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero)));
  };
  if (Pago.Tipo == MedioPago::Efectivo)
    return Pago.Nombre + QLatin1Char(' ') + Dinero(Pago.Total) + QStringLiteral(" (pagó con ") +
           Dinero(Pago.TotalBilletes) + QLatin1Char(')');
  if (Pago.Tipo == MedioPago::Tarjeta)
    return Pago.Nombre + QLatin1Char(' ') + Dinero(Pago.Total) + QStringLiteral(" (total con coeficiente ") +
           Dinero(Pago.TotalConCoeficiente) + QLatin1Char(')');
  // A reference made of spaces counts as none and the row falls through to the plain form; a real
  // one is shown as stored, untrimmed.
  if ((Pago.Tipo == MedioPago::Cheque || Pago.Tipo == MedioPago::Transferencia) && !Blanco(Pago.Referencia))
    return Pago.Nombre + QLatin1Char(' ') + Dinero(Pago.Total) + QStringLiteral(" (Ref: ") + Pago.Referencia +
           QLatin1Char(')');
  return Pago.Nombre + QLatin1Char(' ') + Dinero(Pago.Total);
}

// Tag and ConDigitos are worked out once, here, so the line's Tipo must be set before its row is
// created. A null line gives Tag 0 and no digits box.
TRenglonPago::TRenglonPago(TTarjetas* PagoMostrado, bool ConBoton)
    : Pago(PagoMostrado), ConBotonEliminar(ConBoton), Tag(PagoMostrado && PagoMostrado->Tipo == MedioPago::Efectivo ? 1 : 0),
      ConDigitos(bPedirNumerosTarjeta && PagoMostrado && PagoMostrado->Tipo == MedioPago::Tarjeta) {}

// Neither pointer is owned, so both objects must outlive this one. Without a sale the window
// charges an account's payment; without a main window the neutral m_principalNulo answers instead.
TCobrarLogica::TCobrarLogica(TVentaEnCurso* Venta, IPrincipalPago* PrincipalPago, QObject* parent)
    : QObject(parent), TiposCondPagoTarjetas(TListaTiposcondpago::Create()),
      CuotasCondPago(TListaCuotasxcondpago::Create()), m_venta(Venta), m_principal(PrincipalPago) {
  // The order matters: CargarMediosDePago selects by position, 0 for debit, 1 for credit and 2 for
  // QR.
  cbMediosCliSiTef.Items = {QStringLiteral("Debito"), QStringLiteral("Credito"), QStringLiteral("Billetera QR")};
  cbMediosCliSiTef.Indice = 0;
  for (TListaCobrar* Lista : {&cbTarjetasMercadoPago, &cbTarjetasClover, &cbTarjetasPayway}) {
    Lista->Items = {kTarjeta};
    Lista->Indice = 0;
  }
  cbOpcionesCliSiTef.Visible = false;
}

TCobrarLogica::~TCobrarLogica() = default;

QString TCobrarLogica::FormatoImporteEmpresa(Currency Valor) const { return CurrencyATextoConMiles(iCantidadDecimales, Valor); }

QString TCobrarLogica::DineroConSimbolo(double Valor) const {
  return AgregarSimboloMoneda(FormatearCurrency(Currency::DesdeDouble(Valor, TRedondeo::MitadLejosDeCero)));
}

bool TCobrarLogica::HayAfiliado() const { return !CodigoAfiliado().isEmpty(); }
QString TCobrarLogica::CodigoAfiliado() const { return m_venta ? m_venta->CodigoAfiliado : QString(); }

// The sign is ignored, so a large negative amount is refused too, and so is exactly 1e14. Text
// without a number reads as 0 and is in range.
bool TCobrarLogica::ImporteEnRango() const { return std::abs(TextoAFloatDef(edtTotal, 0)) < kImporteMaximo; }

// An out-of-range amount comes back as 0, the same as an empty field; a caller that must tell them
// apart asks ImporteEnRango first, as btnAgregarClick does.
Currency TCobrarLogica::ImporteEscrito() const {
  if (!ImporteEnRango()) return Currency();
  return Currency::DesdeDouble(TextoAFloatDef(edtTotal, 0), TRedondeo::MitadLejosDeCero);
}

// A caption without an entry counts as not electronic, so TerminarAgregado does not confirm the
// sale on its own after adding it as such.
bool TCobrarLogica::EsMedioElectronico(const QString& Medio) {
  const TMedioCobro* Entrada = MedioCobro(Medio);
  return Entrada && Entrada->Electronico;
}

int TCobrarLogica::ImagenMedioDePago(const QString& Medio) const {
  // The shop's own media are looked up first, so one named like a caption of the table still gets
  // the own-medium picture.
  if (m_mediosUsuario.contains(Medio)) return kMedioPropio.Imagen;
  const TMedioCobro* Entrada = MedioCobro(Medio);
  return Entrada ? Entrada->Imagen : -1;
}

// --- Creating the window ----------------------------------------------------------------------

void TCobrarLogica::FormCreate() {
  PromocionQuitada = false;
  PromocionesPorMedioAnuladas = false;
  CaptionsBilletes(Billetes, btnMonto);
  try {
    TiposCondPagoTarjetas->Clear();
    CuotasCondPago->Clear();
    (void)CreaEstructura(QStringLiteral("TiposCondPago"), TiposCondPago);
    // Types 1 and 2 become cards and 20 to 24 the shop's own media in CargarTarjetas. If this
    // query fails the window opens with neither, nor with instalment plans.
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM TiposCondPago WHERE iTipo in (1,2,20,21,22,23,24) AND bActivo<>") +
                                QuotedStr(QStringLiteral("F")) +
                                QStringLiteral(" AND DeletedOn IS NULL ORDER BY sDescripcion "),
                            TiposCondPago))
      return;
    CargarTarjetas();
    // With older parameters the plans are not loaded; LlenarCuotas then finds the table inactive
    // and hides the plan list.
    if (VersionParametros >= 11)
      (void)CargarQueryDesdeFS(QStringLiteral("SELECT *, ") + QuotedStr(QString()) +
                                   QStringLiteral(" as sDescripcion FROM CuotasXCondPago WHERE DeletedOn IS NULL ORDER BY sCondPago, iCuota "),
                               CuotasXCondPago);
    if (!cbTarjetas.Items.isEmpty()) {
      cbTarjetas.Indice = 0;
      cbTarjetasChange();
    }
  } catch (const std::exception& e) {
    // A window that could not load everything still opens with what it has.
    EscribirLog(QStringLiteral("TfrmCobrar.FormCreate: ") + QString::fromUtf8(e.what()));
  }
}

// cbTarjetas.Items and TiposCondPagoTarjetas are filled side by side, one entry each per card,
// because TarjetaElegida uses the list's index to reach the record. Adding to one without the
// other would charge the wrong card.
void TCobrarLogica::CargarTarjetas() {
  cbTarjetas.Limpiar();
  TiposCondPagoTarjetas->Clear();
  m_mediosUsuario.clear();
  // Slot 0 belongs to type 20 and slot 4 to type 24, so type 23 writes Nombres[3], NombrePagar23.
  // The range test below keeps the index inside the array. If a type repeats, the name keeps the
  // last description while the media list gets both.
  QString* Nombres[] = {&NombrePagar20, &NombrePagar21, &NombrePagar22, &NombrePagar23, &NombrePagar24};
  if (!TiposCondPago.Active()) return;
  for (TiposCondPago.First(); !TiposCondPago.Eof(); TiposCondPago.Next()) {
    const int Tipo = int(TiposCondPago.FieldByName(QStringLiteral("iTipo")).AsInteger());
    const QString Descripcion = TiposCondPago.FieldByName(QStringLiteral("sDescripcion")).AsString();
    if (Tipo == 1 || Tipo == 2) {
      auto Registro = std::make_unique<TTiposcondpago>();
      Registro->id = TiposCondPago.FieldByName(QStringLiteral("id")).AsString();
      Registro->scondpago = TiposCondPago.FieldByName(QStringLiteral("sCondPago")).AsString();
      Registro->sdescripcion = Descripcion;
      Registro->itipo = Tipo;
      TiposCondPagoTarjetas->Add(std::move(Registro));
      cbTarjetas.Items << Descripcion;
    } else if (Tipo >= 20 && Tipo <= 24) {
      *Nombres[Tipo - 20] = Descripcion;
      m_mediosUsuario << Descripcion;
    }
  }
}

// --- Showing the window -----------------------------------------------------------------------

void TCobrarLogica::FormShow() {
  HayPromocionesPorMedioDePago = false;
  if (m_venta) {
    // Promotions are applied before the scan, since the flag depends on which lines ended up with
    // a promotion id. A deleted line, or one without payment media, does not set it.
    m_venta->AplicarPromociones();
    for (TRengVentas* Renglon : m_venta->Renglones())
      if (!Renglon->Eliminado() && !Renglon->sMediosPago.isEmpty() && !Renglon->idPromocion().isEmpty())
        HayPromocionesPorMedioDePago = true;
  }
  UltimoRenglonPago = nullptr;
  IndiceUltimoPago = -1;
  Vuelto = Currency();
  // The lines go first and the rows that point at them right after; nothing may draw a row between
  // the two calls.
  Tarjetas.Clear();
  LimpiarRenglones();
  // The gift card enters as the first payment, already counted as paid, and its row has no delete
  // button. Its coefficient is 1, so both totals of the line are equal.
  if (ImporteGiftCard != Currency()) {
    auto Linea = std::make_unique<TTarjetas>();
    Linea->Nombre = QStringLiteral("GiftCard");
    Linea->Coeficiente = 1;
    Linea->Codigo = QStringLiteral("EFE");
    Linea->Tipo = MedioPago::GiftCard;
    Linea->Total = ImporteGiftCard.ADouble();
    Linea->TotalConCoeficiente = Linea->Total;
    AgregarLinea(std::move(Linea), false);
  }
  // The field shows a positive amount even for a return: Total -1000 proposes 1000. A gift card of
  // 300 against a Total of 1000 leaves 700 to enter.
  const Currency Absoluto = Total < Currency() ? -Total : Total;
  edtTotal = FormatoImporteEmpresa(ImporteGiftCard > Currency() ? Absoluto - ImporteGiftCard : Absoluto);
  // The media list has to be filled before the first one is selected, and the change handler then
  // opens the panel that belongs to it.
  CargarMediosDisponibles();
  Principal().SetEstadoCustomerDisplay(2);
  if (!cbMediosDePago.Items.isEmpty()) cbMediosDePago.Indice = 0;
  cbMediosDePagoChange();
  edtTotalChange(edtTotal);
  Vista().EnfocarImporte();
  ActualizarVuelto();
  // The returned sale's payments are added through the "+" button's routine, which refuses to
  // run while the button is disabled: it is enabled for the reload already.
  if (Principal().TipoOperacion() == 1) {
    btnAgregarEnabled = true;
    CargarMediosDePago();
  }
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Abrir ventana de Cobrar"));
  // Lets queued calls run now, among them the recalculation that the medium change asked for,
  // before a preselected payment is entered.
  QCoreApplication::processEvents();
  btnAgregarEnabled = true;
  Vista().Refrescar();
  if (m_venta && !m_venta->MedioDePagoPreseleccionado.isEmpty()) {
    if (SeleccionarMedio(m_venta->MedioDePagoPreseleccionado) && cbMediosDePago.Texto() == kTarjeta) {
      // The card is chosen before the plan because cbTarjetasChange refills CuotasCondPago with
      // that card's plans, the list searched below.
      for (int i = 0; i < TiposCondPagoTarjetas->Count(); ++i)
        if ((*TiposCondPagoTarjetas)[i].id.ValorO({}) == m_venta->TarjetaPreseleccionada) {
          cbTarjetas.Indice = i;
          cbTarjetasChange();
          break;
        }
      // The quick payment names its plan by id or, where the plan ids are GUIDs, by its
      // number of instalments.
      const QString Cuota = QString::number(m_venta->CuotasPreseleccionadas);
      // With CuotasPreseleccionadas at 3, a plan whose id is "3" matches, and so does one whose
      // icuota is 3.
      for (int i = 0; i < CuotasCondPago->Count(); ++i)
        if ((*CuotasCondPago)[i].id.ValorO({}) == Cuota ||
            (*CuotasCondPago)[i].icuota.ValorO(-1) == m_venta->CuotasPreseleccionadas)
          cbCuotas.Indice = i;
    }
    // Ordinary cash does not confirm itself once the total is covered, so the confirmation is
    // requested explicitly. If the payment was refused or falls short, actGrabarExecute reports
    // the shortage and the window stays open.
    btnAgregarClick();
    actGrabarExecute();
  }
}

void TCobrarLogica::CargarMediosDisponibles() {
  cbMediosDePago.Limpiar();
  lblInfo = QStringLiteral("Efectivo (F5) - Tarjeta (F6)");
  const std::span<const TMedioCobro> Medios = MediosCobro();
  // Medio has to be a reference: the test at the end of the loop recognises the first entry by its
  // address, and a copy would not match it.
  for (const TMedioCobro& Medio : Medios) {
    // An entry without an Ofrecido function is offered unconditionally; the others decide from the
    // state of this window.
    if (Medio.Ofrecido && !Medio.Ofrecido(*this)) continue;
    cbMediosDePago.Items << QString::fromUtf8(Medio.Caption);
    if (Medio.Atajo) lblInfo += QString::fromUtf8(Medio.Atajo);
    // The shop's own media come right after cash, the first of the list.
    if (&Medio == &Medios.front()) cbMediosDePago.Items << m_mediosUsuario;
  }
}

void TCobrarLogica::FormClose() {
  Principal().SetEstadoCustomerDisplay(7);
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Abrir ventana de Cobrar"));
}

// --- Medium, card type and plans ----------------------------------------------------------------

void TCobrarLogica::cbMediosDePagoChange() {
  // The amount field takes the keyboard with the amount proposed for the new medium selected.
  m_enfocarImporte = true;
  const QString Medio = cbMediosDePago.Texto();
  // The five captions differ, so at most one panel is visible. With cash or one of the shop's own
  // media they are normally all hidden.
  pnlTarjetasVisible = Medio == kTarjeta;
  pnlCliSiTefVisible = Medio == kPinPad;
  pnlTarjetasMercadoPagoVisible = Medio == kMPPointPlus;
  pnlTarjetasCloverVisible = Medio == kClover;
  pnlTarjetasPaywayVisible = Medio == kPaywayTarjeta;
  if (pnlTarjetasVisible) cbTarjetasChange();
  if (pnlCliSiTefVisible) cbMediosCliSiTefChange();
  // The card handler fills the plan list and the plan handler then writes the label from the
  // selected plan's coefficient, so they run in this order. The Clover and Payway panels below
  // follow the same pattern.
  if (pnlTarjetasMercadoPagoVisible) {
    cbTarjetasMercadoPagoChange();
    cbCuotasMercadoPagoChange();
  }
  if (pnlTarjetasCloverVisible) {
    cbTarjetasCloverChange();
    cbCuotasCloverChange();
  }
  if (pnlTarjetasPaywayVisible) {
    cbTarjetasPaywayChange();
    cbCuotasPaywayChange();
  }
  SolicitarRecalculo();
  Vista().Refrescar();
}

// Returns nullptr when no card is selected. The record belongs to TiposCondPagoTarjetas and is
// valid until CargarTarjetas clears that list.
TTiposcondpago* TCobrarLogica::TarjetaElegida() const {
  if (cbTarjetas.Indice < 0 || cbTarjetas.Indice >= TiposCondPagoTarjetas->Count()) return nullptr;
  return &(*TiposCondPagoTarjetas)[cbTarjetas.Indice];
}

// All the plan lists share the single CuotasCondPago, which holds the plans of the list filled
// last. An index of any other list does not refer to these records, so refill a list before
// reading its plan.
void TCobrarLogica::LlenarCuotas(TListaCobrar& Lista, const QString& CondPago) {
  Lista.Limpiar();
  CuotasCondPago->Clear();
  if (!CuotasXCondPago.Active()) {
    Lista.Visible = false;
    return;
  }
  CuotasXCondPago.SetFilter(QStringLiteral("sCondPago = ") + QuotedStr(CondPago));
  CuotasXCondPago.SetFiltered(true);
  // Counted once the filter is on, so the list shows or hides according to the plans of this
  // condition alone.
  Lista.Visible = CuotasXCondPago.RecordCount() > 0;
  for (CuotasXCondPago.First(); !CuotasXCondPago.Eof(); CuotasXCondPago.Next()) {
    auto Cuota = std::make_unique<TCuotasxcondpago>();
    Cuota->id = CuotasXCondPago.FieldByName(QStringLiteral("id")).AsString();
    Cuota->icuota = int(CuotasXCondPago.FieldByName(QStringLiteral("iCuota")).AsInteger());
    // A null coefficient leaves the field unassigned, and CuotaElegida then reports no plan, so
    // the amount is shown without a surcharge.
    if (!CuotasXCondPago.FieldByName(QStringLiteral("rCoeficiente")).IsNull())
      Cuota->rcoeficiente = Currency::DesdeDouble(CuotasXCondPago.FieldByName(QStringLiteral("rCoeficiente")).AsFloat());
    Lista.Items << QString::number(Cuota->icuota.Valor()) + QStringLiteral(" Cuota(s)");
    CuotasCondPago->Add(std::move(Cuota));
  }
  if (!Lista.Items.isEmpty()) Lista.Indice = 0;
}

void TCobrarLogica::cbTarjetasChange() {
  QString CondPago;
  if (TTiposcondpago* Tarjeta = TarjetaElegida()) {
    // Moves the table to the chosen card, so that code reading its current record finds the same
    // card the list shows. Without a card, the plans are looked up for an empty condition.
    if (TiposCondPago.Active()) (void)TiposCondPago.Locate(QStringLiteral("id"), Tarjeta->id.ValorO({}));
    CondPago = Tarjeta->scondpago.ValorO({});
  }
  LlenarCuotas(cbCuotas, CondPago);
  SolicitarRecalculo();
  Vista().Refrescar();
}

// Finds the provider's condition by its iTipo and loads that condition's plans. CondPago starts
// empty and a lookup that throws is logged without stopping the fill, so the panel still opens.
void TCobrarLogica::CambioTarjetaProveedor(int iTipo, TListaCobrar& Cuotas) {
  QString CondPago;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("sCondPago"), QStringLiteral("TiposCondPago"),
                             QStringLiteral("iTipo=") + QString::number(iTipo), CondPago);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Planes del proveedor: ") + QString::fromUtf8(e.what()));
  }
  LlenarCuotas(Cuotas, CondPago);
}

void TCobrarLogica::cbTarjetasMercadoPagoChange() { CambioTarjetaProveedor(3, cbCuotasMercadoPago); }
void TCobrarLogica::cbTarjetasCloverChange() { CambioTarjetaProveedor(9, cbCuotasClover); }
void TCobrarLogica::cbTarjetasPaywayChange() { CambioTarjetaProveedor(14, cbCuotasPayway); }

void TCobrarLogica::cbMediosCliSiTefChange() {
  // Plans belong to credit alone. For debit and QR the list is emptied and hidden, and
  // CuotaElegida returns nothing for a hidden list even if its records are still in
  // CuotasCondPago.
  cbOpcionesCliSiTef.Visible = cbMediosCliSiTef.Texto() == QStringLiteral("Credito");
  if (cbOpcionesCliSiTef.Visible) CambioTarjetaProveedor(7, cbOpcionesCliSiTef);
  else cbOpcionesCliSiTef.Limpiar();
  Vista().Refrescar();
}

// Besides an invalid index, a hidden list or a plan without a coefficient gives nullptr, which
// callers read as "use the plain amount".
TCuotasxcondpago* TCobrarLogica::CuotaElegida(const TListaCobrar& Cuotas) const {
  if (!Cuotas.Visible || Cuotas.Indice < 0 || Cuotas.Indice >= CuotasCondPago->Count()) return nullptr;
  TCuotasxcondpago* Cuota = &(*CuotasCondPago)[Cuotas.Indice];
  return Cuota->rcoeficiente.Asignado() ? Cuota : nullptr;
}

void TCobrarLogica::CambioCuotasProveedor(TListaCobrar& Cuotas, QString& Etiqueta, const QString& Texto) {
  if (Cuotas.Indice < 0) return;
  double Importe = ImporteEscrito().ADouble();
  // An amount of 1000 with a coefficient of 1.15 is shown as 1150; without a usable coefficient it
  // stays 1000. The text changes but edtTotal does not.
  if (TCuotasxcondpago* Cuota = CuotaElegida(Cuotas)) Importe *= Cuota->rcoeficiente.Valor().ADouble();
  Etiqueta = DineroConSimbolo(Importe) + Texto + Cuotas.Texto();
}

void TCobrarLogica::cbCuotasMercadoPagoChange() {
  CambioCuotasProveedor(cbCuotasMercadoPago, lblTotalMercadoPago, QStringLiteral(" Con Mercado Pago en "));
}
void TCobrarLogica::cbCuotasCloverChange() {
  CambioCuotasProveedor(cbCuotasClover, lblTotalClover, QStringLiteral(" Con Clover en "));
}
void TCobrarLogica::cbCuotasPaywayChange() {
  CambioCuotasProveedor(cbCuotasPayway, lblTotalPayway, QStringLiteral(" Con Payway en "));
}

bool TCobrarLogica::SeleccionarMedio(const QString& Caption) {
  // When the medium is not offered, the previous selection and its panel stay as they were.
  if (!cbMediosDePago.Seleccionar(Caption)) return false;
  cbMediosDePagoChange();
  return true;
}

void TCobrarLogica::actEfectivoExecute() { SeleccionarMedio(kEfectivo); }

void TCobrarLogica::actTarjetaExecute() {
  if (!cbMediosDePago.Items.contains(kTarjeta)) return;
  if (!cbTarjetas.Items.isEmpty()) {
    // Each press moves to the next card and wraps around: with three cards the index goes 0, 1, 2,
    // 0. With none selected, -1 leads to 0.
    cbTarjetas.Indice = cbTarjetas.Indice + 1 >= cbTarjetas.Items.size() ? 0 : cbTarjetas.Indice + 1;
    cbTarjetasChange();
  }
  SeleccionarMedio(kTarjeta);
}

void TCobrarLogica::actMPQRExecute() { SeleccionarMedio(kMPQR); }
void TCobrarLogica::mpPointPlusExecute() { SeleccionarMedio(kMPPointPlus); }
void TCobrarLogica::actCloverExecute() { SeleccionarMedio(kClover); }

// --- The amount field ---------------------------------------------------------------------------

void TCobrarLogica::edtTotalChange(const QString& Texto) {
  // Stored before the label is rebuilt, because the plan label reads the amount back from
  // edtTotal.
  edtTotal = Texto;
  cbCuotasMercadoPagoChange();
}

void TCobrarLogica::edtTotalEnter() {
  const double Cobrar = Redondear2(Total.ADouble());
  const double Entregado = Redondear2(Tarjetas.TotalEntregado());
  // Enter adds a line while more than one cent is missing. With 400 handed over of 1000 it adds;
  // with 999.99 it goes on to confirm.
  if (std::abs(Cobrar - Entregado) > 0.01 && Cobrar > Entregado) btnAgregarClick();
  else actGrabarExecute();
}

void TCobrarLogica::btnMontoClick(int Indice) {
  if (Indice < 0 || Indice > 3) return;
  // A field still holding the whole Total is taken as the proposal and is replaced, not added to.
  // With a Total of 350, pressing 500 gives 500, and pressing 200 next gives 700.
  if (edtTotal == CurrencyATextoConMiles(2, Total)) edtTotal.clear();
  const Currency Suma = Currency::DesdeDouble(TextoAFloatDef(edtTotal, 0) + TextoAFloatDef(btnMonto[Indice], 0),
                                              TRedondeo::MitadLejosDeCero);
  edtTotalChange(CurrencyATextoConMiles(2, Suma));
  Vista().Refrescar();
  Vista().SeleccionarImporte();
}

// --- Confirming ---------------------------------------------------------------------------------

void TCobrarLogica::actGrabarExecute() {
  const double Pagado = Redondear2(Tarjetas.TotalPagos());
  const double Cobrar = Redondear2(Total.ADouble());
  // One cent short is accepted. The 1e-9 is needed because doubles are inexact: 100.01 minus 100
  // comes out slightly above 0.01 and would otherwise be refused.
  if (std::abs(Pagado - Cobrar) <= 0.01 + 1e-9 || Pagado >= Cobrar) {
    ModalResult = 1;
    Vista().Cerrar(1);
    return;
  }
  MensajeModal(QStringLiteral("Información"),
               QStringLiteral("Todavía no se alcanzó el importe total (") + DineroConSimbolo(Pagado) + QStringLiteral(" / ") +
                   DineroConSimbolo(Cobrar) + QStringLiteral(")."),
               TTipoMensaje::Informacion);
  // Proposes what is missing by magnitude and not below zero: 600 paid of 1000 puts 400 in the
  // field, ready for another line.
  const double Falta = std::max(0.0, std::abs(Total.ADouble()) - std::abs(Tarjetas.TotalPagos()));
  edtTotal = FormatoImporteEmpresa(Currency::DesdeDouble(Falta, TRedondeo::MitadLejosDeCero));
  Vista().Refrescar();
}

void TCobrarLogica::actCancelarExecute() {
  // The result is set before the view is told to close, so it is already there when the window
  // ends. The payment lines added so far stay in Tarjetas.
  ModalResult = 2;
  Vista().Cerrar(2);
}

// --- The payments of a returned sale ------------------------------------------------------------

void TCobrarLogica::CargarMediosDePago() {
  const QString Sql = QStringLiteral(
                          "select MovCaja.fMovimiento, MovCaja.rImporte,  MovCaja.sCondPago,  MovCaja.sRefPago, "
                          "MovCaja.sObservacion,  TiposMovCaja.iTipo  from MovCaja, TiposMovCaja where "
                          "MovCaja.idTipoMovCaja=TiposMovCaja.id  and idVenta=") +
                      QuotedStr(Principal().IdVentaDevuelta()) + QStringLiteral(" ORDER BY TiposMovCaja.iTipo");
  QString Error;
  if (!CargarQueryDesdeFS(Sql, MediosDePago, &Error)) {
    MensajeModal(QStringLiteral("Error"), Error, TTipoMensaje::Error);
    return;
  }
  for (MediosDePago.First(); !MediosDePago.Eof(); MediosDePago.Next()) {
    const QString CondPago = MediosDePago.FieldByName(QStringLiteral("sCondPago")).AsString();
    const Currency Importe = Currency::DesdeDouble(MediosDePago.FieldByName(QStringLiteral("rImporte")).AsFloat(),
                                                   TRedondeo::MitadLejosDeCero);
    // Only the cash the returned sale took is given back in cash; other media are refunded
    // through their provider or left to the cashier.
    if (CondPago == QStringLiteral("EFECTIVO") && cbMediosDePago.Items.contains(kEfectivo)) {
      try {
        SeleccionarMedio(kEfectivo);
        // Written after the medium is selected and read at once by btnAgregarClick; the
        // recalculation that the selection queued has not run in between.
        edtTotal = CurrencyATextoConMiles(2, Importe);
        // Cleared so that the reference of a payment reloaded earlier is not carried over to this
        // cash line.
        ReferenciaPago.clear();
        btnAgregarClick();
      } catch (const std::exception& e) {
        // Caught for each payment, so one that fails does not keep the remaining ones from being
        // loaded.
        EscribirLog(QStringLiteral("CargarMediosDePago: ") + QString::fromUtf8(e.what()));
      }
      continue;
    }
    const QStringList Fiserv = {QStringLiteral("DEBITO - FISERV"), QStringLiteral("CREDITO - FISERV"),
                                QStringLiteral("QR - FISERV")};
    // The position found here doubles as the index into cbMediosCliSiTef: "CREDITO - FISERV" is 1,
    // which selects "Credito". Both lists must keep the same order; -1 means the payment is not
    // one of these.
    const int Opcion = Fiserv.indexOf(CondPago);
    if (Opcion >= 0 && cbMediosDePago.Items.contains(kPinPad)) {
      try {
        SeleccionarMedio(kPinPad);
        cbMediosCliSiTef.Indice = Opcion;
        if (Opcion == 1) cbOpcionesCliSiTef.Indice = cbOpcionesCliSiTef.Items.size() > 1 ? 1 : -1;
        edtTotal = CurrencyATextoConMiles(2, Importe);
        ReferenciaPago = MediosDePago.FieldByName(QStringLiteral("sRefPago")).AsString();
        const QDateTime Fecha =
            QDateTime::fromString(MediosDePago.FieldByName(QStringLiteral("fMovimiento")).AsString(), Qt::ISODateWithMs);
        // The payment's day in local time, as two digits of day, two of month and four of year.
        // Text that is not a valid ISO date gives an empty string.
        FechaPagoADevolver = Fecha.toLocalTime().toString(QStringLiteral("ddMMyyyy"));
        btnAgregarClick();
      } catch (const std::exception& e) {
        MensajeModal(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoMensaje::Error);
      }
    }
  }
  // The loop ends past the last record; stepping back onto it leaves SRefPagoDevuelto a current
  // record to read.
  if (!MediosDePago.IsEmpty()) MediosDePago.Last();
}
