/*
 * Takes one payment on a Clover terminal by reacting to the connector's events. The constructor
 * hooks four callbacks, the first show queues Iniciar, which calls Sale, and from then on UIState,
 * OnPaymentOK, OnSaleResponseFail and OnPaymentCancel move the window along. Cerrar runs FormClose
 * before it decides the result: there an empty gsResultPago means that the payment is still open
 * and must be cancelled, and the callbacks are removed. m_cerrada lets this happen only once.
 */
#include "payments/ui/ufrmconfirmarclover.h"

#include "data/globales.h"  // EscribirLog
#include "data/globales_textos.h"
#include "payments/clover/uclover.h"
#include "payments/core/ucalidadconexion.h"
#include "kit/ureproductorcuadros.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/json.h"
#include "settings/uproveedorespago.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Has to match the btnButton members: with a higher count the constructor would store the fifth
// button over btnButton4.
constexpr int kMaximoBotones = 4;
// Button property that carries the terminal's key from MostrarBotones to btnClick.
const char* const kPropiedadTecla = "CloverKeyPress";

std::shared_ptr<ICloverTerminal> Conector() { return TerminalClover(); }

void Log(const QString& Texto) { EscribirLog(Texto); }

QString Booleano(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

bool TConfirmacionClover::Configurado() const { return Conector() != nullptr; }

TCalidadConexion& TConfirmacionClover::Calidad() {
  static TCalidadConexion calidad(0);
  return calidad;
}

// The connector is fetched once and kept, so hooking, selling, cancelling and unhooking all go to
// the same object.
TfrmConfirmarClover::TfrmConfirmarClover(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionClover>(), parent), m_conector(Conector()) {
  setObjectName(QStringLiteral("frmConfirmarClover"));
  // The terminal shows its own screens: the animation and the status texts give way to the
  // terminal's picture and its option keys.
  imgMP1->hide();
  lblEstado->hide();
  imgMP = new QLabel(pnlImage);
  imgMP->setObjectName(QStringLiteral("imgMP"));
  imgMP->setAlignment(Qt::AlignCenter);
  imgMP->setPixmap(QIcon(QStringLiteral(":/pagos/clover.svg")).pixmap(QSize(160, 160)));
  pnlBotones = new QFrame(pnlImage);
  pnlBotones->setObjectName(QStringLiteral("pnlBotones"));
  auto* botones = new QVBoxLayout(pnlBotones);
  for (int i = 1; i <= kMaximoBotones; ++i) {
    auto* b = new QPushButton(pnlBotones);
    b->setObjectName(QStringLiteral("btnButton%1").arg(i));
    b->setMinimumHeight(44);
    // Hidden until the terminal sends options to choose from.
    b->hide();
    botones->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, b] { btnClick(b); });
    (i == 1 ? btnButton1 : i == 2 ? btnButton2 : i == 3 ? btnButton3 : btnButton4) = b;
  }
  if (auto* capa = qobject_cast<QVBoxLayout*>(pnlImage->layout())) {
    capa->insertWidget(0, imgMP, 1);
    capa->addWidget(pnlBotones);
  }
  CaptionTitulo->setText(QStringLiteral("Conectando..."));
  gsResultPago.clear();
  // Hooked before any sale can start, so that its first events find the window.
  Enlazar();
}

TfrmConfirmarClover::~TfrmConfirmarClover() {
  m_destruyendo = true;
  // A window freed without closing still lets go of the connector's events.
  if (!m_cerrada) Desenlazar();
}

// The reference falls back from the external one to the transaction id and then to a new GUID, so
// it is not left empty. "a1b2-c3d4" is sent as "a1b2c3d4".
void TfrmConfirmarClover::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  TfrmConfirmarPago::AsignarPedido(Pedido);
  // The external payment id is the sale's reference without hyphens (the providers take no other).
  QString referencia = Pedido.ReferenciaExterna.isEmpty() ? Pedido.IdTransaccion : Pedido.ReferenciaExterna;
  if (referencia.isEmpty()) referencia = CrearGUID();
  IdTransaccion = referencia.remove(QLatin1Char('-'));
}

