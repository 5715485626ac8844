/*
 * Runs a QR payment wait as two halves: a window on the main thread and a worker that talks to
 * Mercado Pago. The worker takes the stored token, shows the account's name, creates the till's
 * order, downloads the code and then polls the order, passing each outcome to a window method
 * through SincronizarMP. The window turns those outcomes into texts, a visible or hidden code and,
 * at the end, one decision. Both sides share the Detener flag: the window raises it on cancel,
 * close or manual confirmation, and the worker checks it between steps.
 */
#include "payments/ui/ufrmconfirmarmp.h"

#include "data/currency.h"
#include "data/globales.h"  // EscribirLog
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "kit/ureproductorcuadros.h"
#include "payments/core/uregistro.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Side of the code in pixels, used both for the panel and for the picture put in it, so the two
// must stay equal.
constexpr int kLadoCodigo = 256;
// Wait in milliseconds after each worker step and around each poll; raising it slows the detection
// of a payment.
constexpr int kPausaPasoMs = 250;
constexpr int kEsperaCierreMs = 100;
constexpr int kIntervaloConfirmarManualMs = 20000;
// A paid amount this close to the requested one is the same payment (rounding on the wallet side).
constexpr double kToleranciaImporte = 1.0;

// The two order states that change the window. They are compared exactly, and any other non-empty
// state just keeps the polling going.
const QString kCerrada = QStringLiteral("closed");
const QString kEnProceso = QStringLiteral("in_process");

// Runs f as a timed step labelled with the "MP " prefix and hands back what f returns, which is
// how Procesar reads the bool of ObtenerToken; steps without a result go through the same
// template.
template <typename F>
auto ConTiempo(const QString& Paso, F&& f) {
  return PasoConTiempo(QStringLiteral("MP ") + Paso, std::forward<F>(f));
}


QString TextoImporte(double Valor) { return FormatearImporte(Valor); }

}  // namespace

// --- The provider's side -----------------------------------------------------------------------

bool TConfirmacionMercadoPagoQR::CancelarPago(const QString&) {
  // Without a token no order was ever made at Mercado Pago.
  if (!HayTokenMercadoPago()) return true;
  // The order is found by the till number idPV, so the payment id parameter is ignored. The answer
  // is only logged: a failed deletion does not keep the window open.
  tMercadoPago cliente;
  const QString estado = cliente.BorrarOrdenQR(idPV);
  EscribirLog(QStringLiteral("MP QR: orden de la caja %1 borrada: ").arg(idPV) + estado);
  return true;
}

QString TConfirmacionMercadoPagoQR::TituloEspera() const {
  return QStringLiteral("Escaneá y pagá\r\ndesde tu celular");
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarMP::TfrmConfirmarMP(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionMercadoPagoQR>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarMP"));
  // The till's code takes the animation's place, the large connection picture beside it.
  BarcodeQR = CrearPanelCodigo(pnlBarCode, kLadoCodigo);
  // The picture leaves its old layout before joining the code's panel. From then on, hiding
  // pnlBarCode hides both the code and the connection picture.
  pnlImage->layout()->removeWidget(imgWifiGrande);
  pnlBarCode->layout()->addWidget(imgWifiGrande);
  pnlBarCode->layout()->setAlignment(imgWifiGrande, Qt::AlignCenter);
  imgWifiGrande->hide();

  lblEsperandoPago->setText(QStringLiteral("Esperando Aprobación del Pago"));
  lblEmpresa = new QLabel(QStringLiteral("Ir a la configuración de su Empresa"), this);
  lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
  lblEmpresa->setAlignment(Qt::AlignCenter);
  lblEmpresa->setCursor(Qt::PointingHandCursor);
  // The link leads nowhere without the account page's address.
  lblEmpresa->setVisible(!UrlConfiguracionEmpresa.trimmed().isEmpty());
  if (auto* raiz = qobject_cast<QVBoxLayout*>(layout()))
    raiz->insertWidget(raiz->indexOf(lblEsperandoPago) + 1, lblEmpresa);
  // A QLabel has no click signal, so the clicks on these three labels are caught in eventFilter.
  for (QLabel* enlace : {lblEmpresa, lblConexion, lblEsperandoPago}) enlace->installEventFilter(this);

  // No retry here: F10 is "Ok", which has no command of its own.
  actReintentar->setEnabled(false);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {Qt::Key_F10});
  // Cancel, Esc and the footer's Cancelar run this window's cancel, which deletes the till's order.
  disconnect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  // actCancelarExecute is virtual in the shared window, so with the earlier connection left in
  // place one trigger would enter this cancel twice.
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarMP::actCancelarExecute);
  // The footer may come without a Guardar button, so each use of it tests the pointer first. It
  // starts hidden and appears either from the timer or when an order is in process.
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("Confirmar"));
    Footer->Guardar->hide();
    connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmConfirmarMP::ConfirmarManual);
  }
  pnlConexion->hide();

  TimerConfirmarManual = new QTimer(this);
  TimerConfirmarManual->setObjectName(QStringLiteral("TimerConfirmarManual"));
  TimerConfirmarManual->setInterval(kIntervaloConfirmarManualMs);
  connect(TimerConfirmarManual, &QTimer::timeout, this, &TfrmConfirmarMP::TimerConfirmarManualTimer);
  // The 20 seconds count from construction, not from the moment the window is shown.
  TimerConfirmarManual->start();
}

