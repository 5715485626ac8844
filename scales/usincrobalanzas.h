#pragma once
// The background sync of the scales: one TSincroBalanzasThread per job sends the selected products
// to one scale over the route of its model and connection, and says everything it has to say as
// lines of its job's log. It never touches a window: every change of the job's panel is a call
// handed to the main thread, which the worker waits for, so log lines arrive in order. A panel
// detached from the thread (its job was cancelled, its window is closing) gets no further call.

#include "platform/memtable.h"
#include "scales/utransportebalanza.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

class TClienteTCP;
class TPuertoSerie;

// One job's panel as the thread sees it. Called on the main thread only.
class IPanelSincroBalanzas {
public:
  virtual ~IPanelSincroBalanzas() = default;
  // The progress bar at 0 with its maximum, moving one unit at a time.
  virtual void IniciarProgreso(int Maximo) = 0;
  // One step, never past the maximum.
  virtual void AvanzarProgreso() = 0;
  // One line (it may hold line breaks) at the end of the log.
  virtual void AgregarMensaje(const QString& Linea) = 0;
};

// Every read until one of TiempoMs brings nothing; what came, possibly empty. A stop request ends
// the wait at once.
QByteArray RecibirRespuestaTCP(TClienteTCP& Socket, int TiempoMs, TDetencionBalanza Detener = nullptr);
QByteArray RecibirRespuestaSerial(TPuertoSerie& Puerto, int TiempoMs, TDetencionBalanza Detener = nullptr);

// Created on the main thread by the sync window, given its fields and its panel, then started; it
// deletes itself (deleteLater) when it has ended.
class TSincroBalanzasThread : public QThread {
public:
  explicit TSincroBalanzasThread(QObject* Padre = nullptr);
  ~TSincroBalanzasThread() override;
  TSincroBalanzasThread(const TSincroBalanzasThread&) = delete;
  TSincroBalanzasThread& operator=(const TSincroBalanzasThread&) = delete;

  TMemTable TablaProductos;     // the selected products, owned by the job
  int TotalRegistros = 0;       // counted by each route at its start
  QString IdTrabajo;            // the scale's position in ListaBalanzas
  int ModeloBalanza = -1;
  QString TipoConexion;         // "1" network, anything else a serial line
  QString ConexionBalanza;      // the port or the address
  QString LetraModelo;          // H, J, F, C or D
  bool EnviarConfiguracion = false;
  TTiemposBalanza Tiempos;      // the read windows; tests shorten them

  // The panel the hand-backs reach; null detaches it. Main thread only.
  void AsignarPanel(IPanelSincroBalanzas* Panel) { m_panel = Panel; }
  IPanelSincroBalanzas* Panel() const { return m_panel; }
  // Asks the job to end: it stops between products and cuts its waits short. Any thread.
  void SolicitarDetencion() { m_detener.store(true); }
  bool DetencionSolicitada() const { return m_detener.load(); }

  // Chooses and runs the route on the calling thread (run() calls it; a test may too, the
  // hand-backs then being plain calls).
  void Ejecutar();

  void SincronizarKretzTCP(const QString& Conexion);
  void SincronizarKretzSerial(const QString& Conexion);
  void SincronizarReportTV(const QString& Conexion);
  void SincronizarSystelTCP(const QString& Conexion);
  void SincronizarSystelSerial(const QString& Conexion);
  void SincronizarSystelPostgres(const QString& Conexion);

  // The hand-backs, each run on the main thread while the worker waits. IniciarProgreso also logs
  // "Por sincronizar N registros."; AgregarMensaje logs Mensaje.
  void IniciarProgreso();
  void AvanzarProgreso();
  void AgregarMensaje();
  // Sets Mensaje and hands it back.
  void Registrar(const QString& Linea);
  // The progress bar restarted without a log line (the PostgreSQL route).
  void ReiniciarProgreso(int Maximo);

  QString Mensaje;  // the log line waiting to be handed back

protected:
  void run() override;

private:
  template <class F>
  void EnPrincipal(F&& Llamada);
  void SincronizarKretz(class TKretzComunicacion& Enlace, const QString& Letra, int NumeroBalanza);

  IPanelSincroBalanzas* m_panel = nullptr;
  std::atomic<bool> m_detener{false};
};
