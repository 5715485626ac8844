/*
 * Takes a payment by BIND QR code: shows the till's code and waits until BIND reports the money.
 * The worker obtains the code, creates the order, hands both to EnviarPagoFinish and then polls
 * for notifications, passing each outcome to ElPagoEstaAprobadoFinish. That method closes with OK
 * only for a credited payment of the requested amount; a credited payment of another amount ends
 * the polling but leaves the window undecided, and other states keep the wait going until its time
 * runs out. The worker takes its client from the window's provider, which is also what withdraws
 * the order when the cashier cancels.
 */
#include "payments/ui/ufrmconfirmarqrbind.h"

#include "data/currency.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/ureproductorcuadros.h"
#include "payments/core/uregistro.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Sizes both the panel and the drawn image, so the two must change together.
constexpr int kLadoCodigo = 256;
constexpr int kEsperaCierreMs = 100;
constexpr int kIntervaloConfirmarManualMs = 20000;
// A credited amount this close to the requested one is the same payment.
constexpr double kToleranciaImporte = 1.0;

void Registrar(const QString& Texto) { RegistrarProveedor(QStringLiteral("QR BIND; ") + Texto); }

bool ImporteAceptado(double Aprobado, double Solicitado) {
  // In money units, so that 0.99 off is not lost to binary fractions.
  const Currency diferencia = Currency::DesdeDouble(Aprobado) - Currency::DesdeDouble(Solicitado);
  // The limit itself is excluded: for 1000 requested, 999.01 and 1000.99 are accepted, while
  // 999.00 and 1001.00 are not.
  return std::fabs(diferencia.ADouble()) < kToleranciaImporte;
}

}  // namespace

// --- The provider's side -----------------------------------------------------------------------

TConfirmacionQRBind::TConfirmacionQRBind()
    : m_cliente(std::make_shared<TQRBindReal>(sQRBindCodigoCaja, sQRBindComercio)) {}

// Needs both a till code that is not blank and BIND's own settings; showEvent uses the answer to
// choose between clearing the link and logging that nothing will be sent.
bool TConfirmacionQRBind::Configurado() const {
  return !m_cliente->CodigoCaja().trimmed().isEmpty() && TQRBindReal::Configurado();
}

TCreacionPago TConfirmacionQRBind::CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion&) {
  // The window's own worker drives the steps; this is the same creation in the interface's shape.
  TCreacionPago c;
  // On success the order number travels as text in IdPago; on refusal IdPago stays empty and
  // UltimoError says why.
  if (m_cliente->crearOrdenDeVentaCerradaPendiente(Datos.Importe.ADouble()))
    c.IdPago = QString::number(m_cliente->IdOrdenVenta());
  else c.UltimoError = QStringLiteral("Solicitud de pago rechazada");
  return c;
}

TConsultaPago TConfirmacionQRBind::ConsultarPago(const QString&, const TDatosConfirmacion&) {
  TConsultaPago c;
  c.Ok = m_cliente->consultarNotificacionesDeVenta();
  // Ultima() is read only after a successful query; otherwise the result carries Ok as false and
  // no payment data.
  if (c.Ok) {
    const TNotificacionBind n = m_cliente->Ultima();
    c.Estado = n.Estado;
    c.ImporteRecibido = n.Importe;
    c.IdPago = n.IdTransaccion;
  }
  return c;
}