TfrmConfirmarMP::~TfrmConfirmarMP() = default;

// Must run before the worker is created, because the worker copies both amounts in its
// constructor. With a sale of 1000 and a cash-out of 500 the total shows 1500, the same sum a paid
// order is later compared with.
void TfrmConfirmarMP::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  TfrmConfirmarPago::AsignarPedido(Pedido);
  ImporteVenta = Pedido.Importe;
  ImporteCashOut = Pedido.ImporteCashOut;
  // The customer pays the sale's part and the cash handed over in one order: the total shows both.
  lblTotal->setText(
      AgregarSimboloMoneda(CurrencyATextoConMiles(2, Currency::DesdeDouble(ImporteVenta + ImporteCashOut))));
}

void TfrmConfirmarMP::showEvent(QShowEvent* evento) {
  // Only the first show prepares the panel; a later show must not hide a code that is already on
  // the window.
  if (m_primeraVez) {
    m_primeraVez = false;
    pnlBarCode->hide();
    // With a configured provider the label stops being a link to the settings and is emptied,
    // ready for the account name that ObtenerEmpresaFinish writes. It is shown even if the
    // constructor hid it for want of an address.
    if (Proveedor().Configurado()) {
      lblEmpresa->setCursor(Qt::ArrowCursor);
      lblEmpresa->clear();
      lblEmpresa->show();
    }
  }
  // The shared window starts the worker after its pause when the provider is configured.
  TfrmConfirmarPago::showEvent(evento);
}

// Gives the shared window this payment's own worker in place of the general one.
TConfirmarPagoThread* TfrmConfirmarMP::CrearHilo() { return new TConfirmarMPThread(*this); }

bool TfrmConfirmarMP::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonRelease &&
      (Objeto == lblEmpresa || Objeto == lblConexion || Objeto == lblEsperandoPago))
    lblEmpresaClick();
  // The click is not consumed: the shared window's filter still sees the event.
  return TfrmConfirmarPago::eventFilter(Objeto, Evento);
}

void TfrmConfirmarMP::lblEmpresaClick() { AbrirConfiguracionEmpresa(); }

void TfrmConfirmarMP::BorrarOrden() { (void)Proveedor().CancelarPago(IdPago); }

// The stop flag goes up before the order is deleted, so the worker starts no further round while
// the deletion is under way. Decidir comes last, once the order and EstadoPago are settled; a
// second cancel, or one after an approval, returns at the first line.
void TfrmConfirmarMP::actCancelarExecute() {
  if (Decidida()) return;
  // The worker's later calls change nothing once the flag is up.
  Unidad()->Detener.store(true);
  CustomerDisplay(7);
  BorrarOrden();
  PedirCustomerDisplay(QStringLiteral("MP Cancelar"));
  EstadoPago = QStringLiteral("CANCELED");
  Decidir(mrCancel);
}

