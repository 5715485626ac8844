/*
 * Shows a modal wait while a worker thread creates a payment at a provider and polls it until it
 * is approved, refused or abandoned. Showing the window starts the worker, which takes a copy of
 * the payment's data, makes the provider's calls on its own thread and reaches the window only
 * through Sincronizar, on the main thread. The window and its worker share a per-provider unit
 * holding the stop flag and the currently open window. Whatever ends the wait goes through
 * Decidir, where the first result stands. AsignarPedido has to be called before the window is
 * shown, and a retry waits for the old worker to end before starting another.
 */
#include "payments/ui/uconfirmarpago.h"

#include "data/globales.h"  // EscribirLog
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ureproductorcuadros.h"
#include "platform/uqr.h"
#include "settings/variables_configuracion.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QProgressBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// 4 * 1024 * 1024 is 4,194,304 bytes. The worker's constructor applies it, since a stack size has
// no effect once a thread is running.
constexpr int kPilaHiloBytes = 4 * 1024 * 1024;
constexpr int kCuadrosAnimacion = 4;

QPixmap Imagen(const QString& Nombre, QSize Tamano) {
  return QIcon(QStringLiteral(":/pagos/") + Nombre + QStringLiteral(".svg")).pixmap(Tamano);
}

// The "TAP_TO_PAY" animation's frames.
QList<QPixmap> CuadrosTapToPay() {
  QList<QPixmap> cuadros;
  // The resource names count from 1: with four frames the loop loads tap_to_pay_1 to tap_to_pay_4,
  // so the constant and the resources have to change together.
  for (int i = 1; i <= kCuadrosAnimacion; ++i)
    cuadros.append(Imagen(QStringLiteral("tap_to_pay_%1").arg(i), QSize(200, 200)));
  return cuadros;
}

}  // namespace

// Gives the same unit to callers that pass the same provider name, creating it on the first
// request. The caller gets its own shared reference, so the unit can be used after the lock is
// released.
std::shared_ptr<TUnidadConfirmacion> UnidadConfirmacion(const QString& Proveedor) {
  static QMutex mutex;
  // Never destroyed: a worker still ending while the program exits may hold its unit.
  static auto* unidades = new QHash<QString, std::shared_ptr<TUnidadConfirmacion>>;
  QMutexLocker l(&mutex);
  auto& unidad = (*unidades)[Proveedor];
  if (!unidad) unidad = std::make_shared<TUnidadConfirmacion>();
  return unidad;
}

void AbrirConfiguracionEmpresa() {
  const QString direccion = UrlConfiguracionEmpresa.trimmed();
  if (direccion.isEmpty()) return;
  // Only web addresses are opened: a setting with another scheme, such as a file path, is ignored
  // silently, like an empty one.
  const QUrl url(direccion);
  if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) return;
  (void)AbrirDireccion(url);
}

// The quiet zone's width on each side of a QR symbol.
constexpr int kMargenCodigo = 16;

