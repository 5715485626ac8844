/*
 * Asks for confirmation, runs the checks on a worker thread and shows their results in a dialog.
 * The worker gets its own copy of the steps, hands them to EjecutarChequeosDiagnostico and returns
 * to the main thread through blocking calls for the two documents, for each result and for the
 * final Terminado. Closing the dialog only raises a stop flag; the worker notices it between
 * steps, ends by itself and is then deleted.
 */
#include "app/udiagnostico.h"

#include "app/umain.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "settings/ui/udialogos_mantenimiento.h"
#include "sync/uhilos_red.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <exception>

namespace {

// Counts thread objects, not running threads: raised in the constructor and lowered in the
// destructor, so a finished thread still counts until its deferred deletion has run.
std::atomic<int> HilosEnCurso{0};

// Indexed by check number, so the order must follow the cd... constants.
const char* const kNombresResultados[kCantidadChequeosDiagnostico] = {"lblInternet", "lblMostrova", "lblAfip",
                                                                       "lblFactura", "lblNotaDeCredito"};

// The main window's half of the two documents, on the main thread while the thread waits; false
// (logged) without a main window.
bool ComprobanteEnLaVentanaPrincipal(bool NotaDeCredito) {
  TfrmMain* v = VentanaPrincipalActual();
  if (!v) {
    EscribirLog(QStringLiteral("Diagnóstico: no hay ventana principal para emitir el comprobante de prueba"));
    return false;
  }
  return v->EmitirComprobanteDePrueba(NotaDeCredito);
}

}  // namespace

// --- TDiagnosticoThread ---------------------------------------------------------------------------

TDiagnosticoThread::TDiagnosticoThread(TfrmDiagnostico* Ventana, TPasosDiagnostico Pasos)
    : m_ventana(Ventana), m_pasos(std::move(Pasos)) {
  // The stack size only takes effect when set before start().
  setStackSize(kPilaHilosRed);
  ++HilosEnCurso;
  // The object belongs to the thread that created it, so the deletion runs in that thread's event
  // loop after run() has returned. A thread that is never started never emits finished and is not
  // freed this way.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TDiagnosticoThread::~TDiagnosticoThread() { --HilosEnCurso; }

int TDiagnosticoThread::EnCurso() { return HilosEnCurso; }

// Copies the flags one at a time, so during a run it may mix finished checks with pending ones.
// False means failed or not run.
TResultadosDiagnostico TDiagnosticoThread::Resultados() const {
  TResultadosDiagnostico r{};
  for (size_t i = 0; i < r.size(); ++i) r[i] = m_resultados[i];
  return r;
}

// Must be called from the worker: a blocking queued call made on the main thread would wait for
// itself. The wait is also what makes it valid to capture f, and the callers' locals, by
// reference. Without an application object, f is not run.
void TDiagnosticoThread::EnLaVentana(const std::function<void(TfrmDiagnostico&)>& f) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The guarded pointer is read on the main thread, where the window is freed: a window gone
  // before the call ran is never touched.
  (void)QMetaObject::invokeMethod(
      app,
      [this, &f] {
        if (m_ventana) f(*m_ventana);
      },
      Qt::BlockingQueuedConnection);
}

void TDiagnosticoThread::run() {
  TPasosDiagnostico pasos = m_pasos;
  // The two documents run on the main thread, and only while the window that asked is there.
  for (int i : {int(cdFactura), int(cdNotaDeCredito)}) {
    // Copied before the slot is overwritten, so the wrapper calls the original step and not
    // itself. An empty step stays empty and later counts as failed.
    std::function<bool()> paso = pasos.Pasos[size_t(i)];
    if (!paso) continue;
    pasos.Pasos[size_t(i)] = [this, paso] {
      // Stays false when the window is gone or a stop was asked, so a skipped invoice counts as
      // failed and the credit note is not attempted.
      bool ok = false;
      std::exception_ptr fallo;
      EnLaVentana([&](TfrmDiagnostico&) {
        // Checked again here because the stop may arrive after the worker's own check, while this
        // call was still queued.
        if (m_detener) return;
        // Nothing may leave a call of the main thread's event loop: the failure is raised here.
        try {
          ok = paso();
        } catch (...) {
          fallo = std::current_exception();
        }
      });
      // Raised again on the worker, where EjecutarChequeosDiagnostico catches it, logs it and
      // counts the check as failed.
      if (fallo) std::rethrow_exception(fallo);
      return ok;
    };
  }
  (void)EjecutarChequeosDiagnostico(
      pasos, [this] { return !m_detener.load(); },
      [this](int Chequeo, bool Ok) {
        // Stored before the stop test, so Resultados() includes a check that ended after the
        // window stopped listening.
        m_resultados[size_t(Chequeo)] = Ok;
        if (m_detener) return;
        EnLaVentana([&](TfrmDiagnostico& v) { v.MostrarResultado(Chequeo, Ok); });
      });
  // Sent after a stop too, so a window that still exists gets its button back.
  EnLaVentana([](TfrmDiagnostico& v) { v.Terminado(); });
}