// Sends the dialog's own rejection through the same cancel, so that no way out leaves the till's
// order pending.
void TfrmConfirmarMP::reject() { actCancelarExecute(); }

// Closing an undecided window does the work of a cancel. After a decision nothing is deleted: the
// flag is simply raised again, which is harmless when it is already up, and the event is accepted.
void TfrmConfirmarMP::closeEvent(QCloseEvent* evento) {
  if (!Decidida()) {
    Unidad()->Detener.store(true);
    CustomerDisplay(7);
    BorrarOrden();
    Pausar(kEsperaCierreMs);
    EstadoPago = QStringLiteral("CANCELED");
    Decidir(mrCancel);
  }
  Unidad()->Detener.store(true);
  evento->accept();
}

void TfrmConfirmarMP::TimerConfirmarManualTimer() {
  // Stopping here turns the repeating timer into a single shot.
  TimerConfirmarManual->stop();
  if (PermitirPagoManualMP && Footer->Guardar && !Decidida()) Footer->Guardar->show();
}

// Decidida is tested twice because the worker can approve the payment while the input dialog is
// open. Only after the second test is the worker stopped and its operation code overwritten.
void TfrmConfirmarMP::ConfirmarManual() {
  if (Decidida()) return;
  PedirCustomerDisplay(QStringLiteral("MP Confirmar"));
  // The worker keeps polling while the cashier types: cancelling the input returns to the wait.
  QString codigo;
  if (!IngresarTexto(QStringLiteral("Mercado Pago"), QStringLiteral("Ingrese el código de operación:"), codigo)) return;
  // Approved meanwhile: Mercado Pago's own payment id stands.
  if (Decidida()) return;
  Unidad()->Detener.store(true);
  codigo = codigo.trimmed();
  // Surrounding spaces are dropped first: " 123 " gives "123", and an input of spaces alone gives
  // "MANUAL".
  CodigoOperacion = codigo.isEmpty() ? QStringLiteral("MANUAL") : codigo;
  IdPago = CodigoOperacion;
  // ResultadoPago holds what the last delivered poll brought, or its default value if none
  // arrived.
  Resultado = ResultadoPago;
  EscribirLog(QStringLiteral("MP QR: pago confirmado a mano, código ") + CodigoOperacion);
  Decidir(mrOk);
}

void TfrmConfirmarMP::MostrarLblEstadoMP(const QString& Texto) {
  lblEstado->setText(Texto);
  lblEstado->show();
}

// For endings where nothing is being waited for: besides the text, the progress bar goes.
// MostrarLblEstadoMP alone leaves the bar as it was.
void TfrmConfirmarMP::MostrarEstadoMP(const QString& Texto) {
  MostrarLblEstadoMP(Texto);
  pbGeneral->hide();
}

void TfrmConfirmarMP::ObtenerEmpresaFinish(const QString& Nombre) {
  NombreCuentaMP = Nombre;
  setWindowTitle(QStringLiteral("Esperando pago para ") + Nombre);
  lblEmpresa->setText(Nombre);
}

// A known image address gives the short text whatever the HTTP status. Without one, status 0
// points to the internet connection, 400 to the account link, and any other value gives the base
// text with no advice.
QString TfrmConfirmarMP::TextoRechazo(bool HayDireccionQR, int EstadoHttpQR) {
  if (HayDireccionQR) return QStringLiteral("Solicitud de pago rechazada");
  const QString base = QStringLiteral("Solicitud de pago rechazada. No podemos conectarnos con Mercado Pago.");
  if (EstadoHttpQR == 0) return base + QStringLiteral(" Revise su conexión a internet.");
  if (EstadoHttpQR == 400) return base + QStringLiteral(" Revise la vinculación con Mercado Pago.");
  return base;
}

// Unlisted details, the empty one included, fall through to the general text.
QString TfrmConfirmarMP::TextoEnProceso(const QString& Detalle) {
  if (Detalle == QLatin1String("offline_process")) return QStringLiteral("El pago está siendo procesado offline.");
  if (Detalle == QLatin1String("pending_contingency"))
    return QStringLiteral("El pago está siendo procesado (puede demorar hasta 2 días)");
  if (Detalle == QLatin1String("pending_review_manual")) return QStringLiteral("El pago está siendo revisado");
  return QStringLiteral("El pago está siendo procesado");
}

