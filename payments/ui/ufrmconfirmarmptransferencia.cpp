/*
 * Settles a sale with a Mercado Pago transfer that the cashier recognises among recent ones. A
 * worker takes the stored token, passes the account's name to the window and then searches in a
 * loop; an answer other than "-1" goes to MostrarOpciones, which builds one panel per candidate. A
 * panel's button, a hand-typed code or a cancel decides the window. Each of these routes checks
 * Decidida() first, fills in its result fields before calling Decidir, and raises the shared
 * Detener flag that ends the worker.
 */
#include "payments/ui/ufrmconfirmarmptransferencia.h"

#include "data/currency.h"
#include "data/globales.h"  // EscribirLog
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uinputquery.h"
#include "kit/ureproductorcuadros.h"
#include "payments/core/uregistro.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Serves both as the pause after the token and name steps and as the gap between searches, so
// changing it also changes how often Mercado Pago is asked.
constexpr int kPausaPasoMs = 250;
constexpr int kIntervaloConfirmarManualMs = 20000;
constexpr int kMargenPanel = 10;
constexpr int kAltoPanel = 130;

// The search answer that RecibirPago takes as nothing found; any other text goes to
// MostrarOpciones to be parsed.
const QString kSinCandidatos = QStringLiteral("-1");

// Passes on what the timed step returns, so Procesar can test ObtenerToken's result inside the
// wrapper.
template <typename F>
auto ConTiempo(const QString& Paso, F&& f) {
  return PasoConTiempo(QStringLiteral("MP Transferencia ") + Paso, std::forward<F>(f));
}

// A member reached through a dotted path; nullptr when a step is missing or null.
const TJsonValor* Ruta(const TJsonValor& Raiz, const char* RutaMiembro) {
  const TJsonValor* v = &Raiz;
  // "payer.identification.type" takes three steps. The null test runs on every step, so
  // JsonMiembro is not called on a null found along the way.
  for (const QByteArray& paso : QByteArray(RutaMiembro).split('.')) {
    v = JsonMiembro(*v, paso.constData());
    if (!v || v->IsNull()) return nullptr;
  }
  return v;
}

// Missing and null members both give an empty string, so callers have one case to test.
QString TextoDe(const TJsonValor& Raiz, const char* RutaMiembro) {
  const TJsonValor* v = Ruta(Raiz, RutaMiembro);
  return v ? JsonValorComoTexto(*v) : QString();
}

double NumeroDe(const TJsonValor& v) {
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) return QString::fromUtf8(v.GetString(), int(v.GetStringLength())).toDouble();
  return 0;
}

// Who sent a transfer: the payer's e-mail and document, as much of them as the answer holds.
QString ReferenciaDelPagador(const TJsonValor& Pago) {
  const QString correo = TextoDe(Pago, "payer.email").trimmed();
  // The trim removes the joining space when one half is missing: a number alone comes out without
  // the leading blank, and with both missing the result is empty, which the tests below rely on.
  const QString documento =
      (TextoDe(Pago, "payer.identification.type") + QLatin1Char(' ') + TextoDe(Pago, "payer.identification.number"))
          .trimmed();
  if (correo.isEmpty()) return documento;
  if (documento.isEmpty()) return correo;
  return correo + QLatin1Char(' ') + documento;
}

}  // namespace

// --- The provider's side -----------------------------------------------------------------------

bool TConfirmacionMercadoPagoTransferencia::CancelarPago(const QString&) { return true; }

QString TConfirmacionMercadoPagoTransferencia::TituloEspera() const { return QStringLiteral("Transferencia MP"); }

QString TConfirmacionMercadoPagoTransferencia::TextoInicializando() const {
  return QStringLiteral("Esperando la Transferencia");
}

// --- One candidate -----------------------------------------------------------------------------