void TfrmConfirmarClover::Enlazar() {
  if (!m_conector) return;
  // The connector is shared and can outlive the window, so the callbacks test a QPointer instead
  // of holding this.
  QPointer<TfrmConfirmarClover> yo(this);
  m_conector->SetOnUIState([yo](const QString& Texto, const QString& Opciones) {
    if (yo) yo->UIState(Texto, Opciones);
  });
  m_conector->SetOnPaymentOK([yo](const QString& Id) {
    if (yo) yo->OnPaymentOK(Id);
  });
  m_conector->SetOnSaleResponseFail([yo](const QString& Mensaje) {
    if (yo) yo->OnSaleResponseFail(Mensaje);
  });
  m_conector->SetOnPaymentCancel([yo] {
    if (yo) yo->OnPaymentCancel();
  });
}

void TfrmConfirmarClover::Desenlazar() {
  if (!m_conector) return;
  m_conector->SetOnUIState({});
  m_conector->SetOnPaymentOK({});
  m_conector->SetOnSaleResponseFail({});
  m_conector->SetOnPaymentCancel({});
}

void TfrmConfirmarClover::showEvent(QShowEvent* evento) {
  // Not the shared window's start: no worker, the connector does the work.
  TfrmBase::showEvent(evento);
  if (m_mostrada) return;
  m_mostrada = true;
  // Queued so that the window is on screen before the sale starts or an error message opens.
  QTimer::singleShot(0, this, [this] { Iniciar(); });
}

void TfrmConfirmarClover::Iniciar() {
  // The window may have been closed between queueing and running; a sale must not start then.
  if (m_destruyendo || m_cerrada || Decidida()) return;
  if (m_conector && m_conector->Ready()) {
    try {
      m_conector->Sale(IdTransaccion, 0, Importe.ADouble());
    } catch (const std::exception& e) {
      MensajeModal(QString(), QStringLiteral("Error al iniciar pago Clover: ") + QString::fromUtf8(e.what()),
                   TTipoMensaje::Informacion);
      // Any text here keeps FormClose from cancelling, and in this case no sale was accepted.
      gsResultPago = QStringLiteral("error");
      CerrarEnCola(mrCancel);
    }
    return;
  }
  MensajeModal(QString(), QStringLiteral("Clover no está conectado. Verificá la configuración en Periféricos."),
               TTipoMensaje::Informacion);
  gsResultPago = QStringLiteral("error");
  CerrarEnCola(mrCancel);
}

// The event may come from another thread, and Qt allows widgets to be touched only on their own.
// It then posts itself to the window's thread with copies of both texts and runs again there.
void TfrmConfirmarClover::UIState(const QString& Texto, const QString& Opciones) {
  if (m_destruyendo) return;
  if (QThread::currentThread() != thread()) {
    QPointer<TfrmConfirmarClover> yo(this);
    QMetaObject::invokeMethod(
        this, [yo, Texto, Opciones] {
          if (yo) yo->UIState(Texto, Opciones);
        },
        Qt::QueuedConnection);
    return;
  }
  UIText = Texto;
  InputOptions = Opciones;
  AplicarUIState();
}

void TfrmConfirmarClover::AplicarUIState() {
  CaptionTitulo->setText(UIText);
  CaptionTitulo->repaint();
  // An empty list leaves the keys on screen as they are; only a list with content replaces them.
  if (!InputOptions.isEmpty() && InputOptions != QLatin1String("[]")) {
    MostrarBotones(InputOptions);
    pnlBotones->repaint();
  }
}

void TfrmConfirmarClover::MostrarBotones(const QString& Opciones) {
  const QList<QPushButton*> botones = Botones();
  for (QPushButton* b : botones) b->hide();
  // Too short to hold a usable option. "[]" ends here with the keys hidden, which is how
  // OnPaymentCancel removes them.
  if (Opciones.size() <= 10) return;
  TJsonDocumento doc;
  if (!JsonParsear(Opciones.toUtf8(), doc) || !doc.IsArray()) return;
  // The whole list is checked before any key is shown, so a malformed one never appears in part.
  for (const TJsonValor& e : doc.GetArray())
    if (!e.IsObject()) return;  // not a list of options: all stay hidden
  int i = 0;
  for (const TJsonValor& e : doc.GetArray()) {
    // Options after the fourth are left out.
    if (i >= kMaximoBotones) break;
    QPushButton* b = botones[i++];
    // An option with keyPress "ESC" and description "Cancelar" gives a key labelled Cancelar that
    // sends ESC.
    b->setProperty(kPropiedadTecla, JsonTexto(e, QStringLiteral("keyPress")));
    b->setText(JsonTexto(e, QStringLiteral("description")));
    b->show();
  }
}

