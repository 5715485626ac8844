/*
 * Runs a payment by QR code in the shared wait window: a worker opens a session, obtains a code
 * for the amount, has the window draw it, then asks for the transaction's status until it is
 * final. The worker touches the widgets only inside synchronised calls, so values cross over as
 * strings captured by those calls. A final status decides the window with OK or cancel, whereas a
 * failure before the wait only leaves its message on screen and ends the worker.
 */
#include "payments/ui/ufrmconfirmaryappy.h"

#include "data/globales.h"  // EscribirLog
#include "data/reloj.h"
#include "kit/ureproductorcuadros.h"
#include "payments/ui/uventanaspagos.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QProgressBar>

namespace {

// Side of the square code in pixels, shared by the label and the drawing so that the image fills
// the label without scaling.
constexpr int kLadoCodigo = 192;

}  // namespace

// --- The window ------------------------------------------------------------------------------

TfrmConfirmarYappy::TfrmConfirmarYappy(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionYappy>(), parent) {
  // The code takes the animation's place; Yappy shows no connection indicator.
  imgMP1->Detener();
  imgMP1->CargarCuadros({});
  imgMP1->hide();
  pnlConexion->hide();
  BarcodeQR1 = new QLabel(pnlImage);
  BarcodeQR1->setObjectName(QStringLiteral("BarcodeQR1"));
  BarcodeQR1->setFixedSize(kLadoCodigo, kLadoCodigo);
  BarcodeQR1->setAlignment(Qt::AlignCenter);
  BarcodeQR1->hide();
  pnlImage->layout()->addWidget(BarcodeQR1);
  // A layout aligns only a widget it already holds, so this has to follow addWidget.
  pnlImage->layout()->setAlignment(BarcodeQR1, Qt::AlignCenter);
}

// The reset happens before the new worker exists, so it cannot wipe a code that worker shows. The
// progress bar comes back because a failed attempt hides it.
TConfirmarPagoThread* TfrmConfirmarYappy::CrearHilo() {
  // Each attempt makes its own code: the one of an earlier attempt can no longer be paid here.
  BarcodeQR1->hide();
  CodigoQR.clear();
  pbGeneral->show();
  return new TConfirmarYappyThread(*this);
}

void TfrmConfirmarYappy::MostrarMensaje(const QString& Mensaje, bool Fallo) {
  lblEstado->setText(Mensaje);
  lblEstado->show();
  if (Fallo) pbGeneral->hide();
}

// Returns false, with CodigoQR and the label untouched, when the content gives no image;
// GenerarYEsperar turns that into an error message.
bool TfrmConfirmarYappy::MostrarCodigo(const QString& Codigo, const QString& IdTransaccion) {
  const QPixmap imagen = DibujarCodigoQR(Codigo, kLadoCodigo);
  if (imagen.isNull()) {
    EscribirLog(QStringLiteral("Yappy: el código de la transacción ") + IdTransaccion +
                QStringLiteral(" no cabe en un símbolo QR"));
    return false;
  }
  CodigoQR = Codigo;
  BarcodeQR1->setPixmap(imagen);
  BarcodeQR1->show();
  pbGeneral->show();
  EscribirLog(QStringLiteral("Yappy: código QR a la vista, transacción ") + IdTransaccion);
  return true;
}

// A status that FinalYappy does not recognise as final changes nothing. EstadoPago and IdPago are
// set before Decidir, so they are in place once the outcome is known; IdPago is filled only for a
// paid status.
void TfrmConfirmarYappy::FinalizarYappy(const QString& Status, const QString& IdTransaccion) {
  const std::optional<TFinalYappy> final = FinalYappy(Status);
  if (!final) return;
  BarcodeQR1->hide();
  pbGeneral->hide();
  lblEstado->setText(final->Texto);
  lblEstado->show();
  EstadoPago = Status;
  if (final->Pagado) {
    IdPago = IdTransaccion;
    Decidir(mrOk);
    return;
  }
  Decidir(mrCancel);
}

// --- The worker ------------------------------------------------------------------------------