TConfirmarMPPanel::TConfirmarMPPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("TConfirmarMPPanel"));
  setFrameShape(QFrame::StyledPanel);
  // With a fixed height per panel, a long list scrolls inside sbOpciones instead of squeezing its
  // buttons.
  setFixedHeight(kAltoPanel);
  auto* caja = new QVBoxLayout(this);
  caja->setContentsMargins(kMargenPanel, kMargenPanel, kMargenPanel, kMargenPanel);
  caja->setSpacing(kMargenPanel);
  lblReferencia = new QLabel(this);
  lblReferencia->setObjectName(QStringLiteral("lblReferencia"));
  lblReferencia->setWordWrap(true);
  btnConfirmar = new QPushButton(QStringLiteral("CONFIRMAR"), this);
  btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
  // A push button does not grow vertically by default; this policy lets it fill the height that
  // the two labels leave.
  btnConfirmar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  lblMonto = new QLabel(this);
  lblMonto->setObjectName(QStringLiteral("lblMonto"));
  caja->addWidget(lblReferencia);
  caja->addWidget(btnConfirmar, 1);
  caja->addWidget(lblMonto);
  // The callback is tested at click time because it is assigned after construction; a panel
  // without one ignores the click.
  connect(btnConfirmar, &QPushButton::clicked, this, [this] {
    if (OnConfirmar) OnConfirmar(*this);
  });
}

void TConfirmarMPPanel::SetReferencia(const QString& Valor) {
  if (Valor == m_referencia) return;
  m_referencia = Valor;
  lblReferencia->setText(Valor);
}

// m_monto starts at 0, so without m_montoPuesto a first SetMonto(0) would look like no change and
// leave the label blank.
void TConfirmarMPPanel::SetMonto(double Valor) {
  if (m_montoPuesto && Valor == m_monto) return;
  m_montoPuesto = true;
  m_monto = Valor;
  lblMonto->setText(FormatearImporte(Valor));
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarMPTransferencia::TfrmConfirmarMPTransferencia(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionMercadoPagoTransferencia>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarMPTransferencia"));
  resize(416, 531);
  // The candidates take the animation's place.
  imgMP1->Detener();
  imgMP1->CargarCuadros({});
  imgMP1->hide();

  sbOpciones = new QScrollArea(pnlImage);
  sbOpciones->setObjectName(QStringLiteral("sbOpciones"));
  // Lets the content follow the scroll area's width, so the word-wrapped references fit without a
  // horizontal scroll.
  sbOpciones->setWidgetResizable(true);
  sbOpciones->setFrameShape(QFrame::NoFrame);
  m_contenidoOpciones = new QWidget(sbOpciones);
  m_contenidoOpciones->setObjectName(QStringLiteral("sbOpcionesContenido"));
  m_listaOpciones = new QVBoxLayout(m_contenidoOpciones);
  m_listaOpciones->setContentsMargins(0, 0, 0, 0);
  m_listaOpciones->addStretch(1);  // stacked from the top
  sbOpciones->setWidget(m_contenidoOpciones);
  pnlImage->layout()->addWidget(sbOpciones);

  // Shows the account page's address until showEvent clears it or ObtenerEmpresaFinish puts the
  // account's name in its place.
  lblEmpresa = new QLabel(UrlConfiguracionEmpresa.trimmed(), this);
  lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
  lblEmpresa->setAlignment(Qt::AlignCenter);
  lblEmpresa->setWordWrap(true);
  lblEmpresa->setCursor(Qt::PointingHandCursor);
  // The link leads nowhere without the account page's address.
  lblEmpresa->setVisible(!UrlConfiguracionEmpresa.trimmed().isEmpty());
  // Inserting at pbGeneral's index puts the label just above the progress bar.
  if (auto* raiz = qobject_cast<QVBoxLayout*>(layout())) raiz->insertWidget(raiz->indexOf(pbGeneral), lblEmpresa);
  // A QLabel has no click signal, so the click is picked up in eventFilter.
  lblEmpresa->installEventFilter(this);

  // No retry here: F10 is "Ok", which has no command of its own.
  actReintentar->setEnabled(false);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {Qt::Key_F10});
  // The footer may have no Guardar button, hence this test and the one in the timer's handler. The
  // button starts hidden and only TimerConfirmarManualTimer shows it.
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("Confirmar"));
    Footer->Guardar->hide();
    connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmConfirmarMPTransferencia::ConfirmarManual);
  }
  pnlConexion->hide();

  TimerConfirmarManual = new QTimer(this);
  TimerConfirmarManual->setObjectName(QStringLiteral("TimerConfirmarManual"));
  TimerConfirmarManual->setInterval(kIntervaloConfirmarManualMs);
  connect(TimerConfirmarManual, &QTimer::timeout, this, &TfrmConfirmarMPTransferencia::TimerConfirmarManualTimer);
  // The 20 seconds count from construction, not from the first show or from the first search.
  TimerConfirmarManual->start();
}

