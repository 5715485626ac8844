#pragma once
// The periodic work of the main window: the one-second clock tmrSegundos (clock labels, status
// icons of the cloud API, the internet time and the network, the backup hour, the CAEA thread
// restart, the LAN seller code and connector, the online-store poll, the customer-display push,
// the notifications reload, the refused cloud login), the one-minute synchronisation trigger
// tmrSincronizar with the one synchronisation run in its worker thread, and the notices of the
// header bar.
//
// TRelojPrincipal is owned by the main window. It reaches the window's widgets through
// TControlesReloj (every pointer may be null: that part is skipped), reads the threads of other
// subsystems and the window's own state through Leer... hooks, and calls into features built
// elsewhere through std::function members; an empty hook does nothing (a reading hook that is
// empty reads "no such thread"). What the handlers compute is in the free functions below, tested
// without a window. Time comes from the program's clock (AhoraFH()).

#include "data/fechahora.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;
class TImagenSVG;
class TListaImagenesSVG;
class TMostrovaHeader;
class tSincronizar;
class TVentaEnCurso;

// The public IPv4 address of the shop as the internet-time service saw it (shown by the about
// window); empty while unknown.
extern QString DireccionIPPublica;

// --- Readings of the threads --------------------------------------------------------------------

// The cloud-reachability thread: 0 reachable, 1 unreachable, 2 unstable.
struct TLecturaApi {
  int Estado = 1;
  TFechaHora Inicio;          // the thread's start
  TFechaHora UltimaConexion;  // its last successful check
};

// The internet-time thread; HoraInternet null: no reading yet.
struct TLecturaHoraInternet {
  TFechaHora HoraInternet;
  QString IPPublica;
};

// The network-state object.
struct TEstadoRed {
  bool HayWifi = false;
  bool HayCableada = false;
  bool WifiConectada = false;
  bool CableadaConectada = false;
  QString NombreWifi;
  QString NombreCableada;
  int SenalWifi = 0;  // 0 to 100
};

// --- Computations -------------------------------------------------------------------------------

// Colours as the system writes them: an integer $00BBGGRR (255 red, 65535 yellow, 16777215
// white). kColorTema stands for the theme's icon colour.
constexpr int kColorRojo = 255;
constexpr int kColorAmarillo = 65535;
constexpr int kColorBlanco = 16777215;
constexpr int kColorTema = -1;
QColor ColorDesdeTColor(int Color);
// The alert text colour of the synchronisation label.
QColor ColorAlertaTexto();

// Whole minutes (hours) between two moments, whatever their order.
int64_t MinutosEntre(TFechaHora A, TFechaHora B);
int64_t HorasEntre(TFechaHora A, TFechaHora B);

// lblReloj / lblReloj1: "HH:mm"; lblFecha / lblFecha1: the date in words.
QString TextoReloj(TFechaHora Ahora);
QString TextoFecha(TFechaHora Ahora);

// The look of lblSincro for the whole minutes since the last synchronisation: bold from 60,
// the alert colour from 720.
struct TEstiloSincro {
  bool Negrita = false;
  bool Alerta = false;
};
TEstiloSincro EstiloEtiquetaSincro(int64_t Minutos);
// "Sincronizado " + the relative time of the last synchronisation.
QString TextoSincronizado(TFechaHora Ultima, TFechaHora Ahora);

inline const QString kTextoSincronizando = QStringLiteral("Sincronizando...");
inline const QString kTextoModoOffline = QStringLiteral("Sincronización Desactivada (Modo Offline)");
inline const QString kTextoVerifiqueUsuario = QStringLiteral("Verifique usuario y contraseña para sincronizar.");

// The minute trigger: at least iSegundosEntreSincro / 60 whole minutes since the last run, not
// in manual mode, and more than one whole minute since the initialisation started.
bool TocaSincronizar(TFechaHora Ultima, int SegundosEntreSincro, bool Manual, TFechaHora InicioInicializacion,
                     TFechaHora Ahora);
// Second "00" of the minute HoraBackup ("HH:mm").
bool EsHoraDeBackup(TFechaHora Ahora, const QString& HoraBackup);
// More than 11 whole hours since the CAEA thread was last started.
bool TocaReiniciarCAEA(TFechaHora UltimoInicio, TFechaHora Ahora);
// More than 59 whole minutes since the last seller-code prompt.
bool TocaCodigoVendedor(TFechaHora UltimoPedido, TFechaHora Ahora);
// At least CadaMinutos whole minutes since the last online-store poll.
bool TocaPedidosTiendaNube(TFechaHora UltimoPoll, int CadaMinutos, TFechaHora Ahora);
// Wrong date: a reading exists and more than 30 whole minutes lie between it and the computer.
bool FechaSistemaMal(TFechaHora HoraInternet, TFechaHora Ahora);

