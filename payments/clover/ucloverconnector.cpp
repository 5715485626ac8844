/*
 * Runs the terminal's remote-pay conversation over one websocket: it keeps the link open, pairs,
 * sends commands and turns received messages into events. Initialize opens the socket, and
 * AlTerminar schedules another attempt after a loss until Close or the destructor sets Detenido_.
 * Once OnConnected has fired, someone must call StartPairing; a PAIRING_RESPONSE with a token sets
 * Listo_ and leads to discovery, whose answer fires OnDeviceReady. Commands pass through
 * EnviarComando, which drops them while Conectado_ or Listo_ is false. Incoming texts queue in
 * AlRecibir and are handled one by one by ProcesarMensajeClover, which fills Resultado_ before
 * reporting a payment.
 */
#include "payments/clover/ucloverconnector.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "payments/core/uregistro.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QMutex>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <cmath>
#include <exception>

namespace {

const QString kMetodo = QStringLiteral("method");
const QString kPaquete = QStringLiteral("com.clover.remote_protocol_broadcast.app");
const QString kSDK = QStringLiteral("com.clover.cloverconnector.windows_DLL|WS:4.0.6");

QMutex MutexDemora;
// The installed replacement for the timer, empty by default. Both users take MutexDemora before
// touching it.
TDemoraClover& DemoraInstalada() {
  static TDemoraClover demora;
  return demora;
}

// Runs Accion once after the wait, through the installed replacement or else a QTimer. With the
// timer, Accion is dropped if Contexto is destroyed first, which lets callers capture this.
void Demorar(int Milisegundos, QObject* Contexto, std::function<void()> Accion) {
  TDemoraClover demora;
  {
    // The hook is copied under the lock and called outside it: a hook that itself calls
    // EstablecerDemoraClover or leads back here would otherwise deadlock on this non-recursive
    // mutex.
    QMutexLocker l(&MutexDemora);
    demora = DemoraInstalada();
  }
  if (demora) {
    demora(Milisegundos, Contexto, std::move(Accion));
    return;
  }
  QTimer::singleShot(Milisegundos, Contexto, std::move(Accion));
}

// The value at a dotted path ("payment.cardTransaction.last4"); nullptr when a step is missing or
// null.
const TJsonValor* Ruta(const TJsonValor& Raiz, const QString& Camino) {
  // The result points into Raiz, so it is valid only while that document lives unchanged.
  const TJsonValor* actual = &Raiz;
  for (const QString& parte : Camino.split(QLatin1Char('.'))) {
    actual = JsonMiembro(*actual, parte);
    if (!actual || actual->IsNull()) return nullptr;
  }
  return actual;
}

// Defecto stands in for a missing or null value only; a value that is present is converted
// whatever its type.
QString TextoEn(const TJsonValor& Raiz, const QString& Camino, const QString& Defecto = {}) {
  const TJsonValor* v = Ruta(Raiz, Camino);
  return v ? JsonValorComoTexto(*v) : Defecto;
}

// Accepts a JSON true or the text "true" in any letter case. Anything else is false, the number 1
// and the text "1" included.
bool BooleanoEn(const TJsonValor& Raiz, const QString& Camino) {
  const TJsonValor* v = Ruta(Raiz, Camino);
  if (!v) return false;
  if (v->IsBool()) return v->GetBool();
  if (v->IsString()) return QString::fromUtf8(v->GetString()).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return false;
}

// Takes 7 and " 7 " alike as 7. A missing value or a text that is not a number gives 0, so a
// caller that must tell 0 from absent has to test Ruta as well.
double NumeroEn(const TJsonValor& Raiz, const QString& Camino) {
  const TJsonValor* v = Ruta(Raiz, Camino);
  if (!v) return 0;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) return QString::fromUtf8(v->GetString()).trimmed().toDouble();
  return 0;
}

// An integer text ("3", " 3 "); Defecto when it is not one.
int EnteroDeTexto(const QString& Texto, int Defecto) {
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  return ok ? n : Defecto;
}

// A unless it is empty, then B; used where the same datum may come under either of two paths.
QString Primero(const QString& A, const QString& B) { return A.isEmpty() ? B : A; }

}  // namespace

// An empty callable brings the QTimer back. Waits already started are not affected.
void EstablecerDemoraClover(TDemoraClover Demora) {
  QMutexLocker l(&MutexDemora);
  DemoraInstalada() = std::move(Demora);
}

// --- Construction ---------------------------------------------------------------------------------

tCloverConnector::tCloverConnector(const QString& ApplicationId, const QString& PosName, const QString& SerialNumber,
                                   QObject* parent)
    : QObject(parent), IdAplicacion_(ApplicationId), NombrePOS_(PosName), NumeroSerie_(SerialNumber) {
  Inactividad_.setSingleShot(true);
  Inactividad_.setInterval(kInactividadMs);
  // abort() takes the socket to UnconnectedState, so the stateChanged handler runs AlTerminar,
  // which reports the loss and schedules the reconnection.
  connect(&Inactividad_, &QTimer::timeout, this, [this] {
    // Nothing came from the terminal for too long: the link is treated as dropped.
    if (Socket_) Socket_->abort();
  });
  try {
    // A default from the settings: AuthToken can still be replaced before pairing, as
    // CreateConnector does right after construction.
    AuthToken = CloverAuthenticationToken;
    RegistrarProveedor(AuthToken.isEmpty() ? QStringLiteral("CLOVER - No hay token guardado, se requerirá pairing")
                                           : QStringLiteral("CLOVER - Token cargado desde config: ..."));
  } catch (...) {
    AuthToken.clear();
    RegistrarProveedor(QStringLiteral("CLOVER - Error cargando token"));
  }
}

