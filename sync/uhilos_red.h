#pragma once
// Four small network threads that feed the main window:
//   TCheckAPIConnection  whether the cloud service answers (a check every 30 s);
//   TCheckInternetTime   the internet's idea of the time and the shop's public address (every 30 s);
//   TArchivosThread      copies of the account's downloadable files (one pass);
//   TFaviconThread       the icon of a web page for a quick-launch button (one pass).
//
// What the main window reads (all safe to read from the main thread while the thread runs):
//   TCheckAPIConnection: Estado (0 reachable, 2 unstable, 1 unreachable), EnLinea, Fallas,
//     PrimeraVez, UltimaConexion (last success), Inicio (creation), Uptime (the service's own).
//   TCheckInternetTime: EnLinea (the time service answered last time), HayLectura(),
//     HoraInternet() (local time; null when unknown), IPPublica(), DesfaseMs() (internet time
//     minus the program's clock at the reading) and FechaSistemaIncorrecta() (a reading that is
//     more than 30 whole minutes away from the program's clock).
//   TArchivosThread: Descargados() after it ends; connect QThread::finished for the end handler
//     (it is delivered on the receiver's thread).
//   TFaviconThread: the signal IconoDisponible(archivo); the window's receiver loads the file,
//     scales it to 24x24 and sets it on the button it keeps (a QPointer: the button may be gone).
// The one-pass threads free themselves when the owner connects finished to deleteLater.
//
// Stopping: Detener() asks the thread to end; the sleep between passes returns at once, a pass
// in flight ends by its own time-outs (the cloud check 2 s; the time check and the downloads
// 15 s to connect and 60 s of silence). The owner then waits with a bound.

#include "data/fechahora.h"
#include "settings/variables_configuracion.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <optional>

// --- Settings (config.json keys of the same names, in settings/variables_configuracion.h) ------
// ServidorHoraInternet, the public time service: answers GET "/api/timezone/Etc/utc" with
// utc_datetime and client_ip. ServidorFavicon, the public icon service: answers
// GET "/s2/favicons?domain=" + a domain with the domain's icon.

// A service host setting as a base address: trimmed, "https://" when it names no scheme, no
// trailing "/".
QString DireccionServicio(const QString& Servidor);

// The stack of each of these threads.
inline constexpr uint kPilaHilosRed = 4 * 1024 * 1024;

// --- The pause between passes -------------------------------------------------------------------

class TPausaInterrumpible {
public:
  // Sleeps up to ms milliseconds; returns at once once Interrumpir was called.
  void Esperar(int ms);
  void Interrumpir();
  bool Interrumpida() const;

private:
  mutable QMutex m_mutex;
  QWaitCondition m_condicion;
  bool m_interrumpida = false;
};

// --- Cloud reachability -------------------------------------------------------------------------

class TCheckAPIConnection : public QThread {
public:
  // BaseURL: the cloud API's base address (UrlBaseApi()); kept without a trailing "/".
  explicit TCheckAPIConnection(const QString& BaseURL, QObject* parent = nullptr);
  ~TCheckAPIConnection() override;

  std::atomic<bool> PrimeraVez{true};   // no check has completed yet
  std::atomic<bool> EnLinea{true};      // Estado == 0
  std::atomic<int> Fallas{0};           // consecutive failed checks
  std::atomic<int> Estado{1};           // 0 reachable, 2 unstable (1-2 failures), 1 unreachable (3+)
  std::atomic<TFechaHora> UltimaConexion;  // the last successful check; starts at creation
  std::atomic<qint64> Uptime{0};        // the service's "uptime" member, when it sent one
  const TFechaHora Inicio;              // creation time
  const QString BaseURL;
  int TiempoConexionMs = 2000;
  int TiempoLecturaMs = 2000;
  int PausaMs = 30000;
  std::atomic<int> Pasadas{0};          // checks done

  // One check: GET BaseURL + "/", then the state update. Never raises.
  void ComprobarConexion();
  // The state update after a check that returned normally (exito: the service answered 200).
  void RegistrarResultado(bool exito);
  // The state update after a check that failed unexpectedly: one more failure, PrimeraVez kept.
  void RegistrarFallaInesperada();

  void Detener();

protected:
  void run() override;

private:
  void CalcularEstado();
  TPausaInterrumpible m_pausa;
};

