#pragma once
// The synchronisation run: table by table, the local database is brought into step with the
// cloud's catalogue Modelos (structure rebuilds, upload of unsent rows, downloads of what
// changed), then the main window's in-memory copies and the program's settings are refreshed.
// A run executes on its own thread, tSincronizar; whatever touches the main window runs on the
// main thread through a synchronised call.

#include "data/fechahora.h"

#include <QString>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

// Set by the main window and the login window when they close; a run stops at the next table,
// batch or page. A run that starts clears it.
extern std::atomic<bool> CancelarSincronizacion;
// The last time a run changed the operator's notices (null: none in this program run).
extern TFechaHora UltimasNotificaciones;

class tSincronizar;

// What the creator of a run wants to hear; every call arrives on the main thread.
struct TAvisosSincronizacion {
  // Estado whenever it changes (true while the run is under way).
  std::function<void(bool Estado)> OnEstado;
  // The number of steps (tables of the catalogue) still ahead; 0 when the run ends.
  std::function<void(int Pendientes)> OnProgreso;
  // The termination handler: the run ended (Resultado is final); the thread frees itself after.
  std::function<void(tSincronizar& Hilo)> OnTerminado;
};

class tSincronizar : public QThread {
public:
  // Starts the run at once unless Iniciar is false (then start() it). With LiberarAlTerminar the
  // object deletes itself after OnTerminado.
  explicit tSincronizar(TAvisosSincronizacion Avisos = {}, bool Iniciar = true, bool LiberarAlTerminar = true);
  // Destroyed while running, it stops the run as Detener does, with no limit, and reports
  // nothing more (no OnTerminado).
  ~tSincronizar() override;

  // Asks the run to stop (CancelarSincronizacion and the thread's interruption: the run ends at
  // the next table, batch, page or row) and waits for the thread, at most LimiteMs (-1: no
  // limit). On the main thread it keeps answering the main thread's queued and blocking calls
  // while it waits, so that a run waiting on one of them can end: stopping a run never
  // deadlocks. True when the thread ended.
  bool Detener(int LimiteMs = -1);

  std::atomic<bool> Resultado{false};  // true when no table failed; false before and after a failed run
  std::atomic<int> Progreso{0};        // percent, 0 to 100
  bool Estado() const { return m_estado.load(); }

  // The table whose in-memory copy AsignarTablaEnMemoria refreshes, and the ids (quoted, joined
  // by commas) of the rows just written to it.
  QString Tabla() const;
  QString Ids() const;
  void SetTabla(const QString& Tabla);
  void SetIds(const QString& Ids);

  void SetEstado(bool Estado);
  // Tells OnProgreso (on the main thread) how many steps remain.
  void AvisarProgreso(int Pendientes);

protected:
  void run() override;

private:
  TAvisosSincronizacion m_avisos;
  std::atomic<bool> m_estado{false};
  mutable QMutex m_mutex;
  QString m_tabla, m_ids;
};

// The run itself, in the steps of the run's description; true when no table failed. Hilo (may be
// null) receives the table and ids to refresh and the progress.
bool Sincronizacion(std::atomic<int>& Progreso, tSincronizar* Hilo);

// True when the run should stop: CancelarSincronizacion is set, or the calling thread was asked
// to stop (tSincronizar::Detener).
bool SincronizacionCancelada();

// EnHiloPrincipal (run on the main thread and wait) is with the shared utilities.

// Main-thread work on the main window's in-memory copies; nothing without a main window, and
// their own failures are ignored.
// Refreshes the copy named Tabla: only the rows of Ids in its "Atach" companion when it has one,
// the whole copy otherwise; "Productosextendido" is always reloaded whole.
void AsignarTablaEnMemoria(const QString& Tabla, const QString& Ids);
// After a structure rebuild: the copy gets the table's new columns and its rows, its companion is
// detached and attached again around it, and the current row stays.
void RehacerTablaEnMemoria(const QString& Tabla);

// The stamps of Modelos as moments: "yyyy-mm-dd?HH:nn:ss.zzz?" for texts of 16 characters or
// more; a shorter text gives the zero moment for a local stamp and one day after it for a remote
// one, so that a missing remote stamp is newer than a missing local one.
TFechaHora SelloModelo(const QString& Texto, bool Remoto);

// The order of the run over the cloud's catalogue rows (their positions): Productos moved to the
// front when the local Productos has rows (before the last row when it is empty), Impuestos before
// the last row; the others as the cloud returned them.
QList<int> OrdenDeSincronizacion(const QStringList& Tablas, bool ProductosLocalVacia);

// Installs every hook of the cloud synchronisation: the downloads and models, the uploads and
// remote writes, and the first configuration.
void InstalarGanchosSincronizacion();