tCloverConnector::~tCloverConnector() {
  // Keeps an attempt from starting while the object is being taken apart.
  Detenido_ = true;
  if (Socket_) {
    // Disconnected before the abort, so the state change it causes cannot reach AlTerminar of a
    // half-destroyed object. This is also why destruction fires no OnDisconnected.
    Socket_->disconnect(this);
    Socket_->abort();
    // The socket has no parent, so it must be released here, and later rather than now because
    // this destructor may be running inside one of the socket's own signals.
    Socket_->deleteLater();
    Socket_ = nullptr;
  }
}

QString tCloverConnector::DireccionTerminal(const QString& Host) {
  // Fills in what the host text leaves out. A bare "caja" gets the ws scheme, the port kPuerto and
  // the path /remote_pay; a text that already has its scheme, port or path keeps them.
  QString texto = Host.trimmed();
  if (!texto.contains(QLatin1String("://"))) texto = QStringLiteral("ws://") + texto;
  QUrl url(texto);
  // QUrl::port() gives -1 when the text names no port.
  if (url.port() < 0) url.setPort(kPuerto);
  if (url.path().isEmpty() || url.path() == QLatin1String("/")) url.setPath(QStringLiteral("/remote_pay"));
  return url.toString();
}

int tCloverConnector::Status() const {
  // The link is tested first: Listo_ may still be true from before a drop, and a lost link must
  // report Desconectado all the same.
  if (!Conectado_) return EstadoClover::Desconectado;
  return Listo_ ? EstadoClover::Listo : EstadoClover::Conectado;
}

// --- The connection -------------------------------------------------------------------------------

void tCloverConnector::Initialize() {
  // After a Close whose socket has not finished yet, Conectar does nothing because Socket_ is
  // still set. With Detenido_ false again, AlTerminar of that old socket then schedules the new
  // attempt.
  Detenido_ = false;
  Conectar();
}

void tCloverConnector::Conectar() {
  // Allows one socket at a time. It also stops a reconnection that was already waiting when Close
  // was called: the delayed action still runs, but ends here.
  if (Detenido_ || Socket_) return;
  // Not a child of the connector: a handler may free the connector from inside one of the
  // socket's signals, and the socket must outlive that signal (it goes with deleteLater).
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, nullptr);
  // Longer messages are split by Qt into several frames of at most this size.
  socket->setOutgoingFrameSize(kTamanoMaximoTrama);
  // Set before open(), because the handlers below compare their socket with Socket_ and would
  // ignore a signal raised during the opening.
  Socket_ = socket;
  connect(socket, &QWebSocket::connected, this, [this, socket] {
    if (socket == Socket_) AlAbrir();
  });
  // UnconnectedState is reached both when an open link ends and when an attempt fails before
  // opening, so this one handler covers both and each leads to a retry.
  connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState Estado) {
    if (Estado == QAbstractSocket::UnconnectedState) AlTerminar(socket);
  });
  connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& Texto) {
    if (socket == Socket_) AlRecibir(Texto);
  });
  // Binary frames and pongs are not part of the protocol: they only show the link is alive.
  connect(socket, &QWebSocket::binaryMessageReceived, this, [this] { ReiniciarInactividad(); });
  connect(socket, &QWebSocket::pong, this, [this] { ReiniciarInactividad(); });
  // The address is worked out again at each attempt, so a changed Host takes effect with the next
  // connection.
  socket->open(QNetworkRequest(QUrl(DireccionTerminal(Host))));
}

void tCloverConnector::AlAbrir() {
  if (Detenido_) {
    Socket_->close();
    return;
  }
  // Set before the event: a handler of OnConnected that calls StartPairing would have its request
  // dropped while this is false. The inactivity timer also starts only when it is true.
  Conectado_ = true;
  ReiniciarInactividad();
  Disparar(OnConnected);
}

void tCloverConnector::AlTerminar(QWebSocket* Socket) {
  // A socket that was already let go must not disturb its successor.
  if (Socket != Socket_) return;
  // Remembered because the flag is cleared next: OnDisconnected is for a link that was open, so
  // attempts that fail one after another stay silent.
  const bool estaba = Conectado_;
  Conectado_ = false;
  Inactividad_.stop();
  // Cleared before the event, so a handler that calls Initialize can open a new socket at once.
  // The reconnection scheduled below then finds Socket_ set and does nothing.
  Socket_ = nullptr;
  Socket->disconnect(this);
  // Deleted later because this method runs inside the socket's stateChanged signal.
  Socket->deleteLater();
  if (estaba && !Detenido_) {
    // The handler may release the connector's last holder.
    QPointer<tCloverConnector> vivo(this);
    Disparar(OnDisconnected);
    if (!vivo) return;
  }
  ProgramarReconexion();
}