// --- Internet time ------------------------------------------------------------------------------

// Whole minutes between the internet time and the program's clock above 30: the date is wrong.
bool DesfaseEsFechaIncorrecta(qint64 desfaseMs);
// The time service's UTC resource on ServidorHoraInternet; empty while no server is set.
QString UrlHoraInternet();

class TCheckInternetTime : public QThread {
public:
  // Takes the service address from ServidorHoraInternet now.
  explicit TCheckInternetTime(QObject* parent = nullptr);
  ~TCheckInternetTime() override;

  std::atomic<bool> EnLinea{true};  // the time service answered on the last try
  const QString Url;                // the service's UTC resource
  int TiempoConexionMs = 15000;
  int TiempoLecturaMs = 60000;
  int PausaMs = 30000;
  std::atomic<int> Pasadas{0};

  bool HayLectura() const;
  TFechaHora HoraInternet() const;  // the service's UTC time as local time; null when unknown
  QString IPPublica() const;        // empty when unknown
  // HoraInternet minus the program's clock at the moment of the reading.
  std::optional<qint64> DesfaseMs() const;
  bool FechaSistemaIncorrecta() const;

  // One check. A service that does not answer clears EnLinea and keeps the last reading; an
  // answer that cannot be read clears the reading (logged "Error de JSON / ComprobarHora: ...").
  void ComprobarHora();
  // Reads one answer of the service into the reading (as ComprobarHora does after a success).
  void LeerRespuesta(const QByteArray& cuerpo);

  void Detener();

protected:
  void run() override;

private:
  mutable QMutex m_mutex;
  TFechaHora m_horaInternet;
  TFechaHora m_horaLocal;
  QString m_ipPublica;
  TPausaInterrumpible m_pausa;
};

// --- Downloads ----------------------------------------------------------------------------------

// A file name taken from outside reduced to a plain name inside a folder: the last part after
// any "/" or "\"; empty for "", "." and "..".
QString NombreArchivoSeguro(const QString& Nombre);

// GET of Url (status 200, redirects followed over http and https) written to Destino only when
// complete: a temporary file beside it, renamed at the end. Nothing is left after a failure;
// an existing Destino is never replaced. True when Destino was written. Never raises.
bool DescargarArchivo(const QString& Url, const QString& Destino, const QString& AgenteUsuario = QString());

class TArchivosThread : public QThread {
public:
  // Takes the cache folder (the logged-in account's) and the User-Agent now.
  explicit TArchivosThread(QObject* parent = nullptr);
  ~TArchivosThread() override;

  // The pass: every row of Archivos not deleted whose file is missing in the account's cache
  // folder (CarpetaCacheImagenes) is downloaded from its sUrl. A failure skips the row.
  void DescargarArchivos();
  // The files written by the pass (plain names).
  QStringList Descargados() const;

  void Detener();

protected:
  void run() override;

private:
  const QString m_carpeta;
  const QString m_agente;
  mutable QMutex m_mutex;
  QStringList m_descargados;
  TPausaInterrumpible m_pausa;
};

// The domain value of a page address: lower case, scheme and host up to the first "/" after the
// host (a "/" is added when there is none), the first "www." removed.
QString DominioFavicon(const QString& Url);
// The icon service address for a page: DireccionServicio(ServidorFavicon) + "/s2/favicons?domain="
// + DominioFavicon(Url), unencoded.
QString UrlIconoFavicon(const QString& Url);
// The cache file of a page's icon: CarpetaCacheImagenes() + HashELF(icon address) + ".ico".
QString ArchivoCacheFavicon(const QString& Url);

class TFaviconThread : public QThread {
  Q_OBJECT
public:
  // Url: the page whose icon is wanted. The service address is taken from ServidorFavicon now.
  explicit TFaviconThread(const QString& Url, QObject* parent = nullptr);
  ~TFaviconThread() override;

  const QString Url;
  const QString UrlIcono;
  const QString ArchivoCache;

  // The pass: the cached icon, or its download into the cache; IconoDisponible when the file
  // exists at the end.
  void ObtenerIcono();
  void Detener();

signals:
  void IconoDisponible(const QString& Archivo);

protected:
  void run() override;

private:
  QString m_agente;
  TPausaInterrumpible m_pausa;
};