TfrmConfirmarMPTransferencia::~TfrmConfirmarMPTransferencia() = default;

QList<TConfirmarMPPanel*> TfrmConfirmarMPTransferencia::Opciones() const {
  QList<TConfirmarMPPanel*> lista;
  // Reads the layout itself, so there is no second list to keep in step when panels are deleted.
  // The trailing stretch has no widget, so the cast gives null and it is skipped.
  for (int i = 0; i < m_listaOpciones->count(); ++i)
    if (auto* p = qobject_cast<TConfirmarMPPanel*>(m_listaOpciones->itemAt(i)->widget())) lista << p;
  return lista;
}

void TfrmConfirmarMPTransferencia::showEvent(QShowEvent* evento) {
  // Only the first show may clear the label: a later one would wipe the account name that
  // ObtenerEmpresaFinish has put there.
  if (m_primeraVez) {
    m_primeraVez = false;
    if (Proveedor().Configurado()) {
      lblEmpresa->setCursor(Qt::ArrowCursor);
      lblEmpresa->clear();
    }
  }
  // The shared window shows "Esperando la Transferencia" and starts the worker after its pause
  // when the provider is configured.
  TfrmConfirmarPago::showEvent(evento);
}

// The worker copies Importe in its constructor, so the amount must be set on the window before
// this runs.
TConfirmarPagoThread* TfrmConfirmarMPTransferencia::CrearHilo() { return new TConfirmarMPTransferenciaThread(*this); }

// The click is acted on but not consumed: the event still goes to the base filter, whose answer is
// returned.
bool TfrmConfirmarMPTransferencia::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonRelease && Objeto == lblEmpresa) lblEmpresaClick();
  return TfrmConfirmarPago::eventFilter(Objeto, Evento);
}

void TfrmConfirmarMPTransferencia::lblEmpresaClick() { AbrirConfiguracionEmpresa(); }

// Cancel and Esc both end here; the first test makes a second call do nothing, so a decided
// payment cannot turn into a cancelled one.
void TfrmConfirmarMPTransferencia::actCancelarExecute() {
  if (Decidida()) return;
  Unidad()->Detener.store(true);
  CustomerDisplay(7);
  PedirCustomerDisplay(QStringLiteral("MP Cancelar"));
  // Set before Decidir, so the state is already in place when the window counts as decided.
  EstadoPago = QStringLiteral("CANCELED");
  Decidir(mrCancel);
}

// Qt sends Esc to reject(); routing it through the cancel command keeps the worker's stop and the
// customer display in step.
void TfrmConfirmarMPTransferencia::reject() { actCancelarExecute(); }

void TfrmConfirmarMPTransferencia::closeEvent(QCloseEvent* evento) {
  // A window that closes after an OK must keep its result, so only an undecided one is marked as
  // cancelled.
  if (!Decidida()) {
    CustomerDisplay(7);
    EstadoPago = QStringLiteral("CANCELED");
    Decidir(mrCancel);
  }
  // Outside the test so that any close stops the worker; storing true again after another route
  // has done so changes nothing.
  Unidad()->Detener.store(true);
  evento->accept();
}

void TfrmConfirmarMPTransferencia::TimerConfirmarManualTimer() {
  // The timer repeats by default; stopping it here makes it fire once. The setting is read at this
  // moment, so turning it on later does not bring the button up in this window.
  TimerConfirmarManual->stop();
  if (PermitirPagoManualMP && Footer->Guardar && !Decidida()) Footer->Guardar->show();
}

void TfrmConfirmarMPTransferencia::ConfirmarManual() {
  // Only the setting opens this way, whatever reaches the button.
  if (Decidida() || !PermitirPagoManualMP) return;
  PedirCustomerDisplay(QStringLiteral("MP Confirmar"));
  // The worker keeps searching while the cashier types: a cancelled input returns to the wait,
  // because nobody took a payment.
  QString codigo;
  if (!IngresarTexto(QStringLiteral("Mercado Pago"), QStringLiteral("Ingrese el código de operación:"), codigo)) return;
  // A transfer confirmed meanwhile stands.
  if (Decidida()) return;
  Unidad()->Detener.store(true);
  // Trimmed before the test, so a code of blanks counts as empty: " 123 " gives "123" and "  "
  // gives "MANUAL".
  codigo = codigo.trimmed();
  IdPago = codigo.isEmpty() ? QStringLiteral("MANUAL") : codigo;
  IdTransaccion = IdPago;
  EscribirLog(QStringLiteral("MP Transferencia: pago confirmado a mano, código ") + IdPago);
  Decidir(mrOk);
}