void tCloverConnector::ProgramarReconexion() {
  // One wait at a time: several requests during it still give a single attempt. The wait is the
  // same each time, and attempts go on without a limit until Detenido_ is set.
  if (Detenido_ || ReconexionPendiente_) return;
  ReconexionPendiente_ = true;
  Demorar(kEsperaReconexionMs, this, [this] {
    // Cleared before Conectar, so that an attempt that fails at once can schedule the next one.
    ReconexionPendiente_ = false;
    Conectar();
  });
}

void tCloverConnector::ReiniciarInactividad() {
  // start() on a running QTimer begins its interval again. The test keeps a frame that arrives
  // after Close from arming the timer anew.
  if (Conectado_) Inactividad_.start();
}

void tCloverConnector::Close() {
  // A second Close in a row fires no second OnDisconnected.
  const bool yaDetenido = Detenido_;
  Detenido_ = true;
  // Cleared here rather than when the socket ends: commands stop at once, and AlTerminar, coming
  // later for this socket, finds no open link to report.
  Conectado_ = false;
  Inactividad_.stop();
  // An open link says goodbye with a close frame; an attempt still connecting is dropped, so it
  // cannot open after the close.
  if (Socket_) {
    if (Socket_->state() == QAbstractSocket::ConnectedState) Socket_->close();
    else Socket_->abort();
  }
  // Fired last and with no member used afterwards, so the handler may release the connector.
  if (!yaDetenido) Disparar(OnDisconnected);
}

// An empty event does nothing. The copy also keeps the handler's captured data alive until it
// returns, even if the handler frees the connector.
void tCloverConnector::Disparar(const TCloverNotifyEvent& Evento) {
  // A copy: the handler may replace the event it runs from.
  if (TCloverNotifyEvent copia = Evento) copia();
}

// --- Commands -------------------------------------------------------------------------------------

QString tCloverConnector::TextoComando(const QString& Metodo, const QByteArray& Payload, const QString& Id) const {
  // The envelope shared by commands and discovery. Payload is already JSON, yet it goes in as a
  // text value, so its quotes are escaped and the receiver has to parse it a second time. The id
  // is sent as text too.
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("id")).Texto(Id);
  j.Clave(kMetodo).Texto(Metodo);
  j.Clave(QStringLiteral("type")).Texto(QStringLiteral("COMMAND"));
  j.Clave(QStringLiteral("payload")).Texto(QString::fromUtf8(Payload));
  j.Clave(QStringLiteral("packageName")).Texto(kPaquete);
  j.Clave(QStringLiteral("remoteSourceSDK")).Texto(kSDK);
  j.Clave(QStringLiteral("remoteApplicationID")).Texto(IdAplicacion_);
  j.Clave(QStringLiteral("version")).Entero(0);
  j.TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

QString tCloverConnector::TextoPairingRequest() const {
  // The inner payload, which carries the identity shown to the terminal and the token, if any.
  // Without a token the terminal has to pair anew and sends a PAIRING_CODE to be shown.
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(kMetodo).Texto(QStringLiteral("PAIRING_REQUEST"));
  p.Clave(QStringLiteral("serialNumber")).Texto(NumeroSerie_);
  p.Clave(QStringLiteral("name")).Texto(NombrePOS_);
  // A short value is no token the terminal issued: pairing starts afresh without it.
  if (AuthToken.size() > 10) p.Clave(QStringLiteral("authenticationToken")).Texto(AuthToken);
  p.TerminarObjeto();

  // Pairing has an envelope of its own: unlike TextoComando it has no id, type or package name,
  // and its version is 1 instead of 0. It therefore does not touch Contador_.
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("version")).Entero(1);
  j.Clave(kMetodo).Texto(QStringLiteral("PAIRING_REQUEST"));
  j.Clave(QStringLiteral("payload")).Texto(QString::fromUtf8(p.Resultado()));
  j.Clave(QStringLiteral("remoteApplicationID")).Texto(IdAplicacion_);
  j.Clave(QStringLiteral("remoteSourceSDK")).Texto(kSDK);
  j.TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

void tCloverConnector::Enviar(const QString& Texto) {
  // Kept even when the text is not sent, so TextoSaliente_ is the last text prepared, not proof of
  // a transmission.
  TextoSaliente_ = Texto;
  if (Socket_ && Conectado_ && !TextoSaliente_.isEmpty()) Socket_->sendTextMessage(TextoSaliente_);
}

void tCloverConnector::EnviarComando(const QString& Metodo, const QByteArray& Payload, bool RequiereListo) {
  // Dropped without an event or a log line. The test comes before the counter, so a dropped
  // command uses up no number.
  if (!Conectado_ || (RequiereListo && !Listo_)) return;
  // Continues from the last id seen, since ProcesarMensajeClover stores the id of received
  // messages here: after a message with id 7 the next command goes as 8.
  ++Contador_;
  Enviar(TextoComando(Metodo, Payload, QString::number(Contador_)));
}

void tCloverConnector::StartPairing() {
  // Listo_ is not required, because pairing is what sets it.
  if (!Conectado_) return;
  Enviar(TextoPairingRequest());
}