bool TfrmConfirmarMP::ImporteAceptado(double Pagado, double Solicitado) {
  // In money units, so that 999.50 on 1000.00 is not lost to binary fractions.
  const Currency diferencia = Currency::DesdeDouble(Pagado) - Currency::DesdeDouble(Solicitado);
  return std::fabs(diferencia.ADouble()) < kToleranciaImporte;
}

// The code is shown only if the order was created and the bytes load as a picture; an image
// without an order would invite the customer to scan a code with nothing to pay. Every other
// combination ends in a refusal text.
void TfrmConfirmarMP::EnviarPagoFinish(bool OrdenCreada, bool HayDireccion, const QByteArray& Imagen) {
  QPixmap codigo;
  if (OrdenCreada && !Imagen.isEmpty() && codigo.loadFromData(Imagen)) {
    lblEsperandoPago->show();
    lblEstado->hide();
    pbGeneral->show();
    BarcodeQR->setPixmap(CodigoConZonaBlanca(codigo.toImage(), kLadoCodigo));
    BarcodeQR->show();
    imgWifiGrande->hide();
    pnlBarCode->show();
    // Set only here. It stays true while a bad connection hides the code, so the waiting text can
    // return together with it.
    m_codigoALaVista = true;
    CustomerDisplay(1);
    PedirCustomerDisplay(QStringLiteral("MP Pagar"));
    return;
  }
  MostrarEstadoMP(TextoRechazo(HayDireccion, EstadoHTTPQRMercadoPago()));
}

// Runs after every poll, with or without an order state. Above 75 the panel is hidden; above 30
// and up to 75 it warns but the code stays, so 50 reads as unstable; 30 or less hides the code,
// and 0 or less says there is no connection.
void TfrmConfirmarMP::ActualizarConexionMP(double Calidad) {
  bool codigo = true;
  if (Calidad > 75) {
    lblConexion->clear();
    pnlConexion->hide();
  } else if (Calidad <= 0) {
    lblConexion->setText(QStringLiteral("SIN Conexión"));
    pnlConexion->show();
    codigo = false;
  } else if (Calidad <= 30) {
    lblConexion->setText(QStringLiteral("Problemas de Conexión"));
    pnlConexion->show();
    codigo = false;
  } else {
    lblConexion->setText(QStringLiteral("Conexión Inestable"));
    pnlConexion->show();
  }
  BarcodeQR->setVisible(codigo);
  // The waiting text belongs to a code the customer can pay: not after a refusal or an ending.
  lblEsperandoPago->setVisible(codigo && m_codigoALaVista);
  imgWifiGrande->setVisible(!codigo);
}