// Records the transfer's own amount, not the sale's, because a candidate only has to be close to
// the amount due: for a sale of 1000, confirming a transfer of 1050 records 1050.
void TfrmConfirmarMPTransferencia::ConfirmarOpcion(TConfirmarMPPanel& Panel) {
  if (Decidida()) return;
  Unidad()->Detener.store(true);
  IdPago = Panel.IdOperacion;
  IdTransaccion = Panel.IdOperacion;
  ImporteRecibido = Currency::DesdeDouble(Panel.Monto());
  Resultado.MontoAcreditado = Panel.Monto();
  EscribirLog(QStringLiteral("MP Transferencia: confirmada la transferencia ") + IdPago);
  Decidir(mrOk);
}

// The worker ends after this call, but the window stays open and undecided, so the cashier can
// still cancel or, once the button appears, confirm by hand.
void TfrmConfirmarMPTransferencia::ObtenerTokenFinish() {
  lblEstado->setText(
      QStringLiteral("No se puede obtener la autorización de Mercado Pago. Verifique si tiene Internet o sus "
                     "credenciales de acceso."));
  lblEstado->show();
  pbGeneral->hide();
}

void TfrmConfirmarMPTransferencia::ObtenerEmpresaFinish(const QString& Nombre) {
  NombreEmpresa = Nombre;
  setWindowTitle(QStringLiteral("Esperando pago para ") + Nombre);
  lblEmpresa->setText(Nombre);
  // The constructor hides the label when no account page is set, so it is shown again here once
  // there is a name to display.
  lblEmpresa->setVisible(!Nombre.isEmpty());
}

// Runs on the main thread while the worker waits for the count. Returning 0 sends the worker back
// to searching, so an unreadable answer or one without a results array costs one round and leaves
// the panels as they are.
int TfrmConfirmarMPTransferencia::MostrarOpciones(const QString& Respuesta) {
  TJsonDocumento doc;
  if (!JsonParsear(Respuesta.toUtf8(), doc)) return 0;
  const TJsonValor* resultados = Ruta(doc, "results");
  if (!resultados || !resultados->IsArray()) return 0;
  // Opciones() returns a separate list, so deleting panels does not disturb the loop; Qt takes
  // each deleted panel out of the layout.
  for (TConfirmarMPPanel* viejo : Opciones()) delete viejo;
  const double importe = Importe.ADouble();
  int listadas = 0;
  for (const TJsonValor& pago : resultados->GetArray()) {
    if (!pago.IsObject()) continue;
    const TJsonValor* monto = Ruta(pago, "transaction_amount");
    // Without an amount there is nothing to compare with the sale, so the entry is passed over.
    if (!monto) continue;
    const double valor = NumeroDe(*monto);
    const QString referencia = TextoDe(pago, "external_reference");
    // The same two tests as the search: close to the amount due, and used by no saved sale.
    if (!tMercadoPago::EsTransferenciaCandidata(valor, referencia, importe)) continue;
    auto* panel = new TConfirmarMPPanel(m_contenidoOpciones);
    panel->SetMonto(valor);
    panel->IdOperacion = referencia;
    panel->SetReferencia(ReferenciaDelPagador(pago));
    panel->OnConfirmar = [this](TConfirmarMPPanel& p) { ConfirmarOpcion(p); };
    // The last layout item is the stretch, so count() - 1 inserts just before it: the first panel
    // goes to index 0, the second to 1, which keeps the answer's order.
    m_listaOpciones->insertWidget(m_listaOpciones->count() - 1, panel);
    panel->show();
    ++listadas;
  }
  // With nothing listed, the label and the progress bar stay as they were, because the search goes
  // on.
  if (listadas == 0) return 0;
  // The activity stops: the cashier chooses now.
  pbGeneral->setRange(0, 1);
  pbGeneral->setValue(0);
  pbGeneral->setEnabled(false);
  lblEstado->setText(
      QStringLiteral("Por favor confirme uno de los siguientes pagos. Verifique que coincidan los totales."));
  lblEstado->show();
  return listadas;
}

