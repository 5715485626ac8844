/*
 * Runs one card sale per window on a terminal through an external program and turns its answer
 * into the window's outcome. The first show starts a worker, which blocks on the program and then
 * hands its answer back to the main thread. There the answer either fills the window's fields and
 * decides the outcome or, if the wait is over, goes to the log and, when approved, to a warning.
 * Window and worker have separate lifetimes: cancelling ends the wait but not the sale. A shared
 * counter tracks workers from construction until their run ends.
 */
#include "payments/ui/ufrmconfirmarbac.h"

#include "data/globales.h"  // EscribirLog
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/ureproductorcuadros.h"
#include "payments/bac/uemvinterop.h"
#include "payments/bac/uvoucherbac.h"
#include "payments/ui/uventanaspagos.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <atomic>

namespace {

// 4 × 1024 × 1024 = 4,194,304 bytes. It has to be set before the thread starts, hence in the
// worker's constructor.
constexpr int kPilaHiloBytes = 4 * 1024 * 1024;

const QString kErrorInicializar = QStringLiteral("Error al inicializar EMVInterop");

// Atomic because it is raised on the thread that builds the worker and lowered on the worker's
// own. With one cancelled sale still running and a second window waiting, it reads 2.
std::atomic<int> g_enCurso{0};

}  // namespace

QString TextoAprobacionTardiaBAC(const QString& Referencia, double Importe) {
  return QStringLiteral("El pago BAC fue aprobado después de cancelar la espera (referencia ") + Referencia +
         QStringLiteral(", $") + FormatearImporte(Importe) + QStringLiteral("). Regístrelo o anúlelo en la terminal.");
}

// --- The window --------------------------------------------------------------------------------

TfrmConfirmarBAC::TfrmConfirmarBAC(QWidget* parent) : TfrmConfirmarPago(std::make_shared<TConfirmacionBAC>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarBAC"));
  setWindowTitle(QStringLiteral("Confirmar BAC"));
  // The terminal shows the customer what to do: no animation, connection or QR here.
  pnlConexion->hide();
  pnlImage->hide();
  lblEsperandoPago->hide();
  lblEstado->setText(QStringLiteral("Esperando la terminal BAC..."));

  chkImprimir = new QCheckBox(QStringLiteral("Imprimir voucher"), this);
  chkImprimir->setObjectName(QStringLiteral("chkImprimir"));
  if (auto* raiz = layout()) raiz->addWidget(chkImprimir);
  const bool imprimir = OfreceImprimir();
  chkImprimir->setChecked(imprimir);
  chkImprimir->setVisible(imprimir);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {});
  // Disabled so that OK cannot be given by hand: in this window mrOk comes from an approved
  // answer.
  actGrabar->setEnabled(false);
  // Cancel, Esc and the footer's Cancelar run this window's cancel, which leaves the program run.
  disconnect(actCancelar, &QAction::triggered, this, &TfrmConfirmarPago::actCancelarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfirmarBAC::actCancelarExecute);
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  Voucher.clear();
}

TfrmConfirmarBAC::~TfrmConfirmarBAC() = default;

bool TfrmConfirmarBAC::OfreceImprimir() {
  // The comparison is exact and case-sensitive: "RASTER" offers the box, "raster" does not.
  return UsarImpresoraPOS &&
         (ProtocoloImpresoraPOS == QLatin1String("ESC/POS") || ProtocoloImpresoraPOS == QLatin1String("RASTER"));
}

void TfrmConfirmarBAC::showEvent(QShowEvent* evento) {
  // Not the shared window's show: its worker polls, this one runs the program once.
  TfrmBase::showEvent(evento);
  // A window can be shown more than once; without this flag a second show would start a second
  // sale on the terminal.
  if (m_iniciada) return;
  m_iniciada = true;
  // Created without a parent, so destroying the window does not destroy a thread that is still
  // running. The worker is both sender and receiver of the connection below, which therefore still
  // frees it after the window is gone.
  auto* hilo = new TConfirmarBACThread(*this);
  connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  HiloBAC = hilo;
  hilo->start();
}