void TfrmConfirmarMP::ElPagoEstaAprobadoFinish(const TSondeo& Sondeo) {
  // These fields are filled for every state, not just a closed one, so a later manual confirmation
  // finds the latest ResultadoPago. IdPago and Resultado, which the caller receives, are set only
  // on acceptance.
  EstadoOrden = Sondeo.Estado;
  CodigoOperacion = Sondeo.IdPago;
  ReferenciaExterna = Sondeo.Referencia;
  ImporteAprobado = Sondeo.ImportePagado;
  ResultadoPago = Sondeo.Resultado;
  EstadoPago = Sondeo.Estado;
  const double solicitado = ImporteVenta + ImporteCashOut;
  if (Sondeo.Estado == kCerrada) {
    pbGeneral->hide();
    if (ImporteAceptado(Sondeo.ImportePagado, solicitado)) {
      IdPago = CodigoOperacion;
      Resultado = ResultadoPago;
      Decidir(mrOk);
      return;
    }
    // A closed order with another amount is not decided: the code goes, the warning stays on the
    // window and the cashier has to leave it. The worker ends after this call because the state is
    // closed.
    pnlBarCode->hide();
    lblEsperandoPago->hide();
    m_codigoALaVista = false;
    const QString encabezado =
        QStringLiteral("Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.");
    const QString detalle =
        QStringLiteral(
            "El monto solicitado fué de $%1 y el monto aprobado fué de $%2.\r\nEl comprobante de venta no se "
            "confirmará como pagado.")
            .arg(TextoImporte(solicitado), TextoImporte(Sondeo.ImportePagado));
    MostrarLblEstadoMP(encabezado + QStringLiteral("\r\n") + detalle);
    EscribirLog(QStringLiteral("MP QR: monto aprobado %1 distinto del solicitado %2")
                    .arg(TextoImporte(Sondeo.ImportePagado), TextoImporte(solicitado)));
    MostrarMensaje(QStringLiteral("Advertencia"), encabezado + QStringLiteral("\r\n") + detalle,
                   TTipoDialogo::Advertencia, TBotonDialogo::Ok);
    return;
  }
  if (Sondeo.Estado == kEnProceso) {
    pbGeneral->hide();
    MostrarLblEstadoMP(TextoEnProceso(Sondeo.Detalle));
    pnlBarCode->hide();
    lblEsperandoPago->hide();
    // The polling goes on in this state, and without this reset the next ActualizarConexionMP
    // would bring the waiting text back.
    m_codigoALaVista = false;
    if (Footer->Guardar) Footer->Guardar->show();
  }
  // Any other state ("opened" while the customer has not paid): the wait goes on as it is.
}

// --- The worker --------------------------------------------------------------------------------

TConfirmarMPThread::TConfirmarMPThread(TfrmConfirmarMP& Ventana)
    : TConfirmarPagoThread(Ventana),
      m_importeVenta(Ventana.ImporteVenta),
      m_importeCashOut(Ventana.ImporteCashOut),
      m_caja(idPV) {}

// Returns false when the window has closed or been decided. The callers' lambdas capture locals by
// reference, so f must have finished running by the time this returns.
bool TConfirmarMPThread::SincronizarMP(const char* Nombre, const std::function<void(TfrmConfirmarMP&)>& f) {
  // Only the QR window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarMP&>(v)); });
}

// The steps run in a fixed order, with a stop check after each so that a cancelled wait makes no
// further request. The reference created here ties the order sent by EnviarPago to the one polled
// later. Of the steps, only the token one can end the run by failing.
void TConfirmarMPThread::Procesar() {
  ReferenciaExterna = CrearGUID();
  EstadoOrden.clear();
  tMercadoPago cliente;
  if (!ConTiempo(QStringLiteral("ObtenerTokenExecute"), [&] { return ObtenerToken(cliente); }) || Detenido()) return;
  ConTiempo(QStringLiteral("ObtenerEmpresaExecute"), [&] { ObtenerEmpresa(); });
  if (Detenido()) return;
  ConTiempo(QStringLiteral("EnviarPagoExecute"), [&] { EnviarPago(cliente); });
  if (Detenido()) return;
  ConTiempo(QStringLiteral("ElPagoEstaAprobadoExecute"), [&] { ElPagoEstaAprobado(cliente); });
}

bool TConfirmarMPThread::ObtenerToken(tMercadoPago& Cliente) {
  // The token thread keeps the stored token fresh; the wait only takes it.
  const TCredencialesMercadoPago c = CargarCredencialesMercadoPago(Cliente);
  // Both values are needed, and one made only of spaces counts as missing.
  if (c.User_id.trimmed().isEmpty() || c.Access_token.trimmed().isEmpty()) {
    const QString texto = QStringLiteral(
        "No se puede obtener la autorización de Mercado Pago. Verifique si tiene Internet o sus credenciales de acceso.");
    (void)SincronizarMP("ObtenerTokenFinish", [&](TfrmConfirmarMP& v) { v.MostrarEstadoMP(texto); });
    return false;
  }
  Pausar(kPausaPasoMs);
  return true;
}

void TConfirmarMPThread::ObtenerEmpresa() {
  const QString nombre = NombreEmpresaMercadoPago();
  (void)SincronizarMP("ObtenerEmpresaFinish", [&](TfrmConfirmarMP& v) { v.ObtenerEmpresaFinish(nombre); });
  Pausar(kPausaPasoMs);
}