// Centres the symbol on a white square of side Lado. With Lado 300 the symbol gets 300 - 2 * 16 =
// 268 pixels and starts at (300 - 268) / 2 = 16. Lado has to be greater than 32, or nothing is
// left for the symbol. The fast transformation keeps the modules' edges hard, where smoothing
// would blur them into grey.
QPixmap CodigoConZonaBlanca(const QImage& Simbolo, int Lado) {
  const int lado = Lado - 2 * kMargenCodigo;
  const QImage simbolo = Simbolo.scaled(lado, lado, Qt::KeepAspectRatio, Qt::FastTransformation);
  QImage imagen(Lado, Lado, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  pintor.drawImage((Lado - simbolo.width()) / 2, (Lado - simbolo.height()) / 2, simbolo);
  pintor.end();
  return QPixmap::fromImage(imagen);
}

QPixmap DibujarCodigoQR(const QString& Texto, int Lado) {
  // Drawn at the symbol's own size, so it is placed as it is, not scaled.
  const QImage simbolo = GenerarQRBitmap(Texto, Lado - 2 * kMargenCodigo);
  return simbolo.isNull() ? QPixmap() : CodigoConZonaBlanca(simbolo, Lado);
}

// --- The window ------------------------------------------------------------------------------

TfrmConfirmarPago::TfrmConfirmarPago(std::shared_ptr<IConfirmacionProveedor> Proveedor, QWidget* parent)
    : TfrmBase(parent), m_proveedor(std::move(Proveedor)), m_unidad(UnidadConfirmacion(m_proveedor->Nombre())) {
  setObjectName(QStringLiteral("frmConfirmar") + m_proveedor->Nombre());
  setWindowTitle(QStringLiteral("Confirmando Pago"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(492, 550);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  TituloPanel = new QFrame(this);
  TituloPanel->setObjectName(QStringLiteral("TituloPanel"));
  auto* titulo = new QHBoxLayout(TituloPanel);
  CaptionTitulo = new QLabel(m_proveedor->TituloEspera(), TituloPanel);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  titulo->addWidget(CaptionTitulo, 1);
  pnlConexion = new QFrame(TituloPanel);
  pnlConexion->setObjectName(QStringLiteral("pnlConexion"));
  auto* conexion = new QHBoxLayout(pnlConexion);
  conexion->setContentsMargins(0, 0, 0, 0);
  imgWifi = new QLabel(pnlConexion);
  imgWifi->setObjectName(QStringLiteral("imgWifi"));
  imgWifi->setPixmap(Imagen(QStringLiteral("wifi"), QSize(20, 20)));
  lblConexion = new QLabel(QStringLiteral("Intermitente"), pnlConexion);
  lblConexion->setObjectName(QStringLiteral("lblConexion"));
  conexion->addWidget(imgWifi);
  conexion->addWidget(lblConexion);
  titulo->addWidget(pnlConexion);
  // Stays hidden until ActualizarConexion finds the link anything but stable, or MostrarEsperando
  // finds no connection.
  pnlConexion->hide();
  raiz->addWidget(TituloPanel);

  pnlTotal = new QFrame(this);
  pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
  auto* total = new QHBoxLayout(pnlTotal);
  lblVentasTit2 = new QLabel(QStringLiteral("Total:"), pnlTotal);
  lblVentasTit2->setObjectName(QStringLiteral("lblVentasTit2"));
  lblTotal = new QLabel(QStringLiteral("$ 0,00"), pnlTotal);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  QFont grande = lblTotal->font();
  grande.setPointSize(grande.pointSize() * 2);
  lblTotal->setFont(grande);
  total->addWidget(lblVentasTit2);
  total->addWidget(lblTotal, 1);
  raiz->addWidget(pnlTotal);

  pnlImage = new QFrame(this);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  auto* imagen = new QVBoxLayout(pnlImage);
  imgMP1 = new TReproductorCuadros(pnlImage);
  imgMP1->setObjectName(QStringLiteral("imgMP1"));
  imgMP1->EstablecerDuracionCiclo(1000);
  imgMP1->CargarCuadros(CuadrosTapToPay());
  imgWifiGrande = new QLabel(pnlImage);
  imgWifiGrande->setObjectName(QStringLiteral("imgWifiGrande"));
  imgWifiGrande->setAlignment(Qt::AlignCenter);
  imgWifiGrande->setPixmap(Imagen(QStringLiteral("sin_red"), QSize(128, 128)));
  imagen->addWidget(imgMP1, 1);
  imagen->addWidget(imgWifiGrande, 1);
  // Shares the panel with the animation: MostrarEsperando and ActualizarConexion hide one when
  // they show the other.
  imgWifiGrande->hide();
  raiz->addWidget(pnlImage, 1);

  // Starts with the not-configured text, which is what remains on screen when showEvent finds the
  // provider unconfigured and starts no worker.
  lblEstado = new QLabel(m_proveedor->TextoSinConfigurar(), this);
  lblEstado->setObjectName(QStringLiteral("lblEstado"));
  lblEstado->setAlignment(Qt::AlignCenter);
  lblEstado->setWordWrap(true);
  raiz->addWidget(lblEstado);
  lblEsperandoPago = new QLabel(QStringLiteral("Esperando pago..."), this);
  lblEsperandoPago->setObjectName(QStringLiteral("lblEsperandoPago"));
  lblEsperandoPago->setAlignment(Qt::AlignCenter);
  lblEsperandoPago->hide();
  raiz->addWidget(lblEsperandoPago);
  pbGeneral = new QProgressBar(this);
  pbGeneral->setObjectName(QStringLiteral("pbGeneral"));
  pbGeneral->setRange(0, 0);  // marquee
  pbGeneral->setTextVisible(false);
  raiz->addWidget(pbGeneral);

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  actReintentar = CrearAccion(this, QStringLiteral("actReintentar"), QStringLiteral("Reintentar"), {Qt::Key_F10});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {Qt::Key_Escape});
  connect(actReintentar, &QAction::triggered, this, &TfrmConfirmarPago::actReintentarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  EnlazarFooter(Footer, nullptr, actCancelar);

  // This window is its provider's open one; its worker starts with the flag down.
  m_unidad->Ventana = this;
  // The unit outlives the windows, so the flag may still be up from the provider's previous
  // payment; left up, it would stop the new worker at once.
  m_unidad->Detener.store(false);
}

TfrmConfirmarPago::~TfrmConfirmarPago() {
  // The last guard: the payment window stops the worker before freeing this one.
  m_unidad->Detener.store(true);
  // The flag goes up before this blocking wait because the main thread cannot serve the worker's
  // synchronised calls meanwhile; the flag is what lets a worker held in Sincronizar give up.
  if (Hilo && Hilo->isRunning()) Hilo->wait();
  // A newer window of the same provider may have taken the unit over, and its registration must
  // not be erased.
  if (m_unidad->Ventana == this) m_unidad->Ventana = nullptr;
}

// Has to run before the window is shown: the worker copies these values when it is made, so later
// changes would not reach it.
void TfrmConfirmarPago::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  Importe = Currency::DesdeDouble(Pedido.Importe);
  CantidadCuotas = Pedido.Cuotas;
  MetodoOperacion = Pedido.TipoPago;
  // An order without a transaction id gets a fresh one here, so the provider receives an id in
  // either case.
  IdTransaccion = Pedido.IdTransaccion.isEmpty() ? CrearGUID() : Pedido.IdTransaccion;
  ReferenciaExterna = Pedido.ReferenciaExterna;
  lblTotal->setText(Pedido.CaptionTotal.isEmpty() ? AgregarSimboloMoneda(CurrencyATextoConMiles(2, Importe))
                                                  : Pedido.CaptionTotal);
  m_customerDisplay = Pedido.SetEstadoCustomerDisplay;
  m_broadcast = Pedido.BroadcastCustomerDisplay;
  m_estadoPrincipal = Pedido.MostrarEstado;
}

// Single exit of the wait. The first result wins and later calls return false without effect, so a
// cancel and a worker's verdict arriving close together cannot both close the window. The flag is
// raised before closing so that the worker stops polling.
bool TfrmConfirmarPago::Decidir(int Resultado) {
  if (!m_decision.Decidir(Resultado)) return false;
  m_unidad->Detener.store(true);
  imgMP1->Detener();
  QDialog::done(Resultado);
  return true;
}

// The condition for a worker's call to touch this window: on screen, undecided and still the one
// registered for its provider.
bool TfrmConfirmarPago::Activa() const { return isVisible() && !Decidida() && m_unidad->Ventana == this; }

void TfrmConfirmarPago::CustomerDisplay(int Modo) {
  if (m_customerDisplay) m_customerDisplay(Modo);
}

void TfrmConfirmarPago::PedirCustomerDisplay(const QString& Lugar) {
  if (m_broadcast) m_broadcast(Lugar);
}

void TfrmConfirmarPago::MostrarEstadoPrincipal(const QString& Texto) {
  if (m_estadoPrincipal) m_estadoPrincipal(Texto);
  // Remembers whether a text is up, so that DetenerHilo can clear one the stopped worker left
  // behind.
  m_estadoPrincipalPuesto = !Texto.isEmpty();
}

void TfrmConfirmarPago::MostrarLblEstado(const QString& Texto) {
  lblEstado->setText(Texto);
  lblEstado->show();
}

void TfrmConfirmarPago::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  // A dialog can be shown again after being hidden; only the first showing may start a payment.
  if (m_mostrada) return;
  m_mostrada = true;
  imgMP1->Iniciar();
  if (!m_proveedor->Configurado()) {
    EscribirLog(m_proveedor->Nombre() + QStringLiteral(": no configurado, no se inicia el pago"));
    return;
  }
  lblEstado->setText(m_proveedor->TextoInicializando());
  Pausar(kEsperaInicioMs);
  // The window may have been decided during the pause before this; IniciarHilo checks that and
  // then starts nothing.
  IniciarHilo();
}

TConfirmarPagoThread* TfrmConfirmarPago::CrearHilo() { return new TConfirmarPagoThread(*this); }

// Replaces the animation with a square label for a code and returns that label, with the new frame
// in Panel. Both belong to pnlImage through Qt's parent chain, so the caller does not free them.
// The label is exactly Lado wide and high, so a pixmap drawn by DibujarCodigoQR with the same Lado
// fits unscaled.
QLabel* TfrmConfirmarPago::CrearPanelCodigo(QFrame*& Panel, int Lado) {
  imgMP1->Detener();
  // The frames are dropped as well as hidden because ActualizarConexion makes imgMP1 visible again
  // whenever there is a connection.
  imgMP1->CargarCuadros({});
  imgMP1->hide();
  Panel = new QFrame(pnlImage);
  Panel->setObjectName(QStringLiteral("pnlBarCode"));
  auto* capa = new QVBoxLayout(Panel);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* codigo = new QLabel(Panel);
  codigo->setObjectName(QStringLiteral("BarcodeQR"));
  codigo->setFixedSize(Lado, Lado);
  codigo->setAlignment(Qt::AlignCenter);
  capa->addWidget(codigo, 0, Qt::AlignCenter);
  pnlImage->layout()->addWidget(Panel);
  pnlImage->layout()->setAlignment(Panel, Qt::AlignCenter);
  return codigo;
}

void TfrmConfirmarPago::IniciarHilo() {
  if (Decidida()) return;
  TConfirmarPagoThread* hilo = CrearHilo();
  // The thread object frees itself after its run ends, so nothing else may delete it, and a
  // pointer to it has to be tested before use.
  connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  Hilo = hilo;
  hilo->start();
}

// Raises the stop flag and waits in a local event loop instead of blocking, so the window system
// and the worker's pending calls are still served. On return the old worker has finished, but the
// cashier may have acted in between, so callers must check the window's state again.
void TfrmConfirmarPago::DetenerHilo() {
  m_unidad->Detener.store(true);
  QPointer<TConfirmarPagoThread> hilo = Hilo;
  if (hilo && !hilo->isFinished()) {
    QEventLoop espera;
    connect(hilo.data(), &QThread::finished, &espera, &QEventLoop::quit);
    // Tested again after connecting: a worker that finished just before the connection would never
    // send its signal to this loop, and exec would not return. One that finishes later queues its
    // quit, which exec then delivers.
    if (hilo && hilo->isRunning()) espera.exec();
  }
  // A worker stopped between its two status texts could not clear the main window's label (its
  // synchronised calls change nothing once the window is decided): cleared here.
  if (m_estadoPrincipalPuesto) MostrarEstadoPrincipal(QString());
}

// Closes the window only if the provider accepts the cancel. Without a configured provider there
// is nothing to ask, so the cancel counts as accepted.
void TfrmConfirmarPago::actCancelarExecute() {
  if (Decidida()) return;
  CustomerDisplay(7);
  bool cancelado = true;
  if (m_proveedor->Configurado()) cancelado = m_proveedor->CancelarPago(IdPago);
  // A decision taken while the provider was being asked stands; the cancel's answer must not
  // overwrite its state.
  if (Decidida()) return;
  if (cancelado) {
    EstadoPago = QStringLiteral("CANCELED");
    Decidir(mrCancel);
    return;
  }
  // A refused cancel leaves the window undecided and the worker running, so a state polled later
  // can still approve or reject the payment.
  MostrarLblEstado(QStringLiteral("El pago enviado no puede ser cancelado. Cancelelo manualmente en el dispositivo."));
  EstadoPago = QStringLiteral("CONFLICT");
  IdIntencionDePago.clear();
}

void TfrmConfirmarPago::actReintentarExecute() {
  if (Decidida()) return;
  DetenerHilo();
  // The wait runs events: the cashier may have decided meanwhile, or pressed F10 again, and that
  // retry has started the new worker already. One worker per window.
  if (Decidida() || (Hilo && Hilo->isRunning())) return;
  // Lowered only now that the old worker has ended; any earlier and that worker could miss the
  // stop and go on polling beside the new one.
  m_unidad->Detener.store(false);
  // A retry is a new transaction for the provider. The id is renewed before IniciarHilo because
  // the worker copies it on construction.
  IdTransaccion = CrearGUID();
  if (!m_proveedor->Configurado()) return;
  lblEstado->setText(m_proveedor->TextoInicializando());
  IniciarHilo();
}

// Esc: the cancel command, which may leave the window open.
void TfrmConfirmarPago::reject() { actCancelarExecute(); }

// The close button: one more cancel, then the window closes whatever the gateway said.
void TfrmConfirmarPago::closeEvent(QCloseEvent* evento) {
  // With a decision already taken there is nothing to cancel, and the event is simply accepted.
  if (!Decidida()) {
    CustomerDisplay(3);
    actCancelarExecute();
    m_unidad->Detener.store(true);
    // Has no effect if the cancel above already decided; after a refused cancel this is what
    // closes the window.
    Decidir(mrCancel);
  }
  evento->accept();
}

// Bundles the payment's fields by value, so the worker never reads the window's own while the main
// thread may be changing them.
TDatosConfirmacion TfrmConfirmarPago::DatosConfirmacion() const {
  TDatosConfirmacion d;
  d.Importe = Importe;
  d.CantidadCuotas = CantidadCuotas;
  d.IdTransaccion = IdTransaccion;
  d.MetodoOperacion = MetodoOperacion;
  d.ReferenciaExterna = ReferenciaExterna;
  return d;
}

void TfrmConfirmarPago::PagoCreado(const TCreacionPago& Creacion) {
  IdPago = Creacion.IdPago;
  SinConexion = Creacion.SinConexion;
  IdIntencionDePago = Creacion.IdIntencionDePago;
  MostrarEsperando();
}

// No polling follows a payment that was not created. The window stays open and undecided, leaving
// the cashier to retry or cancel.
void TfrmConfirmarPago::PagoNoCreado(const TCreacionPago& Creacion) {
  IdPago = Creacion.IdPago;
  SinConexion = Creacion.SinConexion;
  MostrarLblEstado(QStringLiteral("Error: ") + Creacion.UltimoError);
  EstadoPago = QStringLiteral("ALREADY");
  MostrarEsperando();
}

// Lack of connection comes first: it shows the offline picture and returns, whatever intention
// there is. Otherwise an intention id means the customer can pay, so the progress bar runs;
// without one the bar is hidden.
void TfrmConfirmarPago::MostrarEsperando() {
  if (SinConexion) {
    lblConexion->setText(QStringLiteral("Sin conexión"));
    pnlConexion->show();
    imgMP1->hide();
    lblEsperandoPago->hide();
    MostrarLblEstado(QStringLiteral("Sin conexión a internet. Por favor reintente."));
    imgWifiGrande->show();
    return;
  }
  if (!IdIntencionDePago.isEmpty()) {
    lblEstado->hide();
    pbGeneral->show();
    pbGeneral->reset();
    CustomerDisplay(1);
    lblEstado->setText(QStringLiteral("Ya puede realizar el pago."));
    PedirCustomerDisplay(QString());
    return;
  }
  pbGeneral->hide();
}

void TfrmConfirmarPago::ActualizarEstado(const TConsultaPago& Consulta) {
  EstadoPago = Consulta.Estado;
  Resultado = Consulta.Resultado;
  // An answer without a state keeps the text already shown, though Resultado has been replaced.
  if (EstadoPago.trimmed().isEmpty()) return;
  const TTextoEstado texto = TextoActualizarEstado(EstadoPago);
  lblEstado->setText(texto.Texto);
  if (texto.VaciarIntencion) IdIntencionDePago.clear();
  // The offline picture has its own message, so the state's text stays hidden while that picture
  // is up.
  lblEstado->setVisible(!imgWifiGrande->isVisible());
}

// Applies the measured quality. The small indicator appears at any level except stable, whereas
// only a total loss swaps the animation and the waiting text for the offline picture. An
// intermittent link therefore shows the indicator and the animation together.
void TfrmConfirmarPago::ActualizarConexion(double Calidad) {
  const TNivelConexion nivel = NivelConexion(Calidad);
  lblConexion->setText(TextoNivelConexion(nivel));
  pnlConexion->setVisible(nivel != TNivelConexion::Estable);
  const bool sinConexion = nivel == TNivelConexion::SinConexion;
  imgMP1->setVisible(!sinConexion);
  lblEsperandoPago->setVisible(!sinConexion);
  lblEstado->hide();
  imgWifiGrande->setVisible(sinConexion);
}

// Settles an approved payment from a fresh query. VerificarPagoFinal compares it with the amount
// asked for when the provider supports that check; acceptance records the amount received and
// closes with mrOk, while a refusal shows its reason and closes with mrCancel.
void TfrmConfirmarPago::VerificarPago(const TConsultaPago& Consulta) {
  Resultado = Consulta.Resultado;
  const TVerificacionPago v = VerificarPagoFinal(Consulta, Importe, m_proveedor->CompruebaImporte());
  if (v.Aceptado) {
    ImporteRecibido = Currency::DesdeDouble(Consulta.ImporteRecibido);
    Decidir(mrOk);
    return;
  }
  MostrarLblEstado(v.Motivo);
  pbGeneral->hide();
  Decidir(mrCancel);
}

void TfrmConfirmarPago::FinalizarNoAprobado(const QString& Estado) {
  const TTextoEstado texto = TextoFinalizarNoAprobado(Estado);
  // Some closing states also void the payment intention, so its id is dropped before the window
  // closes and is not left for the caller to read.
  if (texto.VaciarIntencion) IdIntencionDePago.clear();
  MostrarLblEstado(texto.Texto);
  pbGeneral->hide();
  Decidir(mrCancel);
}

// --- The worker ------------------------------------------------------------------------------

namespace {

// Gives the provider a narrow view of the worker: it can ask whether to stop and set the main
// window's text, without access to the thread or the window.
class TContextoHilo : public IContextoConfirmacion {
public:
  TContextoHilo(const std::function<bool()>& Detenido, const std::function<void(const QString&)>& Estado)
      : m_detenido(Detenido), m_estado(Estado) {}
  bool Detenido() const override { return m_detenido(); }
  void MostrarEstadoPrincipal(const QString& Texto) override { m_estado(Texto); }

private:
  std::function<bool()> m_detenido;
  std::function<void(const QString&)> m_estado;
};

}  // namespace

// Runs on the main thread, which is why the window's fields can be read here. The provider and the
// unit are held as shared references, so they remain valid if the window goes first.
TConfirmarPagoThread::TConfirmarPagoThread(TfrmConfirmarPago& Ventana)
    : m_proveedor(Ventana.ProveedorCompartido()), m_unidad(Ventana.Unidad()), m_ventana(&Ventana) {
  setStackSize(kPilaHiloBytes);
  setObjectName(QStringLiteral("TConfirmar") + m_proveedor->Nombre() + QStringLiteral("Thread"));
  m_datos = Ventana.DatosConfirmacion();
}

// Runs f on the main thread and returns true only if it really ran. False means that the call was
// given up because of the stop flag, or that the window was gone or no longer active.
bool TConfirmarPagoThread::Sincronizar(const char* Nombre, const std::function<void(TfrmConfirmarPago&)>& f) {
  bool corrio = false;
  const bool llamada = EnHiloPrincipalHasta(
      [&] {
        // Looked up inside the call, on the main thread, where the window is also destroyed; it
        // therefore cannot disappear between this test and f.
        TfrmConfirmarPago* v = m_ventana.data();
        if (!v || !v->Activa()) return;
        corrio = true;
        f(*v);
      },
      [this] { return Detenido(); }, m_proveedor->Nombre() + QStringLiteral(" ") + QLatin1String(Nombre));
  return llamada && corrio;
}

void TConfirmarPagoThread::run() {
  // An exception leaving run would end the whole program, so what the provider throws stops here
  // and goes to the log.
  try {
    Procesar();
  } catch (const std::exception& e) {
    EscribirLog(m_proveedor->Nombre() + QStringLiteral(": error en la espera del pago: ") +
                QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLog(m_proveedor->Nombre() + QStringLiteral(": error en la espera del pago"));
  }
}

void TConfirmarPagoThread::Procesar() {
  TContextoHilo contexto([this] { return Detenido(); },
                         [this](const QString& Texto) {
                           (void)Sincronizar("MostrarEstado",
                                             [&](TfrmConfirmarPago& v) { v.MostrarEstadoPrincipal(Texto); });
                         });
  // Preparation may take time or be interrupted, so the flag is read again before a payment is
  // created.
  if (!m_proveedor->Preparar(contexto) || Detenido()) return;
  const TCreacionPago creacion = m_proveedor->CrearPago(m_datos, contexto);
  // The id "-1" marks a payment that was not created; any other id is polled.
  if (creacion.IdPago != QLatin1String("-1")) {
    // If the window did not take the result, there is nobody to inform and polling does not begin.
    if (!Sincronizar("MostrarEsperando", [&](TfrmConfirmarPago& v) { v.PagoCreado(creacion); })) return;
    EsperarAprobacion(creacion.IdPago);
    return;
  }
  (void)Sincronizar("PagoNoCreado", [&](TfrmConfirmarPago& v) { v.PagoNoCreado(creacion); });
}

void TConfirmarPagoThread::EsperarAprobacion(const QString& IdPago) {
  QString estado;
  while (!Detenido() && !EstadoFinalConfirmacion(estado)) {
    try {
      bool activa = false;
      // Asks the main thread before each query, so a window that was closed or replaced stops the
      // polling even if nobody raised the flag.
      if (!Sincronizar("Activa", [&](TfrmConfirmarPago&) { activa = true; }) || !activa) {
        m_unidad->Detener.store(true);
        break;
      }
      // The query runs on this thread, so a slow provider does not freeze the window; only its
      // result is handed over.
      const TConsultaPago consulta = m_proveedor->ConsultarPago(IdPago, m_datos);
      estado = consulta.Estado;
      (void)Sincronizar("ActualizarEstado", [&](TfrmConfirmarPago& v) { v.ActualizarEstado(consulta); });
      const double calidad = m_proveedor->Calidad().CalidadConexion();
      (void)Sincronizar("ActualizarConexion", [&](TfrmConfirmarPago& v) { v.ActualizarConexion(calidad); });
      // A shown state and a pending one alike wait before the next query, so a pending payment
      // is not asked back to back.
      if (!Detenido()) Pausar(kPausaEstadoMs);
    } catch (...) {
      // A failed query leaves estado as it was and does not end the wait by itself: the loop goes
      // on while the window is active.
      bool activa = false;
      (void)Sincronizar("Activa", [&](TfrmConfirmarPago&) { activa = true; });
      if (!activa) m_unidad->Detener.store(true);
    }
  }
  // A stopped wait (the window closed, decided or retried) decides nothing.
  if (Detenido()) return;
  Finalizar(IdPago, estado);
}

// A polled "APPROVED" is not enough to close the sale. The provider is asked once more, and
// VerificarPago decides on that second answer; any other final state goes straight to the refusal
// text.
void TConfirmarPagoThread::Finalizar(const QString& IdPago, const QString& Estado) {
  if (Estado == QLatin1String("APPROVED")) {
    const TConsultaPago verificacion = m_proveedor->ConsultarPago(IdPago, m_datos);
    (void)Sincronizar("VerificarPago", [&](TfrmConfirmarPago& v) { v.VerificarPago(verificacion); });
    return;
  }
  (void)Sincronizar("FinalizarNoAprobado", [&](TfrmConfirmarPago& v) { v.FinalizarNoAprobado(Estado); });
}