// The customer-display push of one tick: send when the request is at least one whole second
// after the last send and the sender is free; afterwards a request still later than the last
// send by less than a second moves to now.
struct TDecisionBroadcast {
  bool Enviar = false;
  std::optional<TFechaHora> NuevaSolicitud;
};
TDecisionBroadcast DecidirBroadcast(TFechaHora Solicitud, TFechaHora Ultimo, bool Libre, TFechaHora Ahora);

// What a status icon shows. Imagen -1: keep the current picture.
struct TEstadoIcono {
  bool Visible = false;
  int Imagen = -1;
  int Color = kColorTema;
  QString Hint;
  bool operator==(const TEstadoIcono&) const = default;
};
// imgNoInternet from the reachability thread (nullopt: no thread, hidden). Its picture is the
// second icon of its list.
TEstadoIcono EstadoIconoApi(const std::optional<TLecturaApi>& Lectura, TFechaHora Ahora);
// imgRedCableada (Visible only tells to show it: the icons are never hidden here).
TEstadoIcono EstadoIconoCableada(const TEstadoRed& Red);
// The Wi-Fi level of a signal: signal / 25 rounded.
int NivelWifi(int Senal);
// imgWifi; NivelActual is the level the icon shows (-1: none) and is updated.
TEstadoIcono EstadoIconoWifi(const TEstadoRed& Red, int& NivelActual);

// The notices: the certificate expiry (set and 14 days or fewer to go; an unreadable date gives
// no notice) and a recent backup (later than three days ago).
bool CertificadoPorVencer(const QString& safipvto, TFechaHora Ahora);
bool BackupReciente(TFechaHora UltimoBackup, TFechaHora Ahora);

// --- Notices of the header bar ------------------------------------------------------------------

enum class TTipoAviso { Ninguno, NuevaVersion, FechaIncorrecta, CertificadoPorVencer, CopiaDeSeguridad };

// The header's notice label: caption, hint, font colour (nullopt: unchanged) and whether it shows.
struct TAvisoEncabezado {
  TTipoAviso Tipo = TTipoAviso::Ninguno;
  QString Texto;
  QString Hint;
  std::optional<QColor> Color;
  bool Visible = false;
  bool MostrarBotonActualizaciones = false;
};
// The notice of each kind as it is shown.
TAvisoEncabezado AvisoDeTipo(TTipoAviso Tipo);

// --- The window's widgets -----------------------------------------------------------------------

struct TControlesReloj {
  QPointer<QLabel> lblReloj, lblReloj1, lblFecha, lblFecha1;
  QPointer<QLabel> lblSincro;
  QPointer<QWidget> BarraSincro;  // the synchronisation progress bar (a QProgressBar gets the percent)
  QPointer<QWidget> pnlSincro;    // the synchronisation panel
  QPointer<TImagenSVG> imgNoInternet, imgWifi, imgRedCableada;
  QPointer<TListaImagenesSVG> IconosApi;    // the second icon is imgNoInternet's
  QPointer<TListaImagenesSVG> IconosWifi;   // levels 0 to 4
  QPointer<TListaImagenesSVG> IconosRed;    // the first icon is imgRedCableada's
  QPointer<TMostrovaHeader> Encabezado;
};

class TRelojPrincipal : public QObject {
  Q_OBJECT
public:
  explicit TRelojPrincipal(QObject* parent = nullptr);
  ~TRelojPrincipal() override;

  TControlesReloj Controles;

  QTimer tmrSegundos;     // 1000 ms, started by the window
  QTimer tmrSincronizar;  // 60000 ms, started at the end of the initialisation

  // Set by the window.
  bool Inicializado = false;
  TFechaHora InicioInicializacion;
  // The wrong-date flag (also read by the checkout).
  bool FechaSistemaIncorrecta = false;
  // The sale whose customer-display request fields (SolicitudBroadcast, UltimoBroadcast,
  // BroadcastLibre) the push reads and moves; the window hands it. Empty or null: no push.
  std::function<TVentaEnCurso*()> VentaEnCurso;
  // Times of the last CAEA start, seller-code prompt, online-store poll; notices on screen.
  TFechaHora UltimoInicioInformarCAEA;
  TFechaHora UltimoPedidoCodigoVendedor;
  TFechaHora UltimoPollTiendaNube;
  TFechaHora NotificacionesEnPantalla;

  // --- Readings (empty: no such thread or object) ---
  std::function<std::optional<TLecturaApi>()> LeerEstadoApi;
  std::function<std::optional<TLecturaHoraInternet>()> LeerHoraInternet;
  std::function<std::optional<TEstadoRed>()> LeerEstadoRed;
  std::function<bool()> SincronizacionManual;  // actSincronizacionManual checked
  std::function<bool()> ModoOffline;           // actMainModoOffline checked
  std::function<bool()> DialogoCodigoAbierto;  // a code dialog is open
  std::function<bool()> ActualizacionPendiente;
  std::function<TFechaHora()> UltimaActualizacionClima;