void TfrmConfirmarBAC::actCancelarExecute() {
  // An approval may already have been decided while its voucher prints. Returning here keeps
  // EstadoPago at "APPROVED" instead of overwriting it with "CANCELED".
  if (Decidida()) return;
  // HiloBAC is a QPointer, so it reads null once the finished worker has been freed.
  if (HiloBAC && !HiloBAC->isFinished())
    EscribirLog(QStringLiteral("BAC: espera cancelada; el programa EMV sigue en curso"));
  EstadoPago = QStringLiteral("CANCELED");
  Decidir(mrCancel);
}

// These stay empty unless MostrarRespuesta took an approved answer.
void TfrmConfirmarBAC::CompletarRespuesta(TRespuestaVentanaProveedor& Respuesta) const {
  Respuesta.UltimosDigitos = UltimosDigitos;
  Respuesta.TextoTarjeta = MarcaTarjeta;
}

void TfrmConfirmarBAC::MostrarError() {
  lblEstado->setText(kErrorInicializar);
  lblEstado->show();
  MostrarMensaje(QStringLiteral("Error"), kErrorInicializar, TTipoDialogo::Error, TBotonDialogo::Ok);
  Decidir(mrCancel);
}

void TfrmConfirmarBAC::MostrarFallo(const QString& Mensaje) {
  // No result to show: the window waits for the cashier's cancel.
  lblEstado->setText(QStringLiteral("Error en EMVInterop: ") + Mensaje);
  lblEstado->show();
  pbGeneral->hide();
}

void TfrmConfirmarBAC::MostrarRespuesta(const TRespuestaEMV& Respuesta) {
  lblEstado->setText(QStringLiteral("EMVInterop Respuesta: ") + Respuesta.Crudo);
  lblEstado->show();
  pbGeneral->hide();
  if (!Respuesta.Aprobada) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error, no se encontró la transacción."),
                   TTipoDialogo::Error, TBotonDialogo::Ok);
    Decidir(mrCancel);
    return;
  }
  // Everything the caller reads from the window is filled before Decidir closes it,
  // CompletarRespuesta's two fields included.
  MarcaTarjeta = Respuesta.MarcaTarjeta;
  NumeroReferencia = Respuesta.NumeroReferencia;
  UltimosDigitos = Respuesta.UltimosDigitos;
  Voucher = Respuesta.Comprobante;
  IdPago = NumeroReferencia;
  NombreTarjeta = MarcaTarjeta;
  EstadoPago = QStringLiteral("APPROVED");
  Resultado.Tarjeta = MarcaTarjeta;
  Resultado.UltimosDigitos = UltimosDigitos;
  // Decided before the paper: the printer's wait lets events run, and a cancel among them must
  // not undo an approval.
  Decidir(mrOk);
  // isHidden() tells whether the box itself was hidden, not whether it is on screen, so the test
  // still holds after the window has closed. A box that was not offered counts as a yes.
  if (chkImprimir->isHidden() || chkImprimir->isChecked()) (void)ImprimirVoucherBAC(Voucher);
}

// --- The worker --------------------------------------------------------------------------------

TConfirmarBACThread::TConfirmarBACThread(TfrmConfirmarBAC& Ventana)
    : m_ventana(&Ventana),
      m_importe(Ventana.Importe.ADouble()),
      m_ruta(EjecutableEMVBac),
      m_terminal(TerminalBacPOSID),
      m_fabrica(ProveedoresPago().CrearEMVInterop) {
  setStackSize(kPilaHiloBytes);
  setObjectName(QStringLiteral("TConfirmarBACThread"));
  // Counted here rather than in run(), so EnCurso() already includes a worker that has not been
  // started.
  g_enCurso.fetch_add(1);
}

TConfirmarBACThread::~TConfirmarBACThread() {
  // A worker never started still counted.
  if (m_contado) g_enCurso.fetch_sub(1);
}

int TConfirmarBACThread::EnCurso() { return g_enCurso.load(); }