void tCloverConnector::EnviarDescubrimiento() {
  // This runs after a delay, and the link may have dropped meanwhile.
  if (!Conectado_) return;
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("supportsOrderModification")).Booleano(false);
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(kMetodo).Texto(QStringLiteral("DISCOVERY_REQUEST"));
  p.TerminarObjeto();
  // Discovery always goes as message 1 and leaves the counter alone.
  Enviar(TextoComando(QStringLiteral("DISCOVERY_REQUEST"), p.Resultado(), QStringLiteral("1")));
}

// Returns nothing about the outcome. TX_START_RESPONSE tells whether the sale began, and
// FINISH_OK, FINISH_CANCEL or a failed TX_STATE how it ended. When the terminal is not ready the
// command is dropped and none of these follows.
void tCloverConnector::Sale(const QString& ExternalId, int /*Installments*/, double Amount) {
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("payIntent")).IniciarObjeto();
  // Whole cents, rounded: 19.99 * 100 is 1998.9999999999998 as a double, which llround makes 1999
  // where a plain cast would send 1998.
  p.Clave(QStringLiteral("amount")).Entero(std::llround(Amount * 100));
  p.Clave(QStringLiteral("tipAmount")).Entero(0);
  p.Clave(QStringLiteral("taxAmount")).Entero(0);
  p.Clave(QStringLiteral("transactionType")).Texto(QStringLiteral("PAYMENT"));
  p.Clave(QStringLiteral("isTesting")).Booleano(false);
  p.Clave(QStringLiteral("isCardNotPresent")).Booleano(false);
  p.Clave(QStringLiteral("externalPaymentId")).Texto(ExternalId);
  // ProcesarMensajeClover has no branch that answers a confirmation request, so turning this on
  // would need one there first.
  p.Clave(QStringLiteral("requiresRemoteConfirmation")).Booleano(false);
  p.Clave(QStringLiteral("allowPartialAuth")).Booleano(false);
  p.Clave(QStringLiteral("transactionSettings")).IniciarObjeto();
  p.Clave(QStringLiteral("cardEntryMethods")).Entero(36623);
  p.Clave(QStringLiteral("allowOfflinePayment")).Booleano(false);
  p.Clave(QStringLiteral("approveOfflinePaymentWithoutPrompt")).Booleano(false);
  // Together with the automatic acceptance below, this leaves no signature step for the program to
  // answer.
  p.Clave(QStringLiteral("signatureEntryLocation")).Texto(QStringLiteral("NONE"));
  p.Clave(QStringLiteral("autoAcceptSignature")).Booleano(true);
  p.Clave(QStringLiteral("tipMode")).Texto(QStringLiteral("NO_TIP"));
  p.Clave(QStringLiteral("tippableAmount")).Entero(0);
  p.Clave(QStringLiteral("tipSuggestions")).IniciarObjeto();
  p.Clave(QStringLiteral("elements")).IniciarArreglo().TerminarArreglo();
  p.TerminarObjeto();  // tipSuggestions
  p.TerminarObjeto();  // transactionSettings
  p.TerminarObjeto();  // payIntent
  p.Clave(QStringLiteral("version")).Entero(2);
  p.Clave(QStringLiteral("requestInfo")).Texto(QStringLiteral("SALE"));
  // The method is named inside the payload as well as in the envelope, as in the other commands.
  p.Clave(kMetodo).Texto(QStringLiteral("TX_START"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("TX_START"), p.Resultado(), true);
}

