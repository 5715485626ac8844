#include "payments/ui/ufrmconfirmarmppoint.h"

#include "data/currency.h"
#include "data/globales.h"  // EscribirLog
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>
#include <cmath>

namespace {

constexpr int kPausaPasoMs = 250;
constexpr int kEsperaCierreMs = 100;
// A search follows the previous one after this pause, so a payment still pending does not turn
// the wait into a stream of requests.
constexpr int kPausaBusquedaMs = 250;
// An approved amount this close to the requested one is the same payment.
constexpr double kToleranciaImporte = 1.0;

const QString kAprobado = QStringLiteral("approved");

}  // namespace

// --- The provider's side -----------------------------------------------------------------------

bool TConfirmacionMercadoPagoPoint::CancelarPago(const QString&) {
  // Without a token no intent was ever sent.
  if (!HayTokenMercadoPago()) return true;
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();
  tMercadoPago cliente;
  cliente.Access_token = c.Access_token;
  cliente.User_id = c.User_id;
  const QString estado = cliente.CancelarPagoPoint(mpDevice_Name);
  EscribirLog(QStringLiteral("MP Point: intento del dispositivo cancelado: ") + estado);
  return true;
}

QString TConfirmacionMercadoPagoPoint::TituloEspera() const {
  return QStringLiteral("Esperando confirmación de Mercado Pago Point");
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarMPPoint::TfrmConfirmarMPPoint(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionMercadoPagoPoint>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarMPPoint"));
  resize(492, 548);
  lblEstado->setText(Proveedor().TextoSinConfigurar());
  lblEsperandoPago->setText(QStringLiteral("Esperando pago..."));
  lblEsperandoPago->hide();
  lblEsperandoPago->setCursor(Qt::PointingHandCursor);
  lblEsperandoPago->installEventFilter(this);
  pnlConexion->hide();
  // Cancel, Esc and the footer's Cancelar run this window's cancel, which clears the terminal.
  disconnect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarMPPoint::actCancelarExecute);
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
}

TfrmConfirmarMPPoint::~TfrmConfirmarMPPoint() = default;

void TfrmConfirmarMPPoint::showEvent(QShowEvent* evento) {
  if (IdTransaccion.trimmed().isEmpty()) IdTransaccion = CrearGUID();
  // The shared window starts the worker after its pause when the provider is configured.
  TfrmConfirmarPago::showEvent(evento);
}

TConfirmarPagoThread* TfrmConfirmarMPPoint::CrearHilo() { return new TConfirmarMPPointThread(*this); }

bool TfrmConfirmarMPPoint::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonRelease && Objeto == lblEsperandoPago) lblEmpresaClick();
  return TfrmConfirmarPago::eventFilter(Objeto, Evento);
}

void TfrmConfirmarMPPoint::lblEmpresaClick() { AbrirConfiguracionEmpresa(); }

void TfrmConfirmarMPPoint::actCancelarExecute() {
  if (Decidida()) return;
  // The worker's later calls change nothing once the flag is up.
  Unidad()->Detener.store(true);
  CustomerDisplay(7);
  (void)Proveedor().CancelarPago(IdPago);
  PedirCustomerDisplay(QString());
  Decidir(mrCancel);
}

void TfrmConfirmarMPPoint::reject() { actCancelarExecute(); }

void TfrmConfirmarMPPoint::closeEvent(QCloseEvent* evento) {
  CustomerDisplay(7);
  PedirCustomerDisplay(QString());
  Unidad()->Detener.store(true);
  if (!Decidida()) {
    // The close button leaves the intent on the terminal: the next payment clears it.
    Pausar(kEsperaCierreMs);
    Decidir(mrCancel);
  }
  evento->accept();
}

void TfrmConfirmarMPPoint::MostrarEstadoMPPoint(const QString& Texto) {
  lblEstado->setText(Texto);
  lblEstado->show();
  pbGeneral->hide();
}

bool TfrmConfirmarMPPoint::IntentoAceptado(const QString& IdIntento) {
  bool numero = false;
  const qlonglong id = IdIntento.trimmed().toLongLong(&numero);
  return numero && id > 0;
}

bool TfrmConfirmarMPPoint::ImporteAceptado(double Aprobado, double Solicitado) {
  // In money units, so that 0.99 off is not lost to binary fractions.
  const Currency diferencia = Currency::DesdeDouble(Aprobado) - Currency::DesdeDouble(Solicitado);
  return std::fabs(diferencia.ADouble()) < kToleranciaImporte;
}

void TfrmConfirmarMPPoint::EnviarPagoFinish(const QString& IdIntento, const QString& Referencia) {
  UltimoError = IdIntento;
  IdTransaccion = Referencia;
  if (!IntentoAceptado(IdIntento)) {
    MostrarEstadoMPPoint(QStringLiteral("Solicitud de pago rechazada. (") + IdIntento + QStringLiteral(")"));
    return;
  }
  IdIntencionDePago = IdIntento;
  lblEstado->hide();
  lblEsperandoPago->show();
  pbGeneral->show();
  CustomerDisplay(1);
  PedirCustomerDisplay(QString());
}

