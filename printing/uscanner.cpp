#include "printing/uscanner.h"

#include "data/globales.h"
#include "platform/upuertoserie.h"
#include "settings/variables_configuracion.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <atomic>

namespace {

// More empty reads in a row than this and the port is closed and opened again: some USB
// adapters stop delivering without reporting anything.
constexpr int kLecturasVaciasMaximas = 20;
// What one chunk of a read takes at most.
constexpr int kBytesPorRecepcion = 256;

// The setting is written by the main thread (the settings window) and read by the worker between
// its steps; a torn read is impossible for a bool, but the access is made atomic all the same.
bool ScannerHabilitado() { return std::atomic_ref<bool>(UsarScannerSerial).load(std::memory_order_relaxed); }

struct TUnidadScanner {
  QPointer<TScannerThread> Registrado;
  QList<QPointer<TScannerThread>> Deteniendo;  // asked to stop, maybe still running
  TTiemposScanner Tiempos;
};

TUnidadScanner& Unidad() {
  static TUnidadScanner u;
  return u;
}

// Forgets the threads that are gone already (freed by themselves).
void PurgarDeteniendo() {
  Unidad().Deteniendo.removeIf([](const QPointer<TScannerThread>& t) { return t.isNull(); });
}

// What arrives in one chunk: the first byte within Primero ms, then whatever is already waiting,
// up to Maximo bytes.
QByteArray Recibir(TPuertoSerie& Puerto, int Maximo, int Primero) {
  QByteArray r;
  char c = 0;
  if (!Puerto.LeerByte(c, Primero)) return r;
  r.append(c);
  while (r.size() < Maximo && Puerto.LeerByte(c, 0)) r.append(c);
  return r;
}

}  // namespace

QString TextoConCodigo(const QString& Texto, const QString& Codigo) {
  const qsizetype asterisco = Texto.indexOf(QLatin1Char('*'));
  if (asterisco >= 1 && asterisco == Texto.size() - 1) return Texto + Codigo;
  return Codigo;
}

TTiemposScanner TTiemposScanner::Cortos() {
  TTiemposScanner t;
  t.EsperaDatosMs = 5;
  t.RecepcionMs = 5;
  t.PausaCodigoMs = 40;
  t.LimiteOciosoMs = 20;
  t.SuenoOciosoMs = 5;
  t.EntrePasadasMs = 2;
  t.ReciclarMs = 2;
  t.TrasAbrirMs = 2;
  return t;
}

void EstablecerTiemposScanner(const TTiemposScanner& Tiempos) { Unidad().Tiempos = Tiempos; }
TTiemposScanner TiemposScanner() { return Unidad().Tiempos; }

// --- The thread ---

TScannerThread::TScannerThread(std::unique_ptr<TDestinoScanner> Destino, const TTiemposScanner& Tiempos)
    : m_destino(std::move(Destino)),
      m_puerto(CrearPuertoSerie()),
      m_tiempos(Tiempos),
      m_dispositivo(DispositivoDePuerto(PuertoScannerSerial.trimmed())) {
  setObjectName(QStringLiteral("TScannerThread"));
}

TScannerThread::~TScannerThread() {
  // Freed once its loop ended; a thread still running here is asked and joined so that its port
  // is not destroyed under it.
  if (isRunning()) {
    PedirDetencion();
    wait();
  }
}

void TScannerThread::run() {
  struct TCierre {
    TScannerThread& t;
    ~TCierre() { t.CerrarPuerto(); }
  } cierre{*this};
  CambiarEstado(kScannerInactivo);
  int vacias = 0;
  while (!Detenido()) {
    try {
      if (!ScannerHabilitado()) {
        // Switched off: the device is left free for whatever else wants it; the next read
        // opens it again and reports the scanner active.
        CerrarPuerto();
        CambiarEstado(kScannerInactivo);
      } else {
        const QString codigo = LeerCodigo();
        if (!codigo.isEmpty()) {
          m_codigo = codigo;
          QMetaObject::invokeMethod(
              this, [this, codigo] { Entregar(codigo); }, Qt::QueuedConnection);
          vacias = 0;
          CambiarEstado(kScannerActivo);
        } else if (++vacias > kLecturasVaciasMaximas) {
          CambiarEstado(kScannerError);
          vacias = 0;
          CerrarPuerto();
          QThread::msleep(static_cast<unsigned long>(m_tiempos.ReciclarMs));
          AbrirPuerto();
        }
      }
    } catch (...) {
      CambiarEstado(kScannerError);
      ++vacias;
    }
    m_pasadas.fetch_add(1);
    if (!Detenido()) QThread::msleep(static_cast<unsigned long>(m_tiempos.EntrePasadasMs));
  }
}