// Only asks for the cancellation and changes no state here: OnPaymentCancel fires when the
// terminal reports it, and a FINISH_OK that arrives first still counts as an approved payment.
void tCloverConnector::CancelCurrentPayment() {
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(kMetodo).Texto(QStringLiteral("CANCEL_PAYMENT"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("CANCEL_PAYMENT"), p.Resultado(), true);
}

// The terminal's ACK naming this method is reported through OnUIState with the text "Bienvenido".
void tCloverConnector::ShowWelcomeScreen() {
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(kMetodo).Texto(QStringLiteral("SHOW_WELCOME_SCREEN"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("SHOW_WELCOME_SCREEN"), p.Resultado(), true);
}

void tCloverConnector::ShowOrderScreen(const TCloverLineItems& LineItems, const TCloverDiscounts& Discounts,
                                       double Total) {
  // The same test as in EnviarComando, made early to spare building the whole order for nothing.
  if (!Conectado_ || !Listo_) return;
  TEscritorJson o;
  o.IniciarObjeto();
  // Amounts travel here as formatted text, unlike the whole cents of Sale.
  o.Clave(QStringLiteral("total")).Texto(FormatearMonto(Total));
  // An empty list is left out altogether, key included, rather than sent as an empty array. The
  // discounts follow the same rule.
  if (!LineItems.isEmpty()) {
    o.Clave(QStringLiteral("lineItems")).IniciarObjeto().Clave(QStringLiteral("elements")).IniciarArreglo();
    for (const TCloverLineItem& item : LineItems) {
      o.IniciarObjeto();
      o.Clave(QStringLiteral("name")).Texto(item.Name);
      o.Clave(QStringLiteral("quantity")).Texto(FormatearMonto(item.Quantity));
      o.Clave(QStringLiteral("price")).Texto(FormatearMonto(item.Price));
      o.TerminarObjeto();
    }
    // Closes two levels: the "elements" array and the "lineItems" object around it.
    o.TerminarArreglo().TerminarObjeto();
  }
  if (!Discounts.isEmpty()) {
    o.Clave(QStringLiteral("discounts")).IniciarObjeto().Clave(QStringLiteral("elements")).IniciarArreglo();
    for (const TCloverDiscount& descuento : Discounts) {
      o.IniciarObjeto();
      o.Clave(QStringLiteral("name")).Texto(descuento.Name);
      o.Clave(QStringLiteral("amount")).Texto(FormatearMonto(descuento.Amount));
      o.TerminarObjeto();
    }
    o.TerminarArreglo().TerminarObjeto();
  }
  o.TerminarObjeto();

  // The order travels as a text inside the payload, which travels as a text inside the
  // envelope: each level escapes the one it holds.
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(QStringLiteral("order")).Texto(QString::fromUtf8(o.Resultado()));
  p.Clave(kMetodo).Texto(QStringLiteral("SHOW_ORDER_SCREEN"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("SHOW_ORDER_SCREEN"), p.Resultado(), true);
}

void tCloverConnector::ShowMessage(const QString& Text) {
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("text")).Texto(Text);
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(kMetodo).Texto(QStringLiteral("TERMINAL_MESSAGE"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("TERMINAL_MESSAGE"), p.Resultado(), true);
}

// KeyCode should be one offered in the input options last given to OnUIState; it is sent on
// without being checked against them.
void tCloverConnector::InvokeInputOption(const QString& KeyCode) {
  TEscritorJson p;
  p.IniciarObjeto();
  p.Clave(QStringLiteral("version")).Entero(1);
  p.Clave(QStringLiteral("keyPress")).Texto(KeyCode);
  p.Clave(kMetodo).Texto(QStringLiteral("KEY_PRESS"));
  p.TerminarObjeto();
  EnviarComando(QStringLiteral("KEY_PRESS"), p.Resultado(), true);
}

// --- Received messages ----------------------------------------------------------------------------

void tCloverConnector::AlRecibir(const QString& Texto) {
  // Any text proves the link alive, even one that turns out not to be valid JSON.
  ReiniciarInactividad();
  // One text at a time, in order of arrival: a handler that opens a modal window pumps events,
  // and a text arriving meanwhile waits for the one being processed.
  Pendientes_ << Texto;
  // Reached from inside a handler's event loop, this call leaves its text queued and returns. If B
  // arrives while the handler of A shows a modal window, B is processed once that handler has
  // returned, so a handler must not wait inside itself for a later message.
  if (Procesando_) return;
  Procesando_ = true;
  // A handler may free the connector. From then on neither the loop nor the line after it may
  // touch a member, and this pointer, cleared by the destruction, tells them so.
  QPointer<tCloverConnector> vivo(this);
  while (vivo && !Pendientes_.isEmpty()) {
    const QString siguiente = Pendientes_.takeFirst();
    // An exception ends only the message that raised it: without this, Procesando_ would stay true
    // and later texts would queue forever.
    try {
      ProcesarMensajeClover(siguiente);
    } catch (const std::exception& e) {
      RegistrarProveedor(QStringLiteral("CLOVER - Error procesando mensaje: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      RegistrarProveedor(QStringLiteral("CLOVER - Error procesando mensaje"));
    }
  }
  if (vivo) Procesando_ = false;
}

void tCloverConnector::ProcesarMensajeClover(const QString& Texto) {
  UltimoTexto_ = Texto;
  // Called before parsing, so this handler also sees texts that are rejected below.
  if (TCloverMessageEvent crudo = OnRawMessage) crudo(Texto);

  TJsonDocumento sobre;
  QString error;
  if (!JsonParsear(Texto.toUtf8(), sobre, &error) || !sobre.IsObject()) {
    RegistrarProveedor(QStringLiteral("CLOVER - Mensaje no válido: ") + error);
    return;
  }
  const QString metodo = TextoEn(sobre, kMetodo);
  // A message without a method is ignored before it can change the counter.
  if (metodo.isEmpty()) return;
  Contador_ = int(std::trunc(NumeroEn(sobre, QStringLiteral("id"))));
  // A missing id was read as 0 just above; it counts as 1, so the next command goes as 2.
  if (!Ruta(sobre, QStringLiteral("id"))) Contador_ = 1;

  // The payload comes as a JSON text inside the envelope (or, from some senders, as an object).
  TJsonDocumento cargaTexto;
  // A new document is null, not an object. Made an empty one, it lets the branches below read a
  // missing or invalid payload through the same helpers, which then give their defaults.
  cargaTexto.SetObject();
  const TJsonValor* carga = &cargaTexto;
  if (const TJsonValor* p = Ruta(sobre, QStringLiteral("payload"))) {
    if (p->IsObject()) {
      // Points into sobre, which lives until the method ends.
      carga = p;
    } else if (p->IsString()) {
      // Parsed apart and swapped in only when it is an object, so a bad text leaves the empty
      // payload in place. carga keeps pointing to cargaTexto, which now owns the parsed content.
      TJsonDocumento leido;
      if (JsonParsear(QByteArray(p->GetString(), int(p->GetStringLength())), leido, &error) && leido.IsObject())
        cargaTexto.Swap(leido);
      else RegistrarProveedor(QStringLiteral("CLOVER - payload no válido en ") + metodo + QStringLiteral(": ") + error);
    }
  }
  const TJsonValor& P = *carga;
  // Letter case in the method name is ignored, and a method with no branch below has no further
  // effect.
  const QString m = metodo.toUpper();

  if (m == QLatin1String("PAIRING_CODE")) {
    CodigoPairing_ = TextoEn(P, QStringLiteral("pairingCode"));
    if (!CodigoPairing_.isEmpty()) Disparar(OnPairingCode);
  } else if (m == QLatin1String("PAIRING_RESPONSE")) {
    // The answer carries the token: its text is not logged, only its state.
    RegistrarProveedor(QStringLiteral("CLOVER PAIRING_RESPONSE recibido"));
    const QString estado = TextoEn(P, QStringLiteral("pairingState"));
    RegistrarProveedor(QStringLiteral("CLOVER - pairingState: ") + estado);
    if (estado == QLatin1String("FAILED")) {
      RegistrarProveedor(QStringLiteral("CLOVER - Pairing FAILED, invalidando token"));
      // The socket stays open after a failed pairing: clearing Listo_ is what blocks commands,
      // although OnDisconnected is fired. With the token erased, the next StartPairing asks for a
      // new one.
      Listo_ = false;
      BorrarToken();
      Disparar(OnDisconnected);
    } else if (estado == QLatin1String("PAIRED") || estado == QLatin1String("INITIAL")) {
      // Having a token is what counts as paired, so INITIAL with a token is treated just like
      // PAIRED.
      if (Ruta(P, QStringLiteral("authenticationToken"))) {
        RegistrarProveedor(QStringLiteral("CLOVER - Nuevo token recibido: ..."));
        AuthToken = TextoEn(P, QStringLiteral("authenticationToken"));
        GuardarToken();
        // Commands are let through from here on, ahead of the discovery answer, whose "ready"
        // value then replaces this one.
        Listo_ = true;
        Demorar(kEsperaDescubrimientoMs, this, [this] { EnviarDescubrimiento(); });
      } else {
        RegistrarProveedor(QStringLiteral("CLOVER - WARNING: PAIRING_RESPONSE sin authenticationToken"));
      }
    }
  } else if (m == QLatin1String("DISCOVERY_RESPONSE")) {
    // Every field is overwritten, so one that this answer lacks becomes empty, false or 0 instead
    // of keeping an older value.
    MerchantId = TextoEn(P, QStringLiteral("merchantId"));
    MerchantMId = TextoEn(P, QStringLiteral("merchantMId"));
    MerchantName = TextoEn(P, QStringLiteral("merchantName"));
    Model = TextoEn(P, QStringLiteral("model"));
    Name = TextoEn(P, QStringLiteral("name"));
    Serial = TextoEn(P, QStringLiteral("serial"));
    // If "ready" is absent or false, commands are blocked again and OnDeviceReady does not fire.
    Listo_ = BooleanoEn(P, QStringLiteral("ready"));
    SupportsAcknowledgement = BooleanoEn(P, QStringLiteral("supportsAcknowledgement"));
    SupportsAuth = BooleanoEn(P, QStringLiteral("supportsAuth"));
    SupportsManualRefund = BooleanoEn(P, QStringLiteral("supportsManualRefund"));
    SupportsMultiPayToken = BooleanoEn(P, QStringLiteral("supportsMultiPayToken"));
    SupportsPreAuth = BooleanoEn(P, QStringLiteral("supportsPreAuth"));
    SupportsTipAdjust = BooleanoEn(P, QStringLiteral("supportsTipAdjust"));
    SupportsVaultCard = BooleanoEn(P, QStringLiteral("supportsVaultCard"));
    SupportsVoidPaymentResponse = BooleanoEn(P, QStringLiteral("supportsVoidPaymentResponse"));
    Version = NumeroEn(P, QStringLiteral("version"));
    if (Listo_) Disparar(OnDeviceReady);
  } else if (m == QLatin1String("TX_START_RESPONSE")) {
    RegistrarProveedor(QStringLiteral("CLOVER TX_START_RESPONSE - Respuesta:\n") + Texto);
    // Success here means that the terminal took the sale, not that it was paid; the payment is
    // reported by FINISH_OK.
    const bool exito = BooleanoEn(P, QStringLiteral("success"));
    const QString mensaje = TextoEn(P, QStringLiteral("message"));
    RegistrarProveedor(QStringLiteral("CLOVER TX_START_RESPONSE - Success: ") +
                       (exito ? QStringLiteral("True") : QStringLiteral("False")));
    RegistrarProveedor(QStringLiteral("CLOVER TX_START_RESPONSE - Message: ") + mensaje);
    if (exito) {
      Disparar(OnSaleResponseOK);
    } else if (TCloverMessageEvent fallo = OnSaleResponseFail) {
      fallo(mensaje);
    }
  } else if (m == QLatin1String("FINISH_OK")) {
    // Filled before the event, so a handler that calls PaymentResult gets this payment and not the
    // one before.
    LlenarResultado(P, Texto);
    if (TCloverPaymentEvent ok = OnPaymentOK) ok(TextoEn(P, QStringLiteral("payment.id")));
  } else if (m == QLatin1String("PAYMENT_VOIDED")) {
    if (TCloverMessageEvent anulado = OnPaymentVoided) anulado(TextoEn(P, QStringLiteral("voidReason")));
  } else if (m == QLatin1String("FINISH_CANCEL")) {
    Disparar(OnPaymentCancel);
  } else if (m == QLatin1String("TX_STATE")) {
    // A failed transaction is reported like a cancelled one. Nothing joins the two messages: if
    // FINISH_CANCEL comes as well, the event fires for each.
    if (TextoEn(P, QStringLiteral("txState")).toUpper() == QLatin1String("FAIL")) Disparar(OnPaymentCancel);
  } else if (m == QLatin1String("INVALID_STATE_TRANSITION")) {
    const QString motivo = TextoEn(P, QStringLiteral("reason"));
    const QString mayusculas = motivo.toUpper();
    // Looks for a fragment, so "Unauthorized" and "Not paired" both match and lead to a new
    // pairing.
    if (mayusculas.contains(QLatin1String("AUTH")) || mayusculas.contains(QLatin1String("PAIR"))) {
      // Erased before StartPairing, which would otherwise send the refused token again.
      BorrarToken();
      StartPairing();
    }
    // The reason goes out as if it were a screen state, so it reaches the user by the same
    // handler. Unlike in UI_STATE below, an empty text is passed on too.
    TextoUI_ = motivo;
    OpcionesEntrada_ = QStringLiteral("[]");
    if (TCloverUIStateEvent ui = OnUIState) ui(TextoUI_, OpcionesEntrada_);
  } else if (m == QLatin1String("UI_STATE")) {
    static const QStringList kEstados = {QStringLiteral("CONFIGURING"),
                                         QStringLiteral("PROCESSING"),
                                         QStringLiteral("START"),
                                         QStringLiteral("TIMED_OUT"),
                                         QStringLiteral("FAILED"),
                                         QStringLiteral("DECLINED"),
                                         QStringLiteral("MANUAL_CARD_NUMBER"),
                                         QStringLiteral("VOIDED"),
                                         QStringLiteral("INPUT_ERROR"),
                                         QStringLiteral("WAITING"),
                                         QStringLiteral("READING_CARD"),
                                         QStringLiteral("REMOVE_CARD"),
                                         QStringLiteral("PIN_PAD")};
    // States outside the list are ignored whole: neither the stored text nor the stored options
    // change.
    if (!kEstados.contains(TextoEn(P, QStringLiteral("uiState")).toUpper())) return;
    // Without a uiText the previous text stays and is reported again, now with this message's
    // options.
    if (Ruta(P, QStringLiteral("uiText"))) TextoUI_ = TextoEn(P, QStringLiteral("uiText"));
    const TJsonValor* opciones = Ruta(P, QStringLiteral("inputOptions"));
    // Options are never carried over: a message without them resets the list to "[]", so keys of
    // an earlier screen are not offered again.
    OpcionesEntrada_ = opciones ? QString::fromUtf8(JsonSerializar(*opciones)) : QStringLiteral("[]");
    if (!TextoUI_.isEmpty())
      if (TCloverUIStateEvent ui = OnUIState) ui(TextoUI_, OpcionesEntrada_);
  } else if (m == QLatin1String("ACK")) {
    if (TextoEn(P, QStringLiteral("sourceMethod")).toUpper() == QLatin1String("SHOW_WELCOME_SCREEN"))
      if (TCloverUIStateEvent ui = OnUIState) ui(QStringLiteral("Bienvenido"), QStringLiteral("[]"));
  }
}

void tCloverConnector::LlenarResultado(const TJsonValor& P, const QString& Texto) {
  // Each approval starts from an empty result: a field this payment lacks must not carry the
  // previous payment's value (its id above all).
  Resultado_ = TResultMediosDePago();
  const QString pago = QStringLiteral("payment.");
  // Reads a path below "payment": "cardTransaction.last4" becomes "payment.cardTransaction.last4".
  // A missing one gives an empty text.
  auto campo = [&](const QString& Camino) { return TextoEn(P, pago + Camino); };
  const TJsonValor* objetoPago = Ruta(P, QStringLiteral("payment"));
  RegistrarProveedor(QStringLiteral("CLOVER FINISH_OK - Respuesta completa JSON:\n") + Texto);
  RegistrarProveedor(QStringLiteral("CLOVER - Campos del pago:\n  PaymentID: ") + campo(QStringLiteral("id")) +
                     QStringLiteral("\n  Amount: ") + campo(QStringLiteral("amount")) +
                     QStringLiteral("\n  TipAmount: ") + campo(QStringLiteral("tipAmount")) +
                     QStringLiteral("\n  TaxAmount: ") + campo(QStringLiteral("taxAmount")) +
                     QStringLiteral("\n  Result: ") + campo(QStringLiteral("result")) +
                     QStringLiteral("\n  ExternalPaymentId: ") + campo(QStringLiteral("externalPaymentId")));
  RegistrarProveedor(QStringLiteral("CLOVER - payload.payment JSON:\n") +
                     (objetoPago ? QString::fromUtf8(JsonSerializar(*objetoPago)) : QString()));

  // Stored before the card or wallet data are read, so trouble with those cannot lose the
  // payment's id.
  if (Ruta(P, QStringLiteral("payment.id"))) Resultado_.Extra = campo(QStringLiteral("id"));

  // A failure in this block is logged and the method goes on to the batch, receipt and terminal
  // data.
  try {
    const QString nota = campo(QStringLiteral("note"));
    // The note tells a wallet payment from a card one. "ID QR 55; Billetera: X; Medio: 991234;
    // Cuotas: 3" gives Tarjeta "X", UltimosDigitos "1234" and Cuotas 3.
    if (nota.contains(QLatin1String("ID QR"))) {
      // A wallet payment: "...; Billetera: X; Medio: Y; Cuotas: N".
      QString billetera = QStringLiteral("QR"), medio;
      int cuotas = 1;
      for (const QString& parte : nota.split(QLatin1Char(';'))) {
        const QStringList piezas = parte.split(QLatin1Char(':'));
        // Needs exactly one colon: the leading "ID QR 55" has none and is skipped, and so is a
        // value that itself contains a colon.
        if (piezas.size() != 2) continue;
        const QString clave = piezas[0].trimmed(), valor = piezas[1].trimmed();
        if (clave == QLatin1String("Billetera")) billetera = valor;
        else if (clave == QLatin1String("Medio")) medio = valor;
        else if (clave == QLatin1String("Cuotas")) cuotas = EnteroDeTexto(valor, 1);
      }
      Resultado_.Tarjeta = billetera;
      Resultado_.Cuotas = cuotas;
      // Fewer than four characters leave the digits empty instead of giving a partial number.
      Resultado_.UltimosDigitos = medio.size() >= 4 ? medio.right(4) : QString();
      RegistrarProveedor(QStringLiteral("CLOVER - Pago QR detectado:\n  Billetera: ") + billetera +
                         QStringLiteral("\n  Medio: ") + medio + QStringLiteral("\n  Cuotas: ") +
                         QString::number(cuotas) + QStringLiteral("\n  Note: ") + nota);
    } else {
      const QString tipo = campo(QStringLiteral("cardTransaction.cardType"));
      const QString cuotasTexto =
          TextoEn(P, pago + QStringLiteral("transactionInfo.installmentsQuantity"), QStringLiteral("1"));
      Resultado_.Tarjeta = NombreMarcaTarjeta(tipo);
      // Two defaults work together: a missing quantity was already read as "1", and a text that is
      // not an integer becomes 1 here.
      Resultado_.Cuotas = EnteroDeTexto(cuotasTexto, 1);
      Resultado_.UltimosDigitos = campo(QStringLiteral("cardTransaction.last4"));
      RegistrarProveedor(QStringLiteral("CLOVER - Pago con Tarjeta detectado:\n  CardType: ") + tipo +
                         QStringLiteral("\n  Tarjeta (mapeada): ") + Resultado_.Tarjeta +
                         QStringLiteral("\n  Last4: ") + Resultado_.UltimosDigitos + QStringLiteral("\n  Cuotas: ") +
                         QString::number(Resultado_.Cuotas) + QStringLiteral("\n  InstallmentsQuantity raw: ") +
                         cuotasTexto);
    }
  } catch (...) {
    RegistrarProveedor(QStringLiteral("CLOVER - Error leyendo los datos de la tarjeta o billetera"));
  }

  // The batch and receipt numbers are taken from transactionInfo first, and from the card's extra
  // data only when that is empty.
  Resultado_.Lote = Primero(campo(QStringLiteral("transactionInfo.batchNumber")),
                            campo(QStringLiteral("cardTransaction.extra.batchNumber")));
  Resultado_.Cupon = Primero(campo(QStringLiteral("transactionInfo.receiptNumber")),
                             campo(QStringLiteral("cardTransaction.extra.receiptNumber")));
  Resultado_.Terminal = Primero(campo(QStringLiteral("cardTransaction.extra.terminalId")),
                                campo(QStringLiteral("cardTransaction.extra.tid")));
  RegistrarProveedor(QStringLiteral("CLOVER - Datos del procesador:\n  Lote: ") + Resultado_.Lote +
                     QStringLiteral("\n  Cupon: ") + Resultado_.Cupon + QStringLiteral("\n  Terminal: ") +
                     Resultado_.Terminal);
}

// --- The token ------------------------------------------------------------------------------------

void tCloverConnector::BorrarToken() {
  // Clears both the connector's token and the setting, so a connector made later does not load the
  // refused one from memory. The configuration file is not written here.
  AuthToken.clear();
  CloverAuthenticationToken.clear();
}

void tCloverConnector::GuardarToken() {
  // An empty token never replaces the stored one.
  if (AuthToken.isEmpty()) return;
  try {
    // The setting must change before GuardarConfig, which is handed no token of its own.
    CloverAuthenticationToken = AuthToken;
    RegistrarProveedor(QStringLiteral("CLOVER - Guardando nuevo AuthenticationToken: ..."));
    TArchivoConfiguracion archivo;
    // A failed save is only logged: the token stays in memory, and the pairing in progress carries
    // on with it.
    if (archivo.GuardarConfig())
      RegistrarProveedor(QStringLiteral("CLOVER - Token guardado exitosamente en config.json"));
    else RegistrarProveedor(QStringLiteral("CLOVER - ERROR: No se pudo guardar token en config.json"));
  } catch (const std::exception& e) {
    RegistrarProveedor(QStringLiteral("CLOVER - Error guardando token: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    RegistrarProveedor(QStringLiteral("CLOVER - Error guardando token"));
  }
}