TConfirmarYappyThread::TConfirmarYappyThread(TfrmConfirmarYappy& Ventana) : TConfirmarPagoThread(Ventana) {}

bool TConfirmarYappyThread::SincronizarYappy(const char* Nombre, const std::function<void(TfrmConfirmarYappy&)>& f) {
  // Only the Yappy window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarYappy&>(v)); });
}

void TConfirmarYappyThread::MostrarMensaje(bool Fallo) {
  const QString texto = Mensaje;
  (void)SincronizarYappy("MostrarMensaje", [&](TfrmConfirmarYappy& v) { v.MostrarMensaje(texto, Fallo); });
}

// Each step needs the one before it, and a failure shows its message and ends the attempt. The
// stop flag is read between steps so that a closed window does not get a session or a code it no
// longer needs.
void TConfirmarYappyThread::Procesar() {
  auto& yappy = static_cast<TConfirmacionYappy&>(*m_proveedor);
  if (!yappy.Configurado()) {
    Mensaje = QStringLiteral("Credenciales de Yappy no configuradas");
    MostrarMensaje(true);
    return;
  }
  if (Detenido()) return;
  if (!yappy.AbrirSesion()) {
    Mensaje = QStringLiteral("Error al abrir sesión de Yappy");
    MostrarMensaje(true);
    return;
  }
  if (Detenido()) return;
  GenerarYEsperar(yappy);
}

void TConfirmarYappyThread::GenerarYEsperar(TConfirmacionYappy& Yappy) {
  const TCodigoYappy codigo = Yappy.GenerarCodigo(m_datos.Importe.ADouble());
  CodigoQR = codigo.Contenido;
  if (!codigo.Valido()) {
    Mensaje = QStringLiteral("Error al generar código QR");
    MostrarMensaje(true);
    return;
  }
  const QString contenido = CodigoQR;
  // Separates two failures: if the call never reaches the window the worker leaves silently, while
  // a call that ran and left this false gets the error message.
  bool mostrado = false;
  if (!SincronizarYappy("MostrarCodigo",
                        [&](TfrmConfirmarYappy& v) { mostrado = v.MostrarCodigo(contenido, codigo.IdTransaccion); }))
    return;
  // A content no QR symbol holds cannot be scanned, so nobody can pay it: nothing to wait for.
  if (!mostrado) {
    Mensaje = QStringLiteral("Error al generar código QR");
    MostrarMensaje(true);
    return;
  }
  Mensaje = QStringLiteral("Escanee el código QR");
  MostrarMensaje(false);
  EstadoTransaccion.clear();
  EsperarPago(Yappy, codigo.IdTransaccion);
}

void TConfirmarYappyThread::EsperarPago(TConfirmacionYappy& Yappy, const QString& IdTransaccion) {
  while (!Detenido()) {
    // The empty call only probes whether the window still takes calls. If not, the stop flag is
    // raised and polling ends; otherwise this loop has no time limit of its own.
    bool activa = false;
    if (!SincronizarYappy("Activa", [&](TfrmConfirmarYappy&) { activa = true; }) || !activa) {
      m_unidad->Detener.store(true);
      return;
    }
    const TPaymentStatus estado = Yappy.ConsultarEstado(IdTransaccion);
    EstadoTransaccion = estado.Status;
    if (FinalYappy(EstadoTransaccion)) {
      const QString status = EstadoTransaccion;
      (void)SincronizarYappy("Finalizar", [&](TfrmConfirmarYappy& v) { v.FinalizarYappy(status, IdTransaccion); });
      return;
    }
    // Not paid yet, or the query failed (not shown): asked again after a pause, since back to back
    // the API answers with its rate limit.
    if (!Detenido()) Pausar(kPausaEstadoMs);
  }
}

// --- Registration ----------------------------------------------------------------------------

void InstalarVentanaYappy() {
  RegistrarVentanaPago(TVentanaProveedor::Yappy, [](QWidget* Padre) { return new TfrmConfirmarYappy(Padre); });
}