void TConfirmarMPThread::EnviarPago(tMercadoPago& Cliente) {
  // Uses the amounts and till copied at construction, so the worker never reads the window's
  // fields from its own thread.
  const QString orden = Cliente.CrearOrdenQR(ReferenciaExterna, m_caja, m_importeVenta, m_importeCashOut);
  const bool creada = OrdenQRCreada(orden);
  const QString direccion = URLQRMercadoPago();
  ImagenQR.clear();
  if (!direccion.isEmpty() && !Detenido()) {
    QBuffer flujo;
    flujo.open(QIODevice::WriteOnly);
    // Only a picture can be shown: any other answer is a failed download.
    if (Cliente.DescargarURL(direccion, flujo) && !QImage::fromData(flujo.data()).isNull()) ImagenQR = flujo.data();
    else EscribirLog(QStringLiteral("MP QR: no se pudo descargar la imagen del código de la caja %1").arg(m_caja));
  }
  if (!creada) EscribirLog(QStringLiteral("MP QR: la orden de la caja %1 no se creó (%2)").arg(m_caja).arg(orden));
  // The window is handed this local copy rather than the worker's member.
  const QByteArray imagen = ImagenQR;
  const bool hayDireccion = !direccion.isEmpty();
  (void)SincronizarMP("EnviarPagoFinish",
                      [&](TfrmConfirmarMP& v) { v.EnviarPagoFinish(creada, hayDireccion, imagen); });
  Pausar(kPausaPasoMs);
}

// The inner loop repeats until a query brings a state; the outer one delivers that state and polls
// again until it is closed. Besides the request time, rounds are 250 ms apart while the state is
// empty and 500 ms apart once one has been delivered, since both loops pause.
void TConfirmarMPThread::ElPagoEstaAprobado(tMercadoPago& Cliente) {
  Pausar(kPausaPasoMs);
  while (!Detenido()) {
    do {
      Pausar(kPausaPasoMs);
      if (Detenido()) return;
      // Declared inside the loop so that each query starts from a fresh status and an earlier
      // round's state cannot pass for a new one.
      tMercadoPago::TPaymentStatus estado;
      Cliente.ConsultarOrdenComercial(ReferenciaExterna, ImportePagado, IdPago, Resultado, estado);
      EstadoOrden = estado.Status;
      DetalleEstado = estado.StatusDetail;
      Calidad = tMercadoPago::Calidad().CalidadConexion();
      // The quality is sent before the state is looked at, so the connection panel stays current
      // even while the queries bring nothing.
      const double calidad = Calidad;
      // A window that closed or was decided ends the wait.
      if (!SincronizarMP("ActualizarConexion", [&](TfrmConfirmarMP& v) { v.ActualizarConexionMP(calidad); })) {
        m_unidad->Detener.store(true);
        return;
      }
    } while (EstadoOrden.isEmpty() && !Detenido());
    if (Detenido()) return;
    TfrmConfirmarMP::TSondeo sondeo;
    sondeo.Referencia = ReferenciaExterna;
    sondeo.Estado = EstadoOrden;
    sondeo.Detalle = DetalleEstado;
    sondeo.IdPago = IdPago;
    sondeo.ImportePagado = ImportePagado;
    sondeo.Resultado = Resultado;
    if (!SincronizarMP("ElPagoEstaAprobadoFinish", [&](TfrmConfirmarMP& v) { v.ElPagoEstaAprobadoFinish(sondeo); })) {
      m_unidad->Detener.store(true);
      return;
    }
    // Closed is final whether or not the amount was accepted; every other state is polled again.
    if (EstadoOrden == kCerrada) return;
    Pausar(kPausaPasoMs);
  }
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaMercadoPagoQR() {
  // The factory builds a new window for each call, so no state passes from one payment to the
  // next.
  RegistrarVentanaPago(TVentanaProveedor::MercadoPagoQR, [](QWidget* Padre) { return new TfrmConfirmarMP(Padre); });
}