// The id is ignored, because the client works on its own order. The answer is discarded and true
// returned, so a failed withdrawal does not keep the cashier from leaving; without a till code no
// request is made.
bool TConfirmacionQRBind::CancelarPago(const QString&) {
  if (!m_cliente->CodigoCaja().trimmed().isEmpty()) (void)m_cliente->darDeBajaOrdenDeVenta();
  return true;
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarQRBind::TfrmConfirmarQRBind(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionQRBind>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarQRBind"));
  // The till's code takes the animation's place; BIND shows no connection indicator.
  BarcodeQR = CrearPanelCodigo(pnlBarCode, kLadoCodigo);
  pnlConexion->hide();
  // Stays hidden until EnviarPagoFinish has an image to put in it.
  pnlBarCode->hide();

  lblEsperandoPago->setText(QStringLiteral("Esperando Aprobación del Pago"));
  lblEmpresa = new QLabel(QStringLiteral("Ir a la configuración de su Empresa"), this);
  lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
  lblEmpresa->setAlignment(Qt::AlignCenter);
  lblEmpresa->setCursor(Qt::PointingHandCursor);
  // The link leads nowhere without the account page's address.
  lblEmpresa->setVisible(!UrlConfiguracionEmpresa.trimmed().isEmpty());
  if (auto* raiz = qobject_cast<QVBoxLayout*>(layout()))
    raiz->insertWidget(raiz->indexOf(lblEsperandoPago) + 1, lblEmpresa);
  lblEmpresa->installEventFilter(this);

  // One attempt per window: a rejected payment is waited on again, never retried from here.
  actReintentar->setEnabled(false);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {});
  // The base connection is removed before the new one is made, so one trigger runs the cancel
  // once.
  disconnect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarQRBind::actCancelarExecute);
  // The button starts hidden and is brought up by the timer below, when manual confirmation is
  // allowed.
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("Confirmar"));
    Footer->Guardar->hide();
    connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmConfirmarQRBind::ConfirmarManual);
  }
  if (Footer->Eliminar) Footer->Eliminar->hide();

  TimerConfirmarManual = new QTimer(this);
  TimerConfirmarManual->setObjectName(QStringLiteral("TimerConfirmarManual"));
  TimerConfirmarManual->setInterval(kIntervaloConfirmarManualMs);
  connect(TimerConfirmarManual, &QTimer::timeout, this, &TfrmConfirmarQRBind::TimerConfirmarManualTimer);
  // Counts from construction, so the 20 seconds also cover the time spent obtaining the code and
  // creating the order.
  TimerConfirmarManual->start();
}

TfrmConfirmarQRBind::~TfrmConfirmarQRBind() = default;

void TfrmConfirmarQRBind::showEvent(QShowEvent* evento) {
  // A window can be shown more than once; the label is cleared or the missing setup logged only
  // the first time.
  if (m_primeraVez) {
    m_primeraVez = false;
    pnlBarCode->hide();
    if (Proveedor().Configurado()) {
      lblEmpresa->setCursor(Qt::ArrowCursor);
      lblEmpresa->clear();
    } else {
      Registrar(QStringLiteral("sin código de caja o sin la dirección y la entidad de BIND: no se envía nada"));
    }
  }
  // The shared window shows "Solicitando autorización en Bind", pauses and starts the worker when
  // the till has a code and BIND is configured; otherwise the hint stays and nothing is sent.
  TfrmConfirmarPago::showEvent(evento);
}

// The worker's constructor copies the amount and takes the provider's client, so Importe must be
// set before this runs.
TConfirmarPagoThread* TfrmConfirmarQRBind::CrearHilo() { return new TQRBindThread(*this); }

bool TfrmConfirmarQRBind::eventFilter(QObject* Objeto, QEvent* Evento) {
  // QLabel offers no click signal, so the mouse release is caught here; the event still goes on to
  // the base filter.
  if (Evento->type() == QEvent::MouseButtonRelease && Objeto == lblEmpresa) lblEmpresaClick();
  return TfrmConfirmarPago::eventFilter(Objeto, Evento);
}

void TfrmConfirmarQRBind::lblEmpresaClick() { AbrirConfiguracionEmpresa(); }

void TfrmConfirmarQRBind::DarDeBaja() { (void)Proveedor().CancelarPago(IdPago); }

void TfrmConfirmarQRBind::actCancelarExecute() {
  // Keeps a repeated cancel, or one that arrives after an OK, from withdrawing the order and
  // changing the outcome.
  if (Decidida()) return;
  // The worker's later calls change nothing once the flag is up.
  Unidad()->Detener.store(true);
  CustomerDisplay(7);
  DarDeBaja();
  PedirCustomerDisplay(QStringLiteral("MP Cancelar"));
  Decidir(mrCancel);
}

// Esc reaches a Qt dialog as reject(), so it also withdraws the order instead of just closing.
void TfrmConfirmarQRBind::reject() { actCancelarExecute(); }

void TfrmConfirmarQRBind::closeEvent(QCloseEvent* evento) {
  if (!Decidida()) {
    // Raised before the withdrawal, so the worker starts no new round of polling while the order
    // is being withdrawn.
    Unidad()->Detener.store(true);
    CustomerDisplay(7);
    DarDeBaja();
    Pausar(kEsperaCierreMs);
    Decidir(mrCancel);
  }
  // An OK from ElPagoEstaAprobadoFinish does not raise the flag itself, so it is raised here for
  // windows that were already decided.
  Unidad()->Detener.store(true);
  evento->accept();
}

void TfrmConfirmarQRBind::TimerConfirmarManualTimer() {
  // Stopping the repeating timer makes this a single event. The PermitirPagoManualMP setting
  // governs manual confirmation here as it does in the Mercado Pago transfer window.
  TimerConfirmarManual->stop();
  if (PermitirPagoManualMP && Footer->Guardar && !Decidida()) Footer->Guardar->show();
}

