#pragma once
// Where a scale is connected, for the scale set-up assistant: the serial ports of this machine
// (listed, relisted by a watcher thread when one is plugged in or out, the new one chosen) and the
// devices of the local /24 network that accept a connection on the Kretz port. In its own
// namespace: the printer assistant has classes of the same names.
//
// No widgets: the lists are rows the window shows, and the threads reach the window only through
// calls run on the thread of a context object (the window), queued or blocking.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace balanzas {

// --- Serial ports ----------------------------------------------------------------------------

// One serial port as the system's port list reports it: the device path, a name for the
// operator (the description with the device between parentheses, or the device alone), the
// description and the manufacturer.
struct TPuertoSerieWMI {
  QString DeviceID;
  QString Name;
  QString Description;
  QString ProviderType;
};
// Filled by ConsultarPuertosWMI.
std::vector<TPuertoSerieWMI>& PuertosSerieWMI();
// Plug-and-play devices named "... (COMn)"; this system reports none, so it stays empty.
QStringList& DispositivosPnP();

// Fills both arrays (after the caller emptied them) from PuertosSerieEquipo(), then removes from
// DispositivosPnP the names of the serial ports. Raises what the port source raises.
void ConsultarPuertosWMI();

// The characters strictly between the first Abre and the first Cierra (empty when either is
// missing or they are in the wrong order), emptied when longer than 5 characters, or longer than
// 3 and not beginning with "COM" (in any case).
QString ExtraerPuertoCOM(const QString& Texto, QChar Abre, QChar Cierra);

// One row of the serial page: the port, then name, description and provider (only the name is
// shown).
struct TFilaPuerto {
  QString Puerto;
  QStringList SubItems;
  QString Nombre() const { return SubItems.value(0); }
};

// The rows of one listing and the row to select (-1: none).
struct TListadoPuertos {
  std::vector<TFilaPuerto> Filas;
  int Seleccion = -1;
};

// The serial listing of one assistant: it remembers the names of the previous listing, so that
// a newly plugged port is the one selected (the first row on the first listing).
class TPuertosAsistente {
public:
  // Runs ConsultarPuertosWMI; a failure is shown as a plain message (the exception's class, ":"
  // and its message) and the listing goes on with what was found.
  TListadoPuertos CargarPuertosWMI();
  QStringList PuertosActuales;
  QStringList PuertosAnteriores;
};

// The system's port names, one row each with the name as port and as name. Never raises.
std::vector<TFilaPuerto> GetCOMPorts();

// The watcher of the system's serial-port list. It polls the list once per Intervalo and, when
// the device paths change, runs AlCambiar on the context's thread through a queued call. Detener
// ends the wait at once.
class TRegMonitorThread : public QThread {
public:
  TRegMonitorThread(QObject* Contexto, std::function<void()> AlCambiar, int IntervaloMs = 1000);
  ~TRegMonitorThread() override;
  // Asks the thread to end; it leaves its wait at once. Call wait() after it.
  void Detener();

protected:
  void run() override;

private:
  QObject* m_contexto;
  std::function<void()> m_alCambiar;
  int m_intervalo;
  QStringList m_ultimos;
  std::mutex m_mutex;
  std::condition_variable m_cambio;
  bool m_detener = false;
};

// --- Network -----------------------------------------------------------------------------------

// The computer's local address as the network scan takes it: ObtenerIPLocal() unless a test
// installed another source (an empty function restores it).
QString IPLocalBalanzas();
void InstalarFuenteIPLocal(std::function<QString()> Fuente);

inline constexpr int kHostsRed = 254;
inline constexpr int kSondasSimultaneas = 20;
inline constexpr int kEsperaSondaMs = 900;
inline constexpr int kEsperaProbarConexionMs = 1000;
inline constexpr int kPausaEntrePasadasMs = 10;

// "n/254".
QString TextoAvanceLAN(int Host);
// "Dispositivos descubiertos: (" + a.b.c.X + ")".
QString TextoRedLAN(const QString& Red);
// A second connect to the device on the Kretz port (PuertosBalanza().Kretz) within 1000 ms:
// whether it connected. The failure is logged, not shown.
bool ProbarConexion(const QString& Direccion);
// "Online" or "Offline" by ProbarConexion.
QString EstadoEncontrado(const QString& Direccion);

// What the network scan shows; each member runs on the context's thread through a blocking call.
struct TVistaBusquedaLAN {
  std::function<void(bool Visible)> MostrarProgreso;
  std::function<void(const QString& Texto)> MostrarAvanceLAN;  // "n/254"
  std::function<void(const QString& Texto)> MostrarRedLAN;     // the network being scanned
  std::function<void(const QString& Direccion)> AgregarEncontrado;
};

// The shared state of one scan: where its calls go and whether it was asked to stop (a stopped
// scan hands out no more hosts and drops its calls).
struct TBusquedaLAN {
  QObject* Contexto = nullptr;
  TVistaBusquedaLAN Vista;
  QStringList ImpresorasRed;  // the settings' network printers, copied when the scan starts
  // The Kretz port and this computer's address, also read once when the scan is made: the probes
  // never read the program-wide values while a set-up changes them.
  int PuertoKretz = 0;
  QString IPLocal;
  std::atomic<bool> Detener{false};
  // Runs the call on the context's thread and waits for it; dropped once stopped.
  void Sincronizar(const std::function<void()>& Llamada);
};

// One probe: the local /24 network's host NumeroHost, a TCP connect to the Kretz port within
// 900 ms; a device that connected and is not a network printer is reported.
class TPINGThread : public QThread {
public:
  TPINGThread(std::shared_ptr<TBusquedaLAN> Busqueda, int NumeroHost);
  int NumeroHost;
  QString Direccion;
  std::atomic<bool> Terminado{false};

protected:
  void run() override;

private:
  std::shared_ptr<TBusquedaLAN> m_busqueda;
};

// Hands the host numbers 1 to 254 to 20 probes at a time, showing the progress; frees itself
// (deleteLater) when it ends. Detener: no more hosts, the running probes are waited for.
class TPINGStarterThread : public QThread {
public:
  TPINGStarterThread(QObject* Contexto, TVistaBusquedaLAN Vista, QStringList ImpresorasRed);
  ~TPINGStarterThread() override;
  void Detener() { m_busqueda->Detener = true; }
  int HostActual = 0;

protected:
  void run() override;

private:
  std::shared_ptr<TBusquedaLAN> m_busqueda;
};

}  // namespace balanzas
