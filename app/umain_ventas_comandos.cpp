// The sales tab's commands on the chosen sale: cancelling it, a return from it, a payment on a
// credit sale, the PSP conversion and CAEA report, and the voucher by e-mail. The handlers are
// thin: what is stored, and how, is the back office's (backoffice/uventas.h), the e-invoicing's
// (einvoice/uconvertirpsp.h) and the cloud's (sync/ullamadas.h).

#include "app/umain.h"

#include "accounts/ucuentacorriente.h"
#include "app/ucomandos.h"
#include "app/umain_imprimir.h"
#include "app/umain_venta.h"
#include "backoffice/ui/upestanaventas.h"
#include "backoffice/uventas.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"
#include "data/globales_utilidades.h"
#include "data/ualsalir.h"
#include "einvoice/uconvertirpsp.h"
#include "kit/MostrovaTheme.h"
#include "kit/ucursorocupado.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "orders/upedidos_venta.h"
#include "payments/ui/ufrmpagar.h"
#include "platform/excepcion.h"
#include "printing/urecibos.h"
#include "sale/ucodigosupervisor.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/ullamadas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <functional>
#include <utility>

namespace {

void MostrarError(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Error"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
}
void MostrarInformacion(const QString& Texto) {
  MostrarMensaje(QStringLiteral("Información"), Texto, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

bool HayVentaElegida(const TMemTable& Ventas) { return Ventas.Active() && !Ventas.IsEmpty() && Ventas.RecNo() >= 0; }

const QString kYaAnulado = QStringLiteral("El comprobante ya está anulado.");

// "Emitir Nota de Crédito (FCB: 0003-00001234) a:" for the listed sale.
QString LeyendaNotaDeCredito(const TFilaVenta& Fila) {
  return QStringLiteral("Emitir Nota de Crédito (%1: %2-%3) a:")
      .arg(Fila.idTipoDoc, QStringLiteral("%1").arg(Fila.idPV, 4, 10, QLatin1Char('0')),
           QStringLiteral("%1").arg(Fila.idNumDoc, 8, 10, QLatin1Char('0')));
}

// The listed sale as the account payment reads it: its open amount comes from the same columns.
TVentaCuenta VentaCuentaDeFila(const TFilaVenta& Fila) {
  TVentaCuenta v;
  v.Id = Fila.Id;
  v.CondVenta = Fila.sCondVenta;
  v.RazonSocial = Fila.sRazonSocial;
  v.TotBruto = Fila.rTotBruto.ADouble();
  if (Fila.rTotSaldo) v.TotSaldo = Fila.rTotSaldo->ADouble();
  return v;
}

// What the payment window took, read back after its OK.
TPagoVentaCredito PagoDeVentana(const TfrmPagar& Pagar) {
  TPagoVentaCredito p;
  p.Efectivo = Pagar.ImporteEfectivo.ADouble();
  p.Tarjeta = Pagar.ImporteTarjeta.ADouble();
  p.MercadoPago = (Pagar.ImporteMPQR + Pagar.ImporteMPPoint).ADouble();
  p.Clover = Pagar.ImporteClover.ADouble();
  if (p.Tarjeta > 0 && Pagar.cbTarjetas && Pagar.cbTarjetas->count() > 0)
    p.NombreTarjeta = Pagar.cbTarjetas->currentText();
  p.ReferenciaPago = Pagar.ReferenciaPago;
  return p;
}

// The receipt of a movement on the receipt printer, in its language.
void ImprimirRecibo(const TDatosRecibo& r) {
  if (ProtocoloImpresoraPOS == QLatin1String("TSPL"))
    ImprimirReciboPorTSPL(r.fMovimiento, r.id, r.sTipoMovCaja, r.sObservacion, r.sCondPago, r.rImporte, Impresora);
  else
    ImprimirReciboPorPOS(r.fMovimiento, r.id, r.sTipoMovCaja, r.sObservacion, r.sCondPago, r.rImporte, Impresora,
                         false);
}

// The sale screen cleared as its own command clears it.
void LimpiarVentaEnPantalla(TfrmMain& V) {
  if (V.Enlaces.LimpiarVenta) V.Enlaces.LimpiarVenta(V);
}

// The return of the listed sale built on the sale screen, after the supervisor's gate; false when
// the gate refused or the list held no sale (nothing is then marked as a return).
bool CargarDevolucion(TfrmMain& V) {
  if (!SupervisorAutoriza(QStringLiteral("Para poder generar un devolucion de venta, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return false;
  LimpiarVentaEnPantalla(V);
  if (!HayVentaElegida(V.sqlqyVentas)) return false;
  TPantallaVenta* p = V.PantallaVenta;
  if (p && p->pnlFacturador) {
    QPalette paleta = p->pnlFacturador->palette();
    paleta.setColor(QPalette::Window, ObtenerTema().ColorAcento);
    p->pnlFacturador->setPalette(paleta);
    p->pnlFacturador->setAutoFillBackground(true);
  }
  // Lines added from here on are return lines.
  TipoOperacion = 1;
  const TFilaVenta fila = FilaVentaActual(V.sqlqyVentas);
  ComprobanteAsociadoNC.TipoComprobante = fila.idTipoDoc;
  ComprobanteAsociadoNC.PuntoVenta = fila.idPV;
  ComprobanteAsociadoNC.Numero = fila.idNumDoc;
  ComprobanteAsociadoNC.VentaAsociadaId = fila.Id;
  if (p && p->lblFactura) p->lblFactura->setText(LeyendaNotaDeCredito(fila));
  TMemTable& clientes = V.Tablas.Clientes;
  clientes.SetFiltered(false);
  if (!fila.idCliente.isEmpty() && clientes.Active() && clientes.Locate(QStringLiteral("id"), fila.idCliente)) {
    // The sale's own customer, so that leaving the lists comes back to it and not to the default.
    if (V.Venta) V.Venta->idClienteVenta = fila.idCliente;
  } else {
    MostrarInformacion(QStringLiteral(
        "El cliente al cual se emitio el comprobante de venta, no se encuentra. Seleccionelo manualmente."));
  }
  if (p) p->MostrarDatosCliente();
  if (V.PedidosVenta) V.PedidosVenta->CargarRenglonesDesdeVenta(V.sqlqyVentas, V.sqlqyVentasItems, true);
  return true;
}

}  // namespace

void TfrmMain::InstalarComandosVentas() {
  Comandos->InstalarManejadores<TfrmMain>(this,
                                          {
                                              {"actAnularVenta", &TfrmMain::actAnularVentaExecute},
                                              {"actPagarVentaACredito", &TfrmMain::actPagarVentaACreditoExecute},
                                              {"actGenerarNC", &TfrmMain::actGenerarNCExecute},
                                              {"actGenerarNCVenta", &TfrmMain::actGenerarNCVentaExecute},
                                              {"actConvertirPSPaFV", &TfrmMain::actConvertirPSPaFVExecute},
                                              {"actInformarCAEA", &TfrmMain::actInformarCAEAExecute},
                                              {"actVentasEnviarPorCorreo", &TfrmMain::actVentasEnviarPorCorreoExecute},
                                          });
}

// --- Cancelling ---------------------------------------------------------------------------------

void TfrmMain::actAnularVentaExecute() {
  if (!HayVentaElegida(sqlqyVentas)) return;
  if (MostrarMensaje(QStringLiteral("Confirmación"), QStringLiteral("¿Confirma Anular el comprobante?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  const TFilaVenta fila = FilaVentaActual(sqlqyVentas);
  const QString rechazo = RechazoAnularVenta(fila.idTipoDoc, iTipo);
  if (!rechazo.isEmpty()) {
    MostrarError(rechazo);
    return;
  }
  if (!SupervisorAutoriza(QStringLiteral("Para poder anular la venta, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  TResultadoAnulacion r;
  {
    TCursorOcupado espera;
    r = AnularVentaGuardada(fila, sqlqyVentasItems, UsuarioLogin, &Tablas.Productos);
    if (r.Anulada) btnMostrarVentasClick();
  }
  if (r.Anulada) return;
  EscribirLogError(UsuarioLogin + QStringLiteral(": actAnularVentaExecute/") + fila.Id + QStringLiteral(" ERROR ") +
                   r.Error);
  if (r.Error == kYaAnulado) {
    // A list older than the sale (another terminal cancelled it): shown as it is now.
    MostrarError(r.Error);
    btnMostrarVentasClick();
    return;
  }
  MostrarError(QStringLiteral("Error Anulando el comprobante: \r\n") + r.Error);
}

// --- Returns ------------------------------------------------------------------------------------

void TfrmMain::actGenerarNCExecute() { (void)CargarDevolucion(*this); }

void TfrmMain::actGenerarNCVentaExecute() {
  // The exchange: the lines just loaded are the return, what is added afterwards the new sale.
  if (CargarDevolucion(*this)) TipoOperacion = 2;
}

void TfrmMain::GenerarNCDesdeCambio() { actGenerarNCExecute(); }

// --- Paying a credit sale -----------------------------------------------------------------------

void TfrmMain::actPagarVentaACreditoExecute() {
  if (!HayVentaElegida(sqlqyVentas)) return;
  const TFilaVenta fila = FilaVentaActual(sqlqyVentas);
  const double adeudado = AdeudadoVenta(VentaCuentaDeFila(fila));
  if (adeudado <= 0) return;
  auto* pagar = qobject_cast<TfrmPagar*>(Dialogo(QStringLiteral("TfrmPagar")));
  if (!pagar) {
    EscribirLog(QStringLiteral("actPagarVentaACreditoExecute: la ventana de pago no está disponible"));
    return;
  }
  pagar->CaptionTitulo->setText(TituloPagoCuenta(fila.sRazonSocial));
  pagar->lblVueltoText->setText(QStringLiteral("Saldo"));
  pagar->ImporteEfectivo = pagar->ImporteTarjeta = pagar->ImporteMPQR = pagar->ImporteMPPoint = pagar->ImporteClover =
      Currency();
  pagar->ReferenciaPago.clear();
  pagar->TotalAdeudado = Currency::DesdeDouble(adeudado);
  EnlazarPantallaCliente(*pagar);
  if (EjecutarModal(*pagar) != mrOk) return;
  const TResultadoPagoCuenta r = PagarVentaACredito(fila, PagoDeVentana(*pagar), &Tablas.tblMovCaja);
  if (!r.Error.isEmpty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": actPagarVentaACreditoExecute/") + fila.Id +
                     QStringLiteral(" ERROR ") + r.Error);
    MostrarError(r.Error);
    return;
  }
  if (!r.Aplicado) return;
  MostrarInformacion(QStringLiteral("El pago se aplico correctamente."));
  btnMostrarVentasClick();
  if (UsarImpresoraPOS && !r.Recibos.empty()) ImprimirRecibo(r.Recibos.back());
}

// --- The PSP conversion and the CAEA report -----------------------------------------------------

void TfrmMain::actConvertirPSPaFVExecute() {
  if (!HayVentaElegida(sqlqyVentas)) return;
  const TFilaVenta fila = FilaVentaActual(sqlqyVentas);
  if (fila.bAnulado == QLatin1String("T")) {
    MostrarInformacion(QStringLiteral("No se pueden convertir las ventas anuladas."));
    return;
  }
  try {
    LimpiarVentaEnPantalla(*this);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("actConvertirPSPaFVExecute: ") + MensajeDe(e));
  }
  // From the list the customer is always asked; the pending-invoicing window's choice comes back
  // afterwards, and the list is refreshed, also when the conversion raises (the dispatcher shows it).
  TAlSalir refrescar(QStringLiteral("Ventas"), [this] { btnMostrarVentasClick(); });
  const bool preguntar = PreguntarCliente.exchange(true);
  TAlSalir restaurar(QStringLiteral("Ventas"), [preguntar] { PreguntarCliente = preguntar; });
  ConvertirPSPaFactura(fila.Id);
}

void TfrmMain::actInformarCAEAExecute() {
  if (!HayVentaElegida(sqlqyVentas)) return;
  const TFilaVenta fila = FilaVentaActual(sqlqyVentas);
  if (fila.bAnulado == QLatin1String("T")) {
    MostrarInformacion(QStringLiteral("No se pueden convertir las ventas anuladas."));
    return;
  }
  TAlSalir refrescar(QStringLiteral("Ventas"), [this] { btnMostrarVentasClick(); });
  LimpiarVentaEnPantalla(*this);
  const bool soloEstePV = PestanaVentas && PestanaVentas->chkSoloEstePV && PestanaVentas->chkSoloEstePV->isChecked();
  QString mensaje;
  InformarCAEAVenta(fila.Id, mensaje, soloEstePV);
  // The report's refusals and the authority's answer come back as text: the operator sees them
  // as any other failure of the command.
  if (!mensaje.isEmpty()) throw Excepcion(mensaje);
}

// --- The voucher by e-mail ------------------------------------------------------------------------

void TfrmMain::actVentasEnviarPorCorreoExecute() {
  if (!HayVentaElegida(sqlqyVentas)) return;
  QString email;
  try {
    email = FilaVentaActual(sqlqyVentas).sEmail;
  } catch (const std::exception&) {
    email.clear();
  }
  if (!IngresarTexto(QStringLiteral("Correo Electronico"), QStringLiteral("Ingresa el Correo Electronico"), email))
    return;
  email = email.trimmed();
  if (!EsEmailValido(email)) {
    MostrarError(QStringLiteral("El correo electronico no parece ser valido"));
    return;
  }
  if (!Impresion || !Impresion->Reportes.CargarReporte(false)) return;
  auto info = [this](const QString& Texto) {
    if (Comandos && Comandos->MostrarInfo) Comandos->MostrarInfo(Texto);
    else if (lblInfo) lblInfo->setText(Texto);
  };
  QString archivo;
  TAlSalir limpiar(QStringLiteral("Ventas"), [&] {
    if (!archivo.isEmpty()) QFile::remove(archivo);
    info(QString());
  });
  QByteArray pdf;
  try {
    archivo = ObtenerNombreArchivoTemporalPDF();
    Impresion->Reportes.frComprobante.ExportarPDF(archivo);
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion(QStringLiteral("No se puede leer ") + archivo);
    pdf = f.readAll();
  } catch (const std::exception& e) {
    // A report that cannot be laid out ends the command as a report that cannot be loaded does.
    EscribirLog(QStringLiteral("actVentasEnviarPorCorreoExecute: ") + MensajeDe(e));
    return;
  }
  const QString base64 = QString::fromLatin1(pdf.toBase64());
  pdf.clear();
  info(QStringLiteral("Enviando comprobante por \r\nCorreo Electronico a: \r\n") + email);
  if (!EnviarComprobantePorMail(base64, email)) {
    info(QString());
    MostrarError(QStringLiteral("No se pudo realizar el envio del correo electronico."));
  }
}