void TfrmConfirmarClover::btnClick(QPushButton* Boton) {
  if (m_conector && m_conector->Ready()) m_conector->InvokeInputOption(Boton->property(kPropiedadTecla).toString());
}

void TfrmConfirmarClover::OnPaymentOK(const QString& IdPagoProveedor) {
  CustomerDisplay(4);
  PedirCustomerDisplay(QString());
  // Set before the close is queued, because FormClose would cancel the payment if it found this
  // empty.
  gsResultPago = QStringLiteral("approved");
  if (m_conector) Resultado = m_conector->PaymentResult();
  // The result's Extra takes precedence; the event's own id serves when it is empty.
  IdPago = Resultado.Extra.isEmpty() ? IdPagoProveedor : Resultado.Extra;
  CerrarEnCola(mrOk);
}

void TfrmConfirmarClover::OnSaleResponseFail(const QString& Mensaje) {
  CaptionTitulo->setText(Mensaje);
  // The window stays open with the message as its title. Since the result is empty, closing it
  // later still cancels the payment.
  gsResultPago.clear();
}

void TfrmConfirmarClover::OnPaymentCancel() {
  CaptionTitulo->setText(QStringLiteral("Pago Cancelado"));
  gsResultPago.clear();
  pbGeneral->setEnabled(false);
  pbGeneral->setRange(0, 1);  // the marquee stops
  MostrarBotones(QStringLiteral("[]"));
  CerrarEnCola(mrCancel);
}

void TfrmConfirmarClover::actCancelarExecute() {
  if (m_cerrada || Decidida()) return;
  CustomerDisplay(7);
  // The terminal gets its own escape key first; the empty result then makes FormClose call
  // CancelCurrentPayment as well.
  if (m_conector && m_conector->Ready()) m_conector->InvokeInputOption(QStringLiteral("ESC"));
  PedirCustomerDisplay(QString());
  gsResultPago.clear();
  Cerrar(mrCancel);
}

// Closing clears the connector's callbacks, so it waits for the event loop instead of destroying a
// callback that is still running.
void TfrmConfirmarClover::CerrarEnCola(int Resultado) {
  QTimer::singleShot(0, this, [this, Resultado] { Cerrar(Resultado); });
}

void TfrmConfirmarClover::Cerrar(int ResultadoModal) {
  // A queued close and the cashier's Cancel can both arrive; the first one wins.
  if (m_cerrada || Decidida()) return;
  FormClose();
  Decidir(ResultadoModal);
}

void TfrmConfirmarClover::closeEvent(QCloseEvent* evento) {
  // The close button: the payment still open is cancelled by FormClose.
  if (!m_cerrada && !Decidida()) Cerrar(mrCancel);
  evento->accept();
}

void TfrmConfirmarClover::FormClose() {
  if (m_cerrada) return;
  // Set before anything else, because the error message below runs an event loop in which another
  // close could come in.
  m_cerrada = true;
  Log(QStringLiteral("CONFIRMAR CLOVER - FormClose iniciado. gsResultPago=") + gsResultPago);
  const bool listo = m_conector && m_conector->Ready();
  if (listo && gsResultPago.isEmpty()) {
    Log(QStringLiteral("CONFIRMAR CLOVER - Pago en curso, llamando CancelCurrentPayment..."));
    try {
      m_conector->CancelCurrentPayment();
      Log(QStringLiteral("CONFIRMAR CLOVER - CancelCurrentPayment completado"));
      CustomerDisplay(7);
      PedirCustomerDisplay(QString());
      // Written only when the cancel call succeeds. After an exception the error is shown, the
      // result stays empty and the window closes all the same.
      gsResultPago = QStringLiteral("cancel");
    } catch (const std::exception& e) {
      const QString mensaje = QString::fromUtf8(e.what());
      Log(QStringLiteral("CONFIRMAR CLOVER - Error en CancelCurrentPayment: ") + mensaje);
      MensajeModal(QString(), QStringLiteral("Error al cancelar el pago: ") + mensaje, TTipoMensaje::Informacion);
    }
  } else {
    Log(QStringLiteral("CONFIRMAR CLOVER - No se cancela. Ready=") + Booleano(listo) +
        QStringLiteral(", gsResultPago=") + gsResultPago);
  }
  // Comes after the cancel call, so the callbacks stay in place while it runs.
  Desenlazar();
}

// Registers a factory rather than a window, so every opening hooks the connector afresh.
void InstalarVentanaClover() {
  RegistrarVentanaPago(TVentanaProveedor::Clover,
                       [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarClover(Padre); });
}