// --- TfrmDiagnostico ------------------------------------------------------------------------------

TPasosDiagnostico TfrmDiagnostico::PasosPredeterminados() {
  // The first three steps run directly on the worker; run() wraps the last two to move them to the
  // main thread.
  TPasosDiagnostico p;
  p.Pasos[cdInternet] = &ProbarConexionInternet;
  p.Pasos[cdMostrova] = &ProbarConexionMostrova;
  p.Pasos[cdAfip] = &ProbarConexionAfip;
  p.Pasos[cdFactura] = [] { return ComprobanteEnLaVentanaPrincipal(false); };
  p.Pasos[cdNotaDeCredito] = [] { return ComprobanteEnLaVentanaPrincipal(true); };
  return p;
}

TfrmDiagnostico::TfrmDiagnostico(QWidget* Padre) : TfrmBase(Padre), Pasos(PasosPredeterminados()) {
  setObjectName(QStringLiteral("frmDiagnostico"));
  const QString titulo = QString::fromUtf8("Diagnóstico");
  setWindowTitle(titulo);
  auto* v = new QVBoxLayout(this);
  lblTitulo = TituloMantenimiento(this, titulo);
  v->addWidget(lblTitulo);

  auto* filas = new QGridLayout;
  filas->setHorizontalSpacing(24);
  for (int i = 0; i < kCantidadChequeosDiagnostico; ++i) {
    lblTitulos[size_t(i)] = new QLabel(TituloChequeoDiagnostico(i), this);
    lblResultados[size_t(i)] = new QLabel(TextoSinTestear(), this);
    lblResultados[size_t(i)]->setObjectName(QString::fromLatin1(kNombresResultados[i]));
    QFont negrita = lblResultados[size_t(i)]->font();
    negrita.setBold(true);
    lblResultados[size_t(i)]->setFont(negrita);
    filas->addWidget(lblTitulos[size_t(i)], i, 0);
    filas->addWidget(lblResultados[size_t(i)], i, 1);
  }
  v->addLayout(filas);
  v->addStretch(1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Probar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  btnProbar = BotonDeAccion(this, "btnProbar", QStringLiteral("Probar"), actGrabar);
  btnProbar->setDefault(true);
  btnCancelar = BotonDeAccion(this, "btnCancelar", QStringLiteral("Cancelar"), actCancelar);
  btnCancelar->setAutoDefault(false);
  botones->addWidget(btnProbar);
  botones->addWidget(btnCancelar);
  v->addLayout(botones);
  resize(420, 260);

  connect(actGrabar, &QAction::triggered, this, &TfrmDiagnostico::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmDiagnostico::actCancelarExecute);
}

TfrmDiagnostico::~TfrmDiagnostico() { DetenerHilo(); }

void TfrmDiagnostico::actGrabarExecute() {
  // Covers a direct call to the slot as well as the disabled action: one run at a time per window.
  if (m_hilo || !actGrabar->isEnabled()) return;
  const QString pregunta =
      QString::fromUtf8("La prueba emite un comprobante real de $ 1,00 y su nota de crédito. ¿Desea continuar?");
  if (MensajeModal(QString::fromUtf8("Diagnóstico"), pregunta, TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) !=
      TBoton::Si)
    return;
  for (QLabel* l : lblResultados) l->setText(TextoSinTestear());
  actGrabar->setEnabled(false);
  auto* hilo = new TDiagnosticoThread(this, Pasos);
  m_hilo = hilo;
  hilo->start();
}

// done() does not pass through reject(), so the stop is requested here too. Asking twice is
// harmless, as it only sets a flag.
void TfrmDiagnostico::actCancelarExecute() {
  DetenerHilo();
  done(mrCancel);
}

void TfrmDiagnostico::reject() {
  // Escape and the title bar's close reach here too.
  DetenerHilo();
  TfrmBase::reject();
}

// Does not wait for the thread: the worker may be blocked on a call to the main thread, and
// waiting here would deadlock both.
void TfrmDiagnostico::DetenerHilo() {
  if (m_hilo) m_hilo->Detener();
}

void TfrmDiagnostico::MostrarResultado(int Chequeo, bool Ok) {
  if (Chequeo < 0 || Chequeo >= kCantidadChequeosDiagnostico) return;
  lblResultados[size_t(Chequeo)]->setText(TextoResultadoDiagnostico(Ok));
}

void TfrmDiagnostico::Terminado() {
  // Cleared here because the thread object outlives this call until its deferred deletion;
  // otherwise a quick new press of the button would be ignored by the m_hilo test.
  m_hilo = nullptr;
  actGrabar->setEnabled(true);
}

void TfrmDiagnostico::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  CentrarSobre(this, parentWidget());
}
