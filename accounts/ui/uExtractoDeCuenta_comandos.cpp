// The statement's commands: pay, collect, annul, assign, detail, export and print.
#include "accounts/ucuentacorriente.h"
#include "kit/uelegirarchivo.h"
#include "accounts/ui/uExtractoDeCuenta.h"
#include "accounts/ui/uListClientes.h"
#include "kit/uventanas.h"
#include "accounts/ui/uextractodecuentaasignarsaldo.h"
#include "accounts/ui/upagocuentacorriente.h"
#include "accounts/urecibocuenta.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "kit/MostrovaLite.h"
#include "kit/umessagedlg.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/utarjetas.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "platform/excepcion.h"
#include "platform/ui/ureporte_ui.h"
#include "platform/ureporte.h"
#include "settings/uservicios.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
void Error(const QString& Texto) { MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok); }
void Informacion(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Información"), Texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}
// The commands that work on a row call this first, because reading a field needs an open dataset
// with a current record and the button state alone doesn't prove there is one.
bool HayFila(TDataSet& D) { return D.Active() && !D.IsEmpty() && D.RecNo() >= 0; }
}  // namespace

// Copies the selected sale into v, validates it, lets the operator choose the payment in the
// collection window and applies it only after mrOk. Leaving before that point writes nothing and
// skips the reload.
void TfrmExtractoCuenta::btbtnPagarClick() {
  if (!HayFila(sqlqyVentas)) return;
  TVentaCuenta v;
  v.Id = sqlqyVentas.FieldByName(QStringLiteral("id")).AsString();
  v.Tipo = sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString();
  v.CondVenta = sqlqyVentas.FieldByName(QStringLiteral("sCondVenta")).AsString();
  v.RazonSocial = sqlqyVentas.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  v.TotBruto = sqlqyVentas.FieldByName(QStringLiteral("rTotBruto")).AsFloat();
  // The statement's rTotSaldo is 0 for a NULL; the sale's own column tells the two apart.
  QString saldo;
  ObtenerValorTablaDesdeFS(QStringLiteral("rTotSaldo"), QStringLiteral("Ventas"), QStringLiteral("id=") + QuotedStr(v.Id), saldo);
  // For an empty answer v.TotSaldo keeps its default, and both the validation and the amount owed
  // below work from that.
  if (!saldo.isEmpty()) v.TotSaldo = sqlqyVentas.FieldByName(QStringLiteral("rTotSaldo")).AsFloat();
  const QString problema = ValidarVentaAPagar(v);
  if (!problema.isEmpty()) {
    Error(problema);
    return;
  }
  const double adeudado = AdeudadoVenta(v);
  // The main window's collection form is preferred, with the shared one as the second choice. If
  // neither exists the command ends without a message.
  TfrmCobrar* cobrar = VentanaPrincipalCuentas()->FormCobrar();
  if (!cobrar) cobrar = FormCobrarUnico(this);
  if (!cobrar) return;
  cobrar->CaptionTitulo->AsignarTexto(TituloPagoCuenta(v.RazonSocial));
  TCobrarLogica& l = cobrar->Logica();
  // The form isn't built here and may carry values from an earlier payment, so all four amounts
  // are set each time. A debt of 1250.50 goes into both totals and both discount percentages
  // become zero, which leaves the debt undiscounted.
  l.Total = Currency::DesdeDouble(adeudado);
  l.TotalSinBonificacion = Currency::DesdeDouble(adeudado);
  l.PorcentajeBonificacionEfectivo = Currency();
  l.PorcentajeBonificacionDebito = Currency();
  RegistrarVistaPantalla(QStringLiteral("pagar"), QStringLiteral("Pagar"));
  if (EjecutarModal(*cobrar) != mrOk) return;
  const TResultadoPagoCuenta r = AplicarPagoCuenta(v, IdCliente(), Tarjetas, l.ReferenciaPago,
                                                   VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("tblMovCaja")));
  // There are three outcomes: an error is logged and shown and leaves the statement as it was; an
  // applied payment prints its receipts and then reports; a result with neither just reloads.
  if (!r.Error.isEmpty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": btbtnPagarClick ERROR ") + r.Error);
    Error(r.Error);
    return;
  }
  if (r.Aplicado) {
    for (const TDatosRecibo& d : r.Recibos) ImprimirReciboCuenta(d, lblClienteRazonSocial->text(), false);
    Informacion(QStringLiteral("El pago se aplico correctamente."));
    VentanaPrincipalCuentas()->MostrarVentas();
  }
  MostrarExtracto();
}