// --- The worker --------------------------------------------------------------------------------

TConfirmarMPTransferenciaThread::TConfirmarMPTransferenciaThread(TfrmConfirmarMPTransferencia& Ventana)
    : TConfirmarPagoThread(Ventana), m_importe(Ventana.Importe.ADouble()) {}

// Callers pass lambdas that capture locals by reference, so this relies on Sincronizar having
// finished with f when it returns.
bool TConfirmarMPTransferenciaThread::SincronizarMP(const char* Nombre,
                                                    const std::function<void(TfrmConfirmarMPTransferencia&)>& f) {
  // Only the transfer window starts this worker.
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarMPTransferencia&>(v)); });
}

// The steps run in order on the worker's thread, with a client that lives only for this run. The
// stop flag is tested between them because the cashier may cancel during a request or a pause. The
// account name is for display only, so ObtenerEmpresa has no result that could end the wait.
void TConfirmarMPTransferenciaThread::Procesar() {
  tMercadoPago cliente;
  if (!ConTiempo(QStringLiteral("ObtenerTokenExecute"), [&] { return ObtenerToken(cliente); }) || Detenido()) return;
  ConTiempo(QStringLiteral("ObtenerEmpresaExecute"), [&] { ObtenerEmpresa(); });
  if (Detenido()) return;
  ConTiempo(QStringLiteral("RecibirPagoExecute"), [&] { RecibirPago(cliente); });
}

bool TConfirmarMPTransferenciaThread::ObtenerToken(tMercadoPago& Cliente) {
  // The token thread keeps the stored token fresh; the wait only takes it.
  const TCredencialesMercadoPago c = CargarCredencialesMercadoPago(Cliente);
  // Both the user id and the token are required, and blanks count as missing; a false result ends
  // Procesar before any search.
  if (c.User_id.trimmed().isEmpty() || c.Access_token.trimmed().isEmpty()) {
    ConTiempo(QStringLiteral("ObtenerTokenFinish"), [&] {
      (void)SincronizarMP("ObtenerTokenFinish", [](TfrmConfirmarMPTransferencia& v) { v.ObtenerTokenFinish(); });
    });
    return false;
  }
  Pausar(kPausaPasoMs);
  return true;
}

void TConfirmarMPTransferenciaThread::ObtenerEmpresa() {
  // Obtained on the worker's thread; only the finished text crosses to the window.
  const QString nombre = NombreEmpresaMercadoPago();
  ConTiempo(QStringLiteral("ObtenerEmpresaFinish"), [&] {
    (void)SincronizarMP("ObtenerEmpresaFinish", [&](TfrmConfirmarMPTransferencia& v) { v.ObtenerEmpresaFinish(nombre); });
  });
  Pausar(kPausaPasoMs);
}

void TConfirmarMPTransferenciaThread::RecibirPago(tMercadoPago& Cliente) {
  while (!Detenido() && !isInterruptionRequested()) {
    // A failed search is a search without candidates: the next one follows.
    const QString respuesta = Cliente.BuscarTransferenciaReciente(m_importe);
    // A cancel may arrive while the search is under way; its answer is then dropped.
    if (Detenido()) return;
    if (respuesta != kSinCandidatos) {
      // Written on the main thread through the reference and read here once the synchronised call
      // has returned.
      int listadas = 0;
      const bool corrio = SincronizarMP(
          "MostrarOpciones", [&](TfrmConfirmarMPTransferencia& v) { listadas = v.MostrarOpciones(respuesta); });
      // A window gone or decided ends the wait; a list built ends the search. A candidate that a
      // sale used between the search and the list leaves nothing to show: the search goes on.
      if (!corrio || listadas > 0) return;
    }
    // The pause starts after the answer has been handled, so searches do not overlap and each
    // round lasts the search's own time plus 250 ms.
    Pausar(kPausaPasoMs);
  }
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaMPTransferencia() {
  RegistrarVentanaPago(TVentanaProveedor::MPTransferencia,
                       [](QWidget* Padre) { return new TfrmConfirmarMPTransferencia(Padre); });
}
