#include "payments/ui/ufrmconfirmarsuperpos.h"

#include "data/globales_textos.h"
#include "data/reloj.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "payments/core/uregistro.h"
#include "payments/ui/uventanaspagos.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

// The pause between the steps of the worker and between two status requests: the device answers
// on the shop's network, and a tighter loop would only load it.
constexpr int kPausaSuperPosMs = 250;
constexpr int kIntervaloConfirmarManualMs = 20000;

void Registrar(const QString& Texto) { RegistrarProveedor(QStringLiteral("SuperPos: ") + Texto); }

}  // namespace

// --- The provider's side -----------------------------------------------------------------------

TConfirmacionSuperPos::TConfirmacionSuperPos() : m_cliente(std::make_shared<TSuperPos>()) {}

TCreacionPago TConfirmacionSuperPos::CrearPago(const TDatosConfirmacion&, IContextoConfirmacion&) { return {}; }

TConsultaPago TConfirmacionSuperPos::ConsultarPago(const QString&, const TDatosConfirmacion&) { return {}; }

bool TConfirmacionSuperPos::CancelarPago(const QString&) {
  if (!m_cliente->HayToken()) return true;
  if (m_cliente->RemoteId().isEmpty()) {
    Registrar(QStringLiteral("sin operación aceptada, nada que cancelar en el dispositivo"));
    return true;
  }
  QString error;
  // The window closes whatever the device says: a refusal is only logged.
  (void)m_cliente->CancelarOperacion(error);
  return true;
}

TCalidadConexion& TConfirmacionSuperPos::Calidad() {
  static TCalidadConexion calidad;
  return calidad;
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarSuperPos::TfrmConfirmarSuperPos(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionSuperPos>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarSuperPos"));
  lblEsperandoPago->setText(QStringLiteral("Esperando pago..."));
  lblEsperandoPago->hide();
  pnlConexion->hide();
  // The device has no retry: a new attempt is a new window.
  actReintentar->setEnabled(false);
  disconnect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarSuperPos::actCancelarExecute);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {});
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("Confirmar"));
    Footer->Guardar->hide();
  }
  if (Footer->Eliminar) Footer->Eliminar->hide();
  TimerConfirmarManual = new QTimer(this);
  TimerConfirmarManual->setObjectName(QStringLiteral("TimerConfirmarManual"));
  TimerConfirmarManual->setInterval(kIntervaloConfirmarManualMs);
  EstadoPago.clear();
  IdPago.clear();
}

TfrmConfirmarSuperPos::~TfrmConfirmarSuperPos() = default;

TConfirmacionSuperPos& TfrmConfirmarSuperPos::ProveedorSuperPos() const {
  // This window is always made with its own provider.
  return static_cast<TConfirmacionSuperPos&>(Proveedor());
}

std::shared_ptr<TSuperPos> TfrmConfirmarSuperPos::Cliente() const { return ProveedorSuperPos().Cliente(); }

void TfrmConfirmarSuperPos::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  TfrmConfirmarPago::AsignarPedido(Pedido);
  QR = Pedido.QR;
}

TConfirmarPagoThread* TfrmConfirmarSuperPos::CrearHilo() { return new TConfirmarSuperPosThread(*this); }

void TfrmConfirmarSuperPos::actCancelarExecute() {
  if (Decidida()) return;
  // The worker's later calls change nothing once the flag is up.
  Unidad()->Detener.store(true);
  CustomerDisplay(7);
  (void)Proveedor().CancelarPago(IdPago);
  PedirCustomerDisplay(QStringLiteral("SuperPos Cancelar"));
  Decidir(mrCancel);
}

void TfrmConfirmarSuperPos::reject() { actCancelarExecute(); }

void TfrmConfirmarSuperPos::closeEvent(QCloseEvent* evento) {
  // Closing is cancelling: an operation left on the device could still be paid there.
  if (!Decidida()) actCancelarExecute();
  Unidad()->Detener.store(true);
  evento->accept();
}

void TfrmConfirmarSuperPos::EnviarPagoFinish(const QString& RemoteId, const QString& Error) {
  Registrar(QStringLiteral("EnviarPagoFinish in"));
  if (!RemoteId.isEmpty()) {
    lblEstado->setText(QR ? QStringLiteral("Escanee el codigo QR en el dispositivo")
                          : QStringLiteral("Desliza la tarjeta en el lector para cobrar"));
    lblEstado->show();
    lblEsperandoPago->show();
    pbGeneral->show();
    CustomerDisplay(6);
    PedirCustomerDisplay(QStringLiteral("SuperPos Pagar"));
  } else {
    lblEstado->setText(QStringLiteral("Solicitud de pago rechazada. ") + Error);
    lblEstado->show();
    lblEsperandoPago->hide();
    pbGeneral->hide();
  }
  Registrar(QStringLiteral("EnviarPagoFinish out"));
}