void TfrmConfirmarMPPoint::BuscarPagoFinish(const QString& Estado, double Importe, const QString& IdPagoMP) {
  EstadoPago = Estado;
  ImporteRecibido = Currency::DesdeDouble(Importe);
  const double solicitado = this->Importe.ADouble();
  if (Estado == kAprobado) {
    pbGeneral->hide();
    if (ImporteAceptado(Importe, solicitado)) {
      IdPago = IdPagoMP;
      Decidir(mrOk);
      return;
    }
    lblEsperandoPago->hide();
    const QString encabezado =
        QStringLiteral("Error con el Pago: el monto aprobado es diferente al monto que se solicito el pago.");
    const QString detalle =
        QStringLiteral(
            "El monto solicitado fué de $%1 y el monto aprobado fué de $%2.\r\nEl comprobante de venta no se "
            "confirmará como pagado.")
            .arg(FormatearImporte(solicitado), FormatearImporte(Importe));
    MostrarEstadoMPPoint(encabezado + QStringLiteral("\r\n") + detalle);
    EscribirLog(QStringLiteral("MP Point: monto aprobado %1 distinto del solicitado %2")
                    .arg(FormatearImporte(Importe), FormatearImporte(solicitado)));
    MostrarMensaje(QStringLiteral("Advertencia"), encabezado + QStringLiteral("\r\n") + detalle,
                   TTipoDialogo::Advertencia, TBotonDialogo::Ok);
    return;
  }
  // Rejected or any other status: shown, and the search goes on (the customer may try again).
  lblEsperandoPago->hide();
  MostrarEstadoMPPoint(QStringLiteral("El Pago fue rechazado. (") + Estado + QStringLiteral(")."));
}

// --- The worker --------------------------------------------------------------------------------

TConfirmarMPPointThread::TConfirmarMPPointThread(TfrmConfirmarMPPoint& Ventana)
    : TConfirmarPagoThread(Ventana),
      m_importe(Ventana.Importe.ADouble()),
      m_referencia(Ventana.IdTransaccion),
      m_dispositivo(mpDevice_Name) {}

bool TConfirmarMPPointThread::SincronizarPoint(const char* Nombre,
                                               const std::function<void(TfrmConfirmarMPPoint&)>& f) {
  // Only the Point window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarMPPoint&>(v)); });
}

void TConfirmarMPPointThread::Procesar() {
  // The client belongs to this thread: made here, used here, dropped here.
  tMercadoPago cliente;
  const TCredencialesMercadoPago guardadas = CopiaCredencialesMercadoPago();
  cliente.Client_id = guardadas.Client_id;
  cliente.Client_secret = guardadas.Client_secret;
  const bool token = cliente.ObtenerAccessToken();
  if (token && !cliente.Access_token.trimmed().isEmpty() && !cliente.User_id.trimmed().isEmpty() &&
      (cliente.Access_token != guardadas.Access_token || cliente.User_id != guardadas.User_id)) {
    // The program-wide credentials change only on the main thread, under their lock.
    const QString nuevo = cliente.Access_token;
    const QString usuario = cliente.User_id;
    (void)EnHiloPrincipalHasta([&] { AsignarTokenMercadoPago(nuevo, usuario); }, [this] { return Detenido(); },
                               QStringLiteral("MP Point token"));
  }
  if (Detenido()) return;
  if (cliente.User_id.trimmed().isEmpty() || cliente.Access_token.trimmed().isEmpty()) {
    const QString texto = QStringLiteral(
        "No se puede obtener la autorización de Mercado Pago. Verifique si tiene Internet o sus credenciales de acceso.");
    (void)SincronizarPoint("ObtenerTokenFinish", [&](TfrmConfirmarMPPoint& v) { v.MostrarEstadoMPPoint(texto); });
    return;
  }
  Pausar(kPausaPasoMs);
  if (Detenido()) return;

  // Whatever an earlier attempt left on the terminal goes first: a terminal takes one intent.
  (void)cliente.CancelarPagoPoint(m_dispositivo);
  Pausar(kPausaPasoMs);
  if (Detenido()) return;

  QString referencia = m_referencia;
  const QString intento = cliente.CrearPagoPoint(referencia, m_importe);
  if (!SincronizarPoint("EnviarPagoFinish",
                        [&](TfrmConfirmarMPPoint& v) { v.EnviarPagoFinish(intento, referencia); }))
    return;
  if (!TfrmConfirmarMPPoint::IntentoAceptado(intento)) {
    EscribirLog(QStringLiteral("MP Point: intento rechazado"));
    return;
  }

  while (!Detenido()) {
    double importe = 0;
    QString idPago;
    QString estado;
    do {
      Pausar(kPausaBusquedaMs);
      if (Detenido()) return;
      importe = 0;
      estado.clear();
      cliente.BuscarPagoPorReferencia(referencia, importe, idPago, estado);
    } while (estado.isEmpty() && !Detenido());
    if (Detenido()) return;
    if (!SincronizarPoint("BuscarPagoFinish",
                          [&](TfrmConfirmarMPPoint& v) { v.BuscarPagoFinish(estado, importe, idPago); }))
      return;
    // An approved payment ends the search, accepted or not.
    if (estado == kAprobado) return;
  }
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaMPPoint() {
  RegistrarVentanaPago(TVentanaProveedor::MPPoint, [](QWidget* Padre) { return new TfrmConfirmarMPPoint(Padre); });
}