  // --- Calls into other features (empty: nothing happens) ---
  std::function<void()> DetenerInformarCAEA;
  std::function<void()> IniciarInformarCAEA;
  std::function<void()> actCodigoVendedorExecute;
  std::function<void()> DispararPedidosTiendaNube;  // raises the run-now flag of both threads
  std::function<void()> EjecutarBroadcastCustomerDisplay;
  std::function<void()> ActualizarSistemaDesdeFS;
  std::function<void()> CargarNotificaciones;
  std::function<void()> IniciarConectorLAN;
  std::function<void()> DetenerConectorLAN;
  std::function<void()> ConfigurarInterfaz;
  std::function<void()> actConfigActualizarClima;
  std::function<void()> VigilarConectores;          // the connector watchdogs of the minute timer
  std::function<void()> actConfigActualizarExecute;  // the click of the new-version notice
  // The backup window shown modally; true when it ended OK. Installed by the constructor
  // (TfrmBackup, themed, with its screen views); tests replace it.
  std::function<bool()> MostrarVentanaBackup;
  // The pause of the refused login (a local event loop by default); tests replace it.
  std::function<void(int Ms)> Esperar;

  // --- Handlers ---
  void tmrSegundosTimer();
  void tmrSincronizarTimer();
  // Starts a synchronisation thread unless one exists or synchronisation is forbidden.
  void EjecutarSincronizacion();
  // Allows synchronisation again and runs EjecutarSincronizacion.
  void actConfigSincronizarExecute();
  // Sets the stop flag; with a thread: unbinds it, asks it to stop, forgets it. True when a
  // thread was running.
  bool DetenerSincro();
  // Waits (pumping events) up to Ms for a stopping or running thread to end; true when none is
  // left. For the window's close, before the database closes.
  bool EsperarFinSincro(int Ms);
  // Hides the progress bar, repaints the synchronisation panel, pumps the message queue.
  void Showstatus();

  bool SincronizacionEnCurso() const;
  bool SincronizacionPermitida() const { return PermitirSincronizacion_; }
  int CorridasIniciadas() const { return CorridasIniciadas_; }
  // The Resultado of the last run that ended (nullopt: none yet).
  std::optional<bool> UltimoResultadoSincro() const { return UltimoResultado_; }

  // --- Notices ---
  void AvisoFechaSistema(bool Correcta);
  void AvisoNuevaVersion();
  void AvisoFechaIncorrecta();
  void AvisoCertificadoPorVencer();
  void AvisoCopiaDeSeguridad();
  // The periodic background service's check: certificate expiry and backup reminder.
  void RevisarAvisosDeFondo();
  // The click on the notice label: the current notice's action.
  void ClickAviso();
  const TAvisoEncabezado& AvisoActual() const { return Aviso_; }

  // The status handler of the running synchronisation (Pendientes steps still ahead).
  void EstadoSincro(int Pendientes);

signals:
  // The header's notice label must show (or hide) this notice.
  void AvisoEncabezado(const TAvisoEncabezado& Aviso);
  // A synchronisation run ended with its Resultado.
  void SincronizacionTerminada(bool Resultado);

private:
  struct TVinculo {
    TRelojPrincipal* Reloj = nullptr;
  };
  void Paso(const char* Nombre, const std::function<void()>& f);
  void MostrarBarraSincro(bool Visible);
  void ActualizarBarraSincro();
  void EtiquetaSincro();
  void Reloj();
  void BackupProgramado();
  void LoginRechazado();
  void IconoApi();
  void HoraInternet();
  void IconosRed();
  void AplicarIcono(TImagenSVG* Icono, TListaImagenesSVG* Lista, const TEstadoIcono& Estado, TEstadoIcono& Actual);
  void MostrarAviso(const TAvisoEncabezado& Aviso);
  void EnEstadoHilo(bool Estado);
  void FinSincronizacion(tSincronizar& Hilo);

  QPointer<tSincronizar> Hilo_;
  QPointer<tSincronizar> HiloSaliente_;  // stopped or reported done, still winding down
  std::shared_ptr<TVinculo> Vinculo_;
  bool PermitirSincronizacion_ = true;
  bool LoginRechazadoAvisado_ = false;
  int CorridasIniciadas_ = 0;
  std::optional<bool> UltimoResultado_;
  TFechaHora UltimoBackupDisparado_;
  bool AlertaSincroAplicada_ = false;
  int NivelWifi_ = -1;
  TEstadoIcono IconoApi_, IconoWifi_, IconoCableada_;
  TAvisoEncabezado Aviso_;
};