// No code is asked for, so the payment is recorded as "MANUAL". The setting is tested again
// because hiding the button is not the only guard.
void TfrmConfirmarQRBind::ConfirmarManual() {
  if (Decidida() || !PermitirPagoManualMP) return;
  Unidad()->Detener.store(true);
  PedirCustomerDisplay(QStringLiteral("MP Confirmar"));
  IdPago = QStringLiteral("MANUAL");
  Registrar(QStringLiteral("pago confirmado a mano"));
  Decidir(mrOk);
}

// Ignores case and surrounding blanks, so " Acreditado " matches. Window and worker share this
// test: the window uses it to decide and the worker to stop polling, so the two must agree.
bool TfrmConfirmarQRBind::EsAcreditado(const QString& Estado) {
  return Estado.trimmed().toLower() == QLatin1String("acreditado");
}

void TfrmConfirmarQRBind::MostrarEsperandoPago() { lblEsperandoPago->show(); }

void TfrmConfirmarQRBind::EnviarPagoFinish(qint64 IdOrdenVenta, const QString& CodigoQR) {
  Registrar(QStringLiteral("EnviarPagoFinish in"));
  // Order 0 is valid and negative numbers mean no order. An empty code is not drawn, and an image
  // that could not be drawn is null, so each of these cases ends in the rejection branch.
  const QPixmap imagen = IdOrdenVenta > -1 && !CodigoQR.isEmpty() ? DibujarCodigoQR(CodigoQR, kLadoCodigo) : QPixmap();
  if (!imagen.isNull()) {
    lblEstado->hide();
    pbGeneral->show();
    BarcodeQR->setPixmap(imagen);
    pnlBarCode->show();
    // The customer display is switched only once the code is visible in the window.
    CustomerDisplay(0);
    PedirCustomerDisplay(QStringLiteral("QR Bind Pagar"));
    Registrar(QStringLiteral("código QR a la vista, orden ") + QString::number(IdOrdenVenta));
  } else {
    lblEsperandoPago->hide();
    pbGeneral->hide();
    lblEstado->setText(QStringLiteral("Solicitud de pago rechazada"));
    lblEstado->show();
  }
  Registrar(QStringLiteral("EnviarPagoFinish out"));
}

void TfrmConfirmarQRBind::ElPagoEstaAprobadoFinish(const QString& Estado, const QString& IdTransaccion,
                                                   double Aprobado) {
  // Stored before the state is judged, so the fields hold the latest outcome, rejected ones
  // included; a later attempt overwrites them.
  EstadoPago = Estado;
  IdPago = IdTransaccion;
  ImporteRecibido = Currency::DesdeDouble(Aprobado);
  const double solicitado = Importe.ADouble();
  if (EsAcreditado(Estado)) {
    pbGeneral->hide();
    if (ImporteAceptado(Aprobado, solicitado)) {
      Decidir(mrOk);
      return;
    }
    // Credited, but not for the amount asked: with 1000 requested and 900 approved the difference
    // of 100 is not below 1. Decidir is not called, so the sale is not marked as paid, and the
    // cashier leaves through one of the window's own commands.
    pnlBarCode->hide();
    lblEsperandoPago->hide();
    const QString encabezado =
        QStringLiteral("Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.");
    // The label repeats what the dialog below says, so the explanation remains in the window after
    // the dialog is dismissed.
    lblEstado->setText(encabezado + QStringLiteral("\r\nEl monto solicitado fué de $") + FormatearImporte(solicitado) +
                       QStringLiteral(" y el monto aprobado fué de $") + FormatearImporte(Aprobado) +
                       QStringLiteral(".\r\nEl comprobante de venta no se confirmará como pagado."));
    lblEstado->show();
    Registrar(QStringLiteral("monto acreditado %1 distinto del solicitado %2")
                  .arg(FormatearImporte(Aprobado), FormatearImporte(solicitado)));
    MostrarMensaje(
        QStringLiteral("Advertencia"),
        encabezado + QStringLiteral("\r\n") +
            QStringLiteral("El monto solicitado fué de $%1 y el monto aprobado fué de $%2.\r\nEl comprobante "
                           "de venta no se confirmará como pagado.")
                .arg(FormatearImporte(solicitado), FormatearImporte(Aprobado)),
        TTipoDialogo::Advertencia, TBotonDialogo::Ok);
    return;
  }
  // Rejected, or no notification in time: the customer may try again with another card.
  pnlBarCode->hide();
  // The window stays undecided here, and the worker goes on polling unless its whole wait is used
  // up.
  lblEstado->setText(QStringLiteral("El Pago fue rechazado. (") + Estado +
                     QStringLiteral("). Estamos esperando que el cliente intente con otra tarjeta."));
  lblEstado->show();
}