// The dialog lives on the stack, so its edits can still be read after it closes. They are lost
// when this method returns, and a refused collection has to be typed again.
void TfrmExtractoCuenta::btbtnCargarSaldoClick() {
  TfrmPagoCuentaCorriente pago(this);
  pago.CaptionTitulo->setText(TituloCobranza(RazonSocial()));
  RegistrarVistaPantalla(QStringLiteral("pagocuentacorriente"), QStringLiteral("Cobranza de Cuenta Corriente"));
  if (EjecutarModal(pago) != mrOk) return;
  TMemTable* movimientos = VentanaPrincipalCuentas()->TablaEnMemoria(QStringLiteral("tblMovCaja"));
  // Without the main window's table the movement goes into one owned by this window. It is given
  // its structure before being opened, and since it then stays active, later collections add to
  // the same table.
  if (!movimientos) {
    if (!m_movCajaPropia.Active()) {
      CreaEstructuraEnDataSet(QStringLiteral("MovCaja"), m_movCajaPropia);
      m_movCajaPropia.Open();
    }
    movimientos = &m_movCajaPropia;
  }
  const TResultadoCobranza r =
      RegistrarCobranza(IdCliente(), RazonSocial(), pago.cbMedioDePago->currentIndex(), pago.cbMedioDePago->currentText(),
                        pago.edtMonto->text(), pago.edtReferencia->text(), *movimientos);
  if (!r.Aplicada) {
    Error(r.Error);
    return;
  }
  Informacion(QStringLiteral("Cobranza de Cuenta Corriente se aplico correctamente."));
  VentanaPrincipalCuentas()->MostrarVentas();
  ImprimirReciboCuenta(r.Recibo, lblClienteRazonSocial->text(), true);
  MostrarExtracto();
}

void TfrmExtractoCuenta::btbtnAnularPagoClick() {
  if (!HayFila(sqlqyVentas)) return;
  // Only an explicit yes goes on; any other result of the box leaves the movement untouched.
  if (MostrarMensaje(QStringLiteral("Confirmación"), QStringLiteral("¿Desea anular el movimiento seleccionado?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  QString error;
  if (!AnularMovimientoCuenta(sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), error)) {
    Error(error);
    return;
  }
  Informacion(QStringLiteral("Cobranza de Cuenta Corriente se anulo correctamente."));
  MostrarExtracto();
}

void TfrmExtractoCuenta::btbtnAsignarSaldoClick() {
  if (!HayFila(sqlqyVentas)) return;
  TfrmAsignarSaldo a(this);
  // The dialog gets the live dataset as well as copies of the current row's id, balance and kind.
  // The copies keep their values even if the record moves while the dialog is open.
  a.sqlqyVentas = &sqlqyVentas;
  a.Id = sqlqyVentas.FieldByName(QStringLiteral("id")).AsString();
  a.Saldo = Currency::DesdeDouble(sqlqyVentas.FieldByName(QStringLiteral("saldo")).AsFloat()).ADouble();
  a.Tipo = sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString();
  EjecutarModal(a);
  // The dialog's result isn't looked at: the statement is reloaded after a cancel too, which also
  // puts the selection back on the first row.
  MostrarExtracto();
}

void TfrmExtractoCuenta::btbtnVerDetalleClick() {
  if (!HayFila(sqlqyVentas)) return;
  const QString tipo = sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString();
  // Repeats the kind check at the moment of use, so a movement that isn't a sale or credit note
  // never reaches the viewer.
  if (tipo != kTipoVenta && tipo != kTipoVentaCuentaCorriente && tipo != kTipoNotaCredito) return;
  RegistrarVistaPantalla(QStringLiteral("detalleventa"), QStringLiteral("Ver Venta"));
  if (!VentanaPrincipalCuentas()->VerVenta(sqlqyVentas.FieldByName(QStringLiteral("id")).AsString()))
    EscribirLog(QStringLiteral("Extracto - el visor de ventas no esta disponible"));
}

void TfrmExtractoCuenta::bbtnExportarClick() {
  if (!sqlqyVentas.Active() || sqlqyVentas.IsEmpty()) return;
  const QString archivo = ArchivoExportacion.isEmpty() ? ElegirArchivo(this, PedidoPlanilla()) : ArchivoExportacion;
  // An empty name means no file was chosen, and nothing is written.
  if (archivo.isEmpty()) return;
  ExportarDataSetAPlanilla(sqlqyVentas, archivo, {QStringLiteral("fecha"), QStringLiteral("tipo"), QStringLiteral("saldo")});
}

void TfrmExtractoCuenta::btnImprimirClick() {
  try {
    TReporte r;
    r.Cargar(QStringLiteral("extractodecuenta"));
    // The report prints the dataset the grid is showing. The casts give both branches of the
    // conditional the common base pointer type it needs.
    r.VincularFuente(QStringLiteral("frDSaldos"), cbMostrar->currentIndex() == 1 ? static_cast<TDataSet*>(&sqlqyVentas1)
                                                                                  : static_cast<TDataSet*>(&sqlqyVentas));
    r.EstablecerTexto(QStringLiteral("memoCliente"), lblClienteRazonSocial->text());
    // isVisibleTo asks whether the note was hidden explicitly, not whether it is on screen now.
    // Online it is hidden, so memoObs keeps the text of the report's own design.
    if (lblAviso->isVisibleTo(this)) r.EstablecerTexto(QStringLiteral("memoObs"), lblAviso->text());
    VistaPreviaReporte(r, this);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": btnImprimirClick ERROR ") + MensajeDe(e));
  }
}

// The commands save their work as they go, so both ways out only differ in the modal result the
// opener receives.
void TfrmExtractoCuenta::actGrabarExecute() { done(mrOk); }
void TfrmExtractoCuenta::actCancelarExecute() { done(mrCancel); }