bool TConfirmarBACThread::Sincronizar(const char* Nombre, const std::function<void(TfrmConfirmarBAC&)>& f) {
  bool corrio = false;
  // Never given up: what the terminal answered must reach the cashier or the log.
  const bool llamada = EnHiloPrincipalHasta(
      [&] {
        // The window is destroyed on the main thread, so the pointer is read inside this call,
        // where it cannot vanish between the test and its use.
        TfrmConfirmarBAC* v = m_ventana.data();
        if (!v || !v->Activa()) return;
        corrio = true;
        f(*v);
      },
      [] { return false; }, QStringLiteral("BAC ") + QLatin1String(Nombre));
  return llamada && corrio;
}

void TConfirmarBACThread::Entregar(const TRespuestaEMV& Respuesta) {
  const double importe = m_importe;
  // One main-thread call both tests the window and delivers the answer, so no cancel can slip in
  // between and leave an approval unreported.
  const bool llamada = EnHiloPrincipalHasta(
      [&] {
        TfrmConfirmarBAC* v = m_ventana.data();
        if (v && v->Activa()) {
          v->MostrarRespuesta(Respuesta);
          return;
        }
        EscribirLog(QStringLiteral("BAC: respuesta después de cancelar la espera: ") + Respuesta.Crudo);
        // A late refusal needs nothing from the cashier, so it is only logged.
        if (Respuesta.Aprobada)
          MostrarMensaje(QStringLiteral("Advertencia"), TextoAprobacionTardiaBAC(Respuesta.NumeroReferencia, importe),
                         TTipoDialogo::Advertencia, TBotonDialogo::Ok);
      },
      [] { return false; }, QStringLiteral("BAC MostrarRespuesta"));
  // The call never ran on the main thread, so no message can be shown and the log is the only
  // record of the answer.
  if (!llamada) EscribirLog(QStringLiteral("BAC: respuesta sin ventana al cerrar el programa: ") + Respuesta.Crudo);
}

void TConfirmarBACThread::run() {
  // Lowers the count on every way out of run(). It clears m_contado first so the destructor does
  // not subtract again: one worker goes 1 to 0, not to -1. Being declared before emv, it is
  // destroyed after it, so the count still covers the bridge's own clean-up.
  struct TFin {
    TConfirmarBACThread* h;
    ~TFin() {
      h->m_contado = false;
      g_enCurso.fetch_sub(1);
    }
  } fin{this};
  std::unique_ptr<TEMVInterop> emv;
  try {
    // A missing factory and a factory that returns null end alike: nothing was sent to the
    // terminal, so MostrarError can cancel the window outright.
    if (!m_fabrica) throw Excepcion(QStringLiteral("Executable not found: ") + m_ruta);
    emv = m_fabrica(m_ruta);
    if (!emv) throw Excepcion(QStringLiteral("Executable not found: ") + m_ruta);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("BAC: ") + kErrorInicializar + QStringLiteral(": ") + MensajeDe(e));
    (void)Sincronizar("MostrarError", [](TfrmConfirmarBAC& v) { v.MostrarError(); });
    return;
  }
  const QString importe = TextoImporteEMV(m_importe);
  const QString factura = FacturaEMV(Ahora());
  TRespuestaEMV respuesta;
  try {
    EscribirLog(QStringLiteral("BAC: venta de ") + importe + QStringLiteral(" en la terminal ") + m_terminal +
                QStringLiteral(", factura ") + factura);
    // Blocks this thread until the program ends. A failure here, unlike one above, comes after the
    // sale was requested, so MostrarFallo leaves the outcome undecided and the cashier closes the
    // window.
    respuesta = emv->EjecutarTransaccion(QStringLiteral("SALE"), m_terminal, importe, factura);
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLog(QStringLiteral("BAC: ") + mensaje);
    (void)Sincronizar("MostrarFallo", [&](TfrmConfirmarBAC& v) { v.MostrarFallo(mensaje); });
    return;
  }
  EscribirLog(QStringLiteral("BAC: respuesta EMVInterop: ") + respuesta.Crudo);
  Entregar(respuesta);
}

// --- Registration ------------------------------------------------------------------------------

void InstalarVentanaBAC() {
  // A window starts its sale only once, so each call builds a new one.
  RegistrarVentanaPago(TVentanaProveedor::BAC, [](QWidget* Padre) { return new TfrmConfirmarBAC(Padre); });
}
