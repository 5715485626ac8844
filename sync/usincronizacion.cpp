// The synchronisation thread, the main-thread work on the main window's copies, the stamps and
// order of the catalogue, and the hooks; the run itself is in usincronizacion_corrida.cpp.
#include "sync/usincronizacion.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "sync/uconfiguracioninicial.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "sync/usubida.h"
#include "sync/uventanaprincipal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>

// One flag for the whole process, not one per thread object: Detener sets it and run clears it. It
// is atomic because the two happen on different threads.
std::atomic<bool> CancelarSincronizacion{false};
TFechaHora UltimasNotificaciones;

namespace {

bool Es(const QString& t, const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; }

// Runs f on the main thread, or does nothing when there is no main window. Exceptions are
// swallowed inside the callback and around the hop, so a failed refresh of a copy does not stop a
// synchronisation. The captures by reference rely on the hop waiting for the callback.
void EnVentana(const std::function<void(TVentanaPrincipalSincro&)>& f) {
  try {
    EnHiloPrincipal([&] {
      try {
        if (auto v = VentanaPrincipal()) f(*v);
      } catch (...) {
      }
    });
  } catch (...) {
  }
}

}  // namespace

// --- Main thread ---------------------------------------------------------------------------------

void AsignarTablaEnMemoria(const QString& Tabla, const QString& Ids) {
  EnVentana([&](TVentanaPrincipalSincro& v) {
    TMemTable* tabla = v.TablaEnMemoria(Tabla);
    if (!tabla) return;
    if (Es(Tabla, "PRODUCTOSEXTENDIDO")) {
      CargarTablaEnMemoria(QStringLiteral("Productosextendido"), *tabla);
      return;
    }
    EscribirLogTiempo(QStringLiteral("AsignarTablaEnMemoria: ") + Tabla);
    // The id of the current record is noted before the refresh, which may move the cursor, and is
    // sought again afterwards.
    const bool conId = tabla->IndiceCampo(QStringLiteral("id")) >= 0;
    QVariant id;
    if (conId && tabla->Active() && !tabla->IsEmpty()) id = tabla->FieldByName(QStringLiteral("id")).AsVariant();
    if (TMemTable* adjunta = v.TablaEnMemoria(Tabla + QStringLiteral("Atach")))
      ActualizarRegistrosEnMemoria(Tabla, Ids, adjunta);
    else
      RecargarTablaEnMemoria(Tabla, tabla);
    if (conId && id.isValid()) tabla->Locate(QStringLiteral("id"), id, true);
  });
}

void RehacerTablaEnMemoria(const QString& Tabla) {
  EnVentana([&](TVentanaPrincipalSincro& v) {
    TMemTable* tabla = v.TablaEnMemoria(Tabla);
    if (!tabla) return;
    tabla->DisableControls();
    TMemTable* adjunta = v.TablaEnMemoria(Tabla + QStringLiteral("Atach"));
    try {
      // The companion is detached before the table is emptied and closed, and attached again while
      // it is still closed, before the load fills it.
      if (adjunta) v.DesacoplarAdjunta(*tabla, *adjunta);
      QVariant id;
      if (tabla->Active() && !tabla->IsEmpty() && tabla->IndiceCampo(QStringLiteral("id")) >= 0)
        id = tabla->FieldByName(QStringLiteral("id")).AsVariant();
      if (tabla->Active()) tabla->EmptyTable();
      tabla->Close();
      if (adjunta) v.AcoplarAdjunta(*tabla, *adjunta);
      CargarTablaEnMemoria(Tabla, *tabla);
      if (id.isValid()) tabla->Locate(QStringLiteral("id"), id, true);
    } catch (...) {
    }
    // Placed after the handler, so the controls disabled above are enabled again even when the
    // load fails.
    tabla->EnableControls();
  });
}

// --- Stamps and order ------------------------------------------------------------------------------

TFechaHora SelloModelo(const QString& Texto, bool Remoto) {
  // A short or invalid text falls back by side: a remote stamp to one day from millisecond zero, a
  // local one to the default TFechaHora.
  const TFechaHora corto = Remoto ? TFechaHora::DesdeMs(TFechaHora::kMsPorDia) : TFechaHora();
  // Sixteen characters reach the minutes. "2024-03-05T14:30" gives 14:30:00.000, since the missing
  // seconds and milliseconds read as 0; in "2024-03-05T14:30:15.250Z" they are found at positions
  // 17 and 20, and the zone letter is not read.
  if (Texto.size() < 16) return corto;
  auto parte = [&](int desde, int largo) {
    bool ok = false;
    const int n = Texto.mid(desde, largo).toInt(&ok);
    return ok ? n : 0;
  };
  try {
    return TFechaHora::Desde(parte(0, 4), parte(5, 2), parte(8, 2), parte(11, 2), parte(14, 2), parte(17, 2),
                             parte(20, 3));
  } catch (...) {
    return corto;
  }
}