QString TScannerThread::LeerCodigo() {
  if (!ScannerHabilitado() || !AbrirPuerto()) return {};
  QByteArray buffer;
  QElapsedTimer ultimoByte;
  ultimoByte.start();
  int ocioso = 0;
  // A code begun keeps the read going past the idle bound until its pause ends it: a scanner
  // without terminator that sends just before the bound would otherwise lose its code.
  while (!Detenido() && (ocioso < m_tiempos.LimiteOciosoMs || !buffer.isEmpty())) {
    const TEsperaDatos espera = m_puerto->EsperarDatos(m_tiempos.EsperaDatosMs);
    if (espera == TEsperaDatos::Fallo) {
      EscribirLog(QStringLiteral("Scanner: ") + m_puerto->Error());
      CambiarEstado(kScannerError);
      // The next read opens the device again, which tells whether it came back.
      CerrarPuerto();
      return {};
    }
    const QByteArray trozo =
        espera == TEsperaDatos::Hay ? Recibir(*m_puerto, kBytesPorRecepcion, m_tiempos.RecepcionMs) : QByteArray();
    if (!trozo.isEmpty()) {
      ultimoByte.restart();
      for (const char b : trozo) {
        const auto u = static_cast<unsigned char>(b);
        if (u == '\r' || u == '\n') {
          // The code ends here; what the chunk still holds (the LF after a CR, a second code)
          // is dropped.
          if (!buffer.isEmpty()) return QString::fromLatin1(buffer);
        } else if (u >= 32) {
          buffer.append(b);
        }
      }
    } else if (!buffer.isEmpty() && ultimoByte.elapsed() > m_tiempos.PausaCodigoMs) {
      return QString::fromLatin1(buffer);
    } else {
      QThread::msleep(static_cast<unsigned long>(m_tiempos.SuenoOciosoMs));
      ocioso += m_tiempos.SuenoOciosoMs;
    }
  }
  return {};
}

bool TScannerThread::AbrirPuerto() {
  if (m_puerto->EstaAbierto()) return true;
  if (!m_puerto->Abrir(m_dispositivo, QStringLiteral("9600"), 8, 'N', 1)) {
    // Logged once per failure, not at every attempt of a port that stays missing.
    if (Estado() != kScannerError) EscribirLog(QStringLiteral("Scanner: ") + m_puerto->Error());
    CambiarEstado(kScannerError);
    return false;
  }
  QThread::msleep(static_cast<unsigned long>(m_tiempos.TrasAbrirMs));
  CambiarEstado(kScannerActivo);
  return true;
}

void TScannerThread::CerrarPuerto() {
  try {
    if (m_puerto && m_puerto->EstaAbierto()) m_puerto->Cerrar();
  } catch (...) {
    // A port that fails to close is closed as far as the scanner goes.
  }
}

void TScannerThread::CambiarEstado(int Nuevo) {
  if (m_estado.exchange(Nuevo) == Nuevo) return;
  // Queued to this object, which lives on the main thread: a report still queued when the
  // thread is freed is dropped with it.
  QMetaObject::invokeMethod(
      this,
      [this, Nuevo] {
        if (DetencionPedida() || !m_onCambioEstado) return;
        const TEventoScanner evento = m_onCambioEstado;  // the handler may replace it
        evento(this, Nuevo);
      },
      Qt::QueuedConnection);
}

void TScannerThread::Entregar(const QString& Codigo) {
  // A stopped scanner types nothing more: its box may belong to a window that took over.
  if (DetencionPedida() || !m_destino || !m_destino->Existe()) return;
  const std::shared_ptr<TDestinoScanner> destino = m_destino;
  destino->PonerTexto(TextoConCodigo(destino->Texto(), Codigo));
  // Nothing of this thread is touched after the Enter: its handling may free it.
  destino->PulsarEnter();
}

// --- The unit-level routines ---

TScannerThread* IniciarScanner(std::unique_ptr<TDestinoScanner> Destino) {
  PurgarDeteniendo();
  TUnidadScanner& u = Unidad();
  if (u.Registrado || !UsarScannerSerial) return nullptr;
  auto* t = new TScannerThread(std::move(Destino), u.Tiempos);
  QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
  u.Registrado = t;
  t->start();
  return t;
}

void DetenerScanner() {
  TUnidadScanner& u = Unidad();
  PurgarDeteniendo();
  if (!u.Registrado) return;
  u.Registrado->PedirDetencion();
  u.Deteniendo.append(u.Registrado);
  u.Registrado = nullptr;
}

int ScannerActivo() {
  const TUnidadScanner& u = Unidad();
  return u.Registrado ? u.Registrado->Estado() : kScannerInactivo;
}

TScannerThread* ScannerRegistrado() { return Unidad().Registrado.data(); }

void AsignarEventoScanner(TEventoScanner Evento) {
  if (TScannerThread* t = Unidad().Registrado) t->SetOnCambioEstado(std::move(Evento));
}

bool EsperarScanner(int Milisegundos) {
  TUnidadScanner& u = Unidad();
  const QDeadlineTimer limite(std::max(0, Milisegundos));
  bool todos = true;
  for (const QPointer<TScannerThread>& t : std::as_const(u.Deteniendo))
    if (t && !t->wait(limite)) todos = false;
  // Those that ended are freed now: at the program's end no event loop may run their deferred
  // delete any more.
  for (const QPointer<TScannerThread>& t : std::as_const(u.Deteniendo))
    if (t && t->isFinished()) delete t.data();
  PurgarDeteniendo();
  return todos;
}
