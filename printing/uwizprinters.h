#pragma once
// What the printer assistant (printing/ui/uwizprinters.h) computes without a window: the
// connection test of a network printer, the rows of the installed-printer list, and the scan of
// the local /24 network for devices that accept a connection on the printer port.
//
// The scan runs in threads that reach the window only through calls run on the thread of a context
// object (the window), blocking until the call has run. A scan asked to stop starts no new probe
// and drops every call not yet run; its owner waits for the running probes (each ends within its
// connect time-out) before it frees the window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

enum class TEstadoImpresora;

inline constexpr int kPuertoImpresoraRed = 9100;
inline constexpr int kEsperaProbarConexionMs = 1000;
inline constexpr int kEsperaSondaImpresoraMs = 900;
inline constexpr int kHostsBusqueda = 254;
inline constexpr int kSondasBusqueda = 20;

// --- Connection test -------------------------------------------------------------------------

// Whether a TCP connection to the address on the port opens within msTiempo; it is closed at once.
// A failure is logged as "No se puede conectar a " + address + " - " + the socket's text and
// gives false. Never raises.
[[nodiscard]] bool ProbarConexion(const QString& Direccion, int Puerto = kPuertoImpresoraRed,
                                  int msTiempo = kEsperaProbarConexionMs);
// "Online" or "Offline".
QString TextoConexion(bool Conecta);

// --- The installed-printer list ----------------------------------------------------------------

// "Lista", "Imprimiendo" or "ERROR".
QString TextoEstadoImpresora(TEstadoImpresora Estado);

// One row of the list: the name, its state, "X" under "Principal" when it is the ticket printer
// and under "C1" to "C9" when it is that kitchen printer (empty otherwise).
struct TFilaImpresora {
  QString Nombre;
  QString Estado;
  QString Principal;
  std::array<QString, 9> Comanderas;
  QStringList Columnas() const;
};

// The row of a name in a state, marked by exact comparison with the ticket printer and the nine
// kitchen printers of the settings.
TFilaImpresora FilaImpresora(const QString& Nombre, const QString& Estado);
// Every row, in order: each printer of the network list tested by ProbarConexion, then each
// printer of the computer (ImpresorasSistema) with its state (EstadoImpresora). Never raises.
std::vector<TFilaImpresora> FilasImpresoras();

// --- The scan ----------------------------------------------------------------------------------

// What a scan probes: where the local address comes from (ObtenerIPLocal when empty), the port,
// the probe's connect time-out and that of the second test of a device found.
struct TParametrosBusqueda {
  std::function<QString()> IPLocal;
  int Puerto = kPuertoImpresoraRed;
  int EsperaSondaMs = kEsperaSondaImpresoraMs;
  int EsperaPruebaMs = kEsperaProbarConexionMs;
};

// "n/254".
QString TextoAvanceBusqueda(int Host);
// "Dispositivos descubiertos: (a.b.c.X)" for a network "a.b.c".
QString TextoRedBusqueda(const QString& Red);
// The first three numbers of a local address ("192.168.1"), empty when nothing is to be probed:
// no address, "127.0.0.1", or not four numbers from 0 to 255.
QString RedDeDireccion(const QString& Direccion);

// What the scan shows; each member runs on the context's thread.
struct TVistaBusqueda {
  std::function<void(bool Visible)> MostrarProgreso;
  std::function<void(int Host, const QString& Texto)> MostrarAvance;  // "n/254"
  std::function<void(const QString& Texto)> MostrarRed;               // the subnet caption
  std::function<void(const QString& Direccion, const QString& Estado)> AgregarEncontrado;
};

// The state one scan's threads share.
struct TBusquedaImpresoras {
  QObject* Contexto = nullptr;
  TVistaBusqueda Vista;
  QStringList ImpresorasRed;  // the network list as it was when the scan started
  TParametrosBusqueda Parametros;
  std::atomic<bool> Detener{false};
  // Runs the call on the context's thread and waits for it. Dropped once the scan is stopped,
  // also when the stop comes while the call waits in the context's queue.
  void Sincronizar(const std::function<void()>& Llamada);
  // A probe's end, which wakes the starter to refill its slot.
  void AvisarFin();
  // Waits until a probe ended or the scan was stopped.
  void EsperarFin(const std::function<bool()>& Listo);

private:
  std::mutex m_mutex;
  std::condition_variable m_fin;
};

// One probe: the host NumeroHost of the local /24 network, a connect within the probe's time-out;
// a device that connected and is not in the network list is tested again on the context's thread
// and reported with its "Online"/"Offline".
class TPINGThread : public QThread {
public:
  TPINGThread(std::shared_ptr<TBusquedaImpresoras> Busqueda, int NumeroHost);
  const int NumeroHost;
  QString Direccion;  // the address it probes, once built
  std::atomic<bool> Terminado{false};

protected:
  void run() override;

private:
  std::shared_ptr<TBusquedaImpresoras> m_busqueda;
};

// Hands the hosts 1 to 254 to twenty probes at a time, refilling a slot as soon as its probe ends,
// and shows the progress; frees itself (deleteLater) when it ends. Detener: no new probe, the
// running ones are waited for, the calls not yet run are dropped.
class TPINGStarterThread : public QThread {
public:
  TPINGStarterThread(QObject* Contexto, TVistaBusqueda Vista, QStringList ImpresorasRed,
                     TParametrosBusqueda Parametros = {});
  ~TPINGStarterThread() override;
  void Detener();
  // The last host started (1 to 254); read it once the thread has ended.
  int HostActual = 0;

protected:
  void run() override;

private:
  std::shared_ptr<TBusquedaImpresoras> m_busqueda;
};