// Returns positions in Tablas, not names. For Clientes, Productos, Ventas, Impuestos the result is
// 1, 0, 3, 2 when Productos has local rows. When it is empty the result is 0, 2, 3, 1: Productos
// first moves to the last place but one, and moving Impuestos then leaves it last.
QList<int> OrdenDeSincronizacion(const QStringList& Tablas, bool ProductosLocalVacia) {
  QList<int> orden;
  for (int i = 0; i < Tablas.size(); ++i) orden << i;
  auto mover = [&](const char* nombre, bool alPrincipio) {
    for (int k = 0; k < orden.size(); ++k) {
      if (!Es(Tablas[orden[k]], nombre)) continue;
      const int fila = orden.takeAt(k);
      // Inserted before the current row: the first one, or the last one.
      const int pos = alPrincipio || orden.isEmpty() ? 0 : int(orden.size()) - 1;
      orden.insert(pos, fila);
      return;
    }
  };
  mover("Productos", !ProductosLocalVacia);
  mover("Impuestos", false);
  return orden;
}

// --- The thread ---------------------------------------------------------------------------------------

tSincronizar::tSincronizar(TAvisosSincronizacion Avisos, bool Iniciar, bool LiberarAlTerminar)
    : m_avisos(std::move(Avisos)) {
  EscribirLogTiempo(QStringLiteral("(Thread) Create - Inicio"));
  // Has to precede start(), since the size does not affect a thread already running.
  setStackSize(4u * 1024u * 1024u);
  // Connected before start() so the end cannot be missed. deleteLater comes after OnTerminado,
  // which still receives a living object.
  QObject::connect(this, &QThread::finished, this, [this, LiberarAlTerminar] {
    if (m_avisos.OnTerminado) m_avisos.OnTerminado(*this);
    if (LiberarAlTerminar) deleteLater();
  });
  if (Iniciar) start();
  EscribirLogTiempo(QStringLiteral("(Thread) Create - Fin"));
}

tSincronizar::~tSincronizar() {
  if (isRunning()) {
    // Destroyed while running: no report reaches a caller that is letting the object go.
    QObject::disconnect(this, &QThread::finished, this, nullptr);
    Detener(-1);
  }
  wait();  // a thread in its last steps (it already said it finished) is let end
  EscribirLogTiempo(QStringLiteral("(Thread) Destroy"));
}

// Returns true once the thread has ended; a negative limit waits for as long as it takes. With
// 3000 it returns false after about three seconds, but the cancellation stands. On the main
// thread, event handlers, OnEstado and OnProgreso among them, can run inside this call.
bool tSincronizar::Detener(int LimiteMs) {
  CancelarSincronizacion = true;
  requestInterruption();
  QCoreApplication* app = QCoreApplication::instance();
  // Another thread may simply block, because the main thread is still free to answer the run's
  // calls.
  if (!app || QThread::currentThread() != app->thread()) return LimiteMs < 0 ? wait() : wait(QDeadlineTimer(LimiteMs));
  // The run may be waiting on a synchronised call to this thread (its state, its progress, the
  // main window's copies): those calls are answered while it winds down.
  const QDeadlineTimer limite(LimiteMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(LimiteMs));
  while (isRunning() && !limite.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    wait(QDeadlineTimer(5));
  }
  return !isRunning();
}

QString tSincronizar::Tabla() const {
  QMutexLocker l(&m_mutex);
  return m_tabla;
}
QString tSincronizar::Ids() const {
  QMutexLocker l(&m_mutex);
  return m_ids;
}
void tSincronizar::SetTabla(const QString& Tabla) {
  QMutexLocker l(&m_mutex);
  if (m_tabla != Tabla) m_tabla = Tabla;
}
void tSincronizar::SetIds(const QString& Ids) {
  QMutexLocker l(&m_mutex);
  m_ids = Ids;
}

void tSincronizar::SetEstado(bool Estado) {
  // Stored first, so the state is right even when the application is closing or nobody listens.
  m_estado = Estado;
  if (QCoreApplication::closingDown() || !m_avisos.OnEstado) return;
  EnHiloPrincipal([&] { m_avisos.OnEstado(Estado); });
}

void tSincronizar::AvisarProgreso(int Pendientes) {
  if (QCoreApplication::closingDown() || !m_avisos.OnProgreso) return;
  EnHiloPrincipal([&] { m_avisos.OnProgreso(Pendientes); });
}

void tSincronizar::run() {
  try {
    // An earlier Detener may have left the global flag set, which would cancel this run too.
    CancelarSincronizacion = false;
    EscribirLogTiempo(QStringLiteral("(Thread) Execute - Inicio"));
    RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Inicio"));
    SetEstado(true);
    Resultado = Sincronizacion(Progreso, this);
    AvisarProgreso(0);
    RegistrarEvento(QStringLiteral("Sincro"), QStringLiteral("Fin"));
    EscribirLogTiempo(QStringLiteral("(Thread) Execute - Fin"));
    SetEstado(false);
  } catch (...) {
    // No exception may leave run(), where it would end the process. The state is set without
    // calling OnEstado; OnTerminado still reports the end, since finished is emitted on this path
    // too.
    Resultado = false;
    m_estado = false;
  }
}

// --- Hooks --------------------------------------------------------------------------------------------

void InstalarGanchosSincronizacion() {
  // The cancellation test below is handed over as a function, so it is asked anew each time
  // instead of being fixed at installation.
  InstalarGanchosNubeCliente();
  InstalarGanchosDescarga();
  InstalarGanchosSubida();
  InstalarGanchoConfiguracionInicial();
  // A cancelled run stops the downloads between rows and batches, leaving their stamps.
  Descarga::EstablecerCancelacion([] { return SincronizacionCancelada(); });
}