void TfrmConfirmarSuperPos::ElPagoEstaAprobadoFinish(const QString& Estado, const QString& Referencia,
                                                     const QString& RemoteId) {
  Registrar(QStringLiteral("ElPagoEstaAprobadoFinish in result=") + Estado);
  pbGeneral->hide();
  EstadoPago = Estado;
  IdTransaccion = Referencia;
  bool numero = false;
  const int estado = Estado.toInt(&numero);
  if (numero && estado == TSuperPos::kAprobada) {
    // The payment's reference on the sale's line and its cash movement.
    IdPago = RemoteId;
    Decidir(mrOk);
    return;
  }
  const QString texto = numero ? TSuperPos::TextoEstado(estado) : QString();
  if (!texto.isEmpty()) {
    lblEsperandoPago->hide();
    lblEstado->setText(texto);
    lblEstado->show();
  }
}

// --- The worker --------------------------------------------------------------------------------

TConfirmarSuperPosThread::TConfirmarSuperPosThread(TfrmConfirmarSuperPos& Ventana)
    : TConfirmarPagoThread(Ventana),
      m_cliente(Ventana.Cliente()),
      m_qr(Ventana.QR),
      m_importe(Ventana.Importe.ADouble()) {
  setObjectName(QStringLiteral("TConfirmarSuperPosThread"));
}

bool TConfirmarSuperPosThread::SincronizarSuperPos(const char* Nombre,
                                                   const std::function<void(TfrmConfirmarSuperPos&)>& f) {
  // Only the SuperPos window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarSuperPos&>(v)); });
}

QString TConfirmarSuperPosThread::ElPagoEstaAprobadoExecute() {
  Registrar(QStringLiteral("ElPagoEstaAprobadoExecute in"));
  Pausar(kPausaSuperPosMs);
  QString estado = m_estado;
  bool terminal = false;
  while (!terminal && !Detenido()) {
    Pausar(kPausaSuperPosMs);
    if (Detenido()) break;
    QString error;
    if (m_cliente->ConsultarEstado(error)) {
      const int leido = m_cliente->Estado();
      estado = QString::number(leido);
      terminal = TSuperPos::EstadoTerminal(leido);
    }
  }
  Registrar(QStringLiteral("ElPagoEstaAprobadoExecute out resultado=") + estado);
  return estado;
}

void TConfirmarSuperPosThread::Procesar() {
  m_referencia = CrearGUID();
  m_estado.clear();
  m_error.clear();

  Registrar(QStringLiteral("EnviarPagoExecute in"));
  const bool aceptado = m_cliente->EnviarPago(m_referencia, m_qr, m_importe, m_error);
  const QString remoteId = aceptado ? m_cliente->RemoteId() : QString();
  Registrar(QStringLiteral("EnviarPagoExecute out"));
  if (Detenido()) {
    // The window went while the device took the operation: nobody waits for it any more.
    if (!remoteId.isEmpty()) {
      QString error;
      (void)m_cliente->CancelarOperacion(error);
    }
    return;
  }
  (void)SincronizarSuperPos("EnviarPagoFinish",
                            [&](TfrmConfirmarSuperPos& v) { v.EnviarPagoFinish(remoteId, m_error); });
  // Without an accepted operation there is nothing to ask about: the refusal stays shown until
  // the cashier cancels, and the operation is not posted again.
  if (remoteId.isEmpty()) return;

  Pausar(kPausaSuperPosMs);
  while (!Detenido()) {
    m_estado = ElPagoEstaAprobadoExecute();
    if (Detenido()) break;
    const QString estado = m_estado;
    const QString referencia = m_referencia;
    (void)SincronizarSuperPos("ElPagoEstaAprobadoFinish", [&](TfrmConfirmarSuperPos& v) {
      v.ElPagoEstaAprobadoFinish(estado, referencia, remoteId);
    });
    bool numero = false;
    const int leido = estado.toInt(&numero);
    if (numero && TSuperPos::EstadoTerminal(leido)) break;
    Pausar(kPausaSuperPosMs);
  }
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaSuperPos() {
  RegistrarVentanaPago(TVentanaProveedor::SuperPos,
                       [](QWidget* Padre) { return new TfrmConfirmarSuperPos(Padre); });
}