// --- The worker --------------------------------------------------------------------------------

TQRBindThread::TQRBindThread(TfrmConfirmarQRBind& Ventana)
    : TConfirmarPagoThread(Ventana), m_cliente(Ventana.Bind().Cliente()), m_importe(Ventana.Importe.ADouble()) {}

bool TQRBindThread::SincronizarBind(const char* Nombre, const std::function<void(TfrmConfirmarQRBind&)>& f) {
  // Only the BIND window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarQRBind&>(v)); });
}

void TQRBindThread::Procesar() {
  // Transcurrido adds up the pauses from the initial wait onwards; time spent in requests, or
  // waiting for the till's code, is not counted.
  Transcurrido = 0;
  IdTransaccion.clear();
  Estado.clear();
  ImporteAprobado = 0;
  // The till's code: asked until it comes or the window goes.
  while (!Detenido() && !m_cliente->generacionQREstatico()) Pausar(kPausaQRMs);
  // The loop above also ends when the window stops the worker, so the code may not have come.
  if (Detenido()) return;
  if (!SincronizarBind("MostrarEsperandoPago", [](TfrmConfirmarQRBind& v) { v.MostrarEsperandoPago(); })) return;

  Registrar(QStringLiteral("EnviarPagoExecute in"));
  const bool creada = m_cliente->crearOrdenDeVentaCerradaPendiente(m_importe);
  Registrar(QStringLiteral("EnviarPagoExecute out"));
  const qint64 orden = m_cliente->IdOrdenVenta();
  const QString codigo = m_cliente->CodigoQR();
  // Called even when the creation failed, because this is how the window learns of it and shows
  // the rejection. A false result means there is no window left to serve.
  if (!SincronizarBind("EnviarPagoFinish", [&](TfrmConfirmarQRBind& v) { v.EnviarPagoFinish(orden, codigo); })) return;
  // Without an order there is nothing the customer could pay, nor anything to ask about (an order
  // whose answer was lost is not sent again: it may exist already).
  if (!creada || orden < 0 || codigo.isEmpty()) return;

  Pausar(kEsperaInicialMs);
  // The initial wait counts towards the maximum, so it shortens the time left for polling.
  Transcurrido += kEsperaInicialMs;
  while (!Detenido()) {
    ElPagoEstaAprobadoExecute();
    if (Detenido()) return;
    // The lambda works on these copies, taken after the polling round has ended, and the test
    // after the call judges the same state that the window was given.
    const QString estado = Estado;
    const QString transaccion = IdTransaccion;
    const double aprobado = ImporteAprobado;
    if (!SincronizarBind("ElPagoEstaAprobadoFinish",
                         [&](TfrmConfirmarQRBind& v) { v.ElPagoEstaAprobadoFinish(estado, transaccion, aprobado); }))
      return;
    // Credited (accepted or not) ends the wait, and so does its whole length; any other state
    // waits for the customer's next attempt.
    if (TfrmConfirmarQRBind::EsAcreditado(estado) || m_agotado) return;
  }
}

void TQRBindThread::ElPagoEstaAprobadoExecute() {
  Registrar(QStringLiteral("ElPagoEstaAprobadoExecute in"));
  // Cleared so that an empty state after the loop means no notification came in this round;
  // otherwise the previous rejection would end the loop at once.
  Estado.clear();
  do {
    // Pausing before the query keeps a gap between requests, also when a new round follows
    // straight after a rejection.
    Pausar(kPausaConsultaMs);
    Transcurrido += kPausaConsultaMs;
    // The wait's end is the worker's own: the window then still hears that nothing came.
    if (Transcurrido >= kEsperaMaximaMs) m_agotado = true;
    // The tests run from left to right, so no request goes out once the time is used up or the
    // window has stopped the worker. A notification without a state leaves Estado empty and the
    // loop continues.
    if (!m_agotado && !Detenido() && m_cliente->consultarNotificacionesDeVenta()) {
      const TNotificacionBind n = m_cliente->Ultima();
      IdTransaccion = n.IdTransaccion;
      Estado = n.Estado;
      ImporteAprobado = n.Importe;
    }
  } while (Estado.isEmpty() && !m_agotado && !Detenido());
  Registrar(QStringLiteral("ElPagoEstaAprobadoExecute out"));
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaQRBind() {
  RegistrarVentanaPago(TVentanaProveedor::QRBind, [](QWidget* Padre) { return new TfrmConfirmarQRBind(Padre); });
}
