#pragma once
// The long-lived services of the point of sale that the main window owns: the customer-display
// websocket server (8080) and the HTTP daemon (8000), the cloud and LAN order connectors, the LAN
// discovery and its answer on UDP port 8000, the price-checker server, the Clover and SiTef payment
// devices, the Cashlogy cash machine, the serial barcode scanner, the CAEA reporting thread and
// the background threads started at login (token, online orders, print spooler).
//
// This class decides when each one starts and stops (the settings checks) and keeps the state of
// the window's status icons. The services themselves are built by their own subsystems and reach
// this class through ONE registry of hooks, filled at start-up by the program's entry: while a
// service is not installed, starting it logs "Servicio no disponible: " + its name (once) and its
// icon stays hidden. Every start is guarded: a failing service is logged and the window goes on.
//
// Start and stop routines run on the main thread. A service reports back through the
// TAvisosServicio it is given when started; those calls may come from any thread and are carried
// to the main thread (queued) before they touch the icon state.

#include "app/ureloj_principal.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

// --- Names of the services in the registry ----------------------------------------------------

namespace NombreServicio {
inline const QString ServidorWS = QStringLiteral("TWebServerSocketServer");   // port 8080
inline const QString ServidorHTTP = QStringLiteral("TTCPHttpDaemon");         // port 8000
inline const QString ConectorWeb = QStringLiteral("tMostrovaConnector");
inline const QString ConectorLAN = QStringLiteral("TMostrovaLanConnector");
inline const QString DescubrimientoLAN = QStringLiteral("TZeroConfig");
inline const QString ServidorUDP = QStringLiteral("UDPServer");
inline const QString VerificadorPrecios = QStringLiteral("TVerificadorPrecioTCP");  // port 9101
inline const QString Clover = QStringLiteral("Clover");
inline const QString CliSiTef = QStringLiteral("TCliSiTefConnector");
inline const QString Cashlogy = QStringLiteral("TCashlogyThread");
inline const QString Scanner = QStringLiteral("Scanner");
inline const QString InformarCAEA = QStringLiteral("TInformarCAEAThread");
inline const QString Token = QStringLiteral("TTokenThread");
inline const QString PedidosYa = QStringLiteral("TPedidosYaThread");
inline const QString MercadoPago = QStringLiteral("TMercadoPagoThread");
inline const QString TiendaNube = QStringLiteral("TTiendaNube");
inline const QString ProductosTiendaNube = QStringLiteral("TProductosTiendaNube");
inline const QString Spooler = QStringLiteral("TSpooler");
}  // namespace NombreServicio

// --- Names of the status icons ------------------------------------------------------------------

namespace NombreIcono {
inline const QString PedidosWeb = QStringLiteral("imgPedidosWeb");
inline const QString PedidosWebNO = QStringLiteral("imgPedidosWebNO");
inline const QString PedidosLan = QStringLiteral("imgPedidosLan");
inline const QString PedidosLanNO = QStringLiteral("imgPedidosLanNO");
inline const QString Clover = QStringLiteral("imgClover");
inline const QString CliSiTef = QStringLiteral("imgCliSiTef");
inline const QString ScannerSerial = QStringLiteral("imgScannerSerial");
inline const QString TimerTask = QStringLiteral("imgTimerTask");
inline const QString Spooler = QStringLiteral("imgSpooler");
inline const QString DiscoLleno = QStringLiteral("imgDiscFull");
}  // namespace NombreIcono

// The icon state is the window's one kind (TEstadoIcono, with the clock's icons): Visible, Hint,
// and the picture, of which only the scanner has two.
inline constexpr int kImagenScannerActivo = 0;
inline constexpr int kImagenScannerError = 1;
// The spooler's icon: jobs in the theme's icon colour, an error in pure red.
inline constexpr int kImagenSpoolerTrabajos = 0;
inline constexpr int kImagenSpoolerError = 1;
// The CAEA reporting's icon, the same two colours: running, failed.
inline constexpr int kImagenCAEAInformando = 0;
inline constexpr int kImagenCAEAError = 1;

// --- The registry -------------------------------------------------------------------------------

// What a running service reports. Each member is set by TServiciosPrincipal before Iniciar is
// called and may be called from any thread; a service calls only those that apply to it.
struct TAvisosServicio {
  // Connectors: logged in (cloud) or connected (LAN). Clover: connected, with
  // {authentication token, device identification 1, device identification 2}.
  std::function<void(const QStringList& Datos)> Conectado;
  std::function<void()> Desconectado;
  // Scanner: its state, 0 inactive, 1 active, 2 error. Spooler: 0 hidden, 1 jobs, 2 error.
  std::function<void(int Estado)> Estado;
  // Spooler: the free space of the data folder's disk is low (the disk icon).
  std::function<void(bool Poco)> PocoEspacio;
  // A text from the service: Clover's pairing code, the LAN master's discovered address. (The
  // scanner types its codes into its box itself.)
  std::function<void(const QString& Texto)> Dato;
  // Cashlogy: the operation it was started for has ended.
  std::function<void(bool Exito)> Terminado;
  // Websocket server: a page connected (it is sent the whole customer-display state).
  std::function<void()> ClienteConectado;
  // Connectors: every received message (the LAN master's order list; any text of the cloud).
  std::function<void(const QString& Texto)> Mensaje;
  // Cloud connector: the payload of a new order and of a changed order, as compact JSON.
  std::function<void(const QString& Pedido)> PedidoNuevo;
  std::function<void(const QString& Pedido)> PedidoCambiado;
};

// One service as its subsystem installs it.
struct TServicio {
  // Creates and starts the service with its parameters (each operation below names the keys it
  // passes). A failure raises (any exception; its text is logged). The SiTef hook returns the
  // configuration's return code (0 = configured) and raises "No existe la libreria: " + the
  // library's path when the library cannot be loaded; the other hooks return 0.
  std::function<int(const QVariantMap& Parametros, const TAvisosServicio& Avisos)> Iniciar;
  // Asks the service to stop; never blocks for long (a thread's stop flag, a socket close).
  std::function<void()> Detener;
  // Waits at most Milisegundos for the service to have ended (its thread joined) and frees it;
  // true when it has. Empty: the service has ended once Detener returns.
  std::function<bool(int Milisegundos)> Esperar;
  // Whether the service exists and runs. Empty: what this class started and did not stop.
  std::function<bool()> Activo;
  // Whether the device answers (SiTef: a PIN pad is present). Empty: the same as Activo.
  std::function<bool()> Listo;
};

// Installs (or replaces) a service under its name; an empty Iniciar removes it.
void InstalarServicio(const QString& Nombre, TServicio Servicio);
void QuitarServicio(const QString& Nombre);
std::optional<TServicio> ServicioInstalado(const QString& Nombre);
// Removes every service (tests).
void QuitarTodosLosServicios();

// The addresses the services need per installation (CloverUrlSandbox, CloverUrlProduccion,
// CliSiTefServidorSSL1/2, CUITSoftwareHouse) are settings of config.json, and so are the Clover
// terminal's application id and serial number (CloverIdAplicacion, CloverNumeroSerie).

inline const QString kCloverNombrePOS = QStringLiteral("Mostrova Desktop");

// --- Small computations ------------------------------------------------------------------------

// The table refresh timer for the setting RefrescarCada: enabled exactly when it is not 0; for
// 1 to 4 the interval 500, 1000, 5000, 10000 ms, otherwise the timer's current interval.
struct TRefrescoMesas {
  bool Habilitado = false;
  int Intervalo = 1000;
};
TRefrescoMesas ConfigurarRefrescoMesas(int RefrescarCada, int IntervaloActual);

// The look of the table button: the open table's order asked for the bill (state 7), the sale
// total rounded to two decimals is 0 (free), or otherwise occupied.
enum class TAspectoMesa { Libre, Ocupada, PideCuenta };
TAspectoMesa AspectoBotonMesa(int EstadoPedido, double TotalVenta);

// Whether SiTef's server is one of the two TLS addresses of the service (letter case and outer
// blanks ignored; an empty address matches nothing).
bool CliSiTefEsProduccion(const QString& Servidor);

// --- The window's services ---------------------------------------------------------------------

class TServiciosPrincipal : public QObject {
  Q_OBJECT
public:
  explicit TServiciosPrincipal(QObject* parent = nullptr);
  // Asks whatever still runs to stop, without waiting; the window calls DetenerTodo before.
  ~TServiciosPrincipal() override;

  // At initialisation, in this order: Clover (when UsarClover and CloverHost not blank), SiTef,
  // the LAN discovery / LAN connector / discovery answer, the cloud connector (when UsarCarritoWEB and
  // delivery or pickup on the web), the price-checker server (bUsarVerificadorDePrecios).
  void IniciarAlInicializar();

  // Once: the websocket server and the HTTP daemon, when some point-of-sale feature uses them.
  void IniciarServidores();
  static bool ServidoresRequeridos();

  void IniciarConectorWeb();
  void DetenerConectorWeb();
  static bool ConectorWebRequerido();

  void IniciarConectorLAN();
  void DetenerConectorLAN();
  // Discovery when the master's address is discovered, the connector when it is known, the
  // discovery answer (UDP port 8000, ParametrosServidorUDP) when this station takes no LAN orders.
  void IniciarServiciosLAN();

  // Where the discovery answer and the HTTP server listen: the setting DireccionServidorLAN
  // trimmed, "0.0.0.0" (every address) when blank. Under the test runners' MOSTROVA_SOLO_LOOPBACK=1
  // an address outside 127.0.0.0/8 becomes 127.0.0.1, so no run answers the real network.
  static QString DireccionServidoresLAN();

  void IniciarVerificadorPrecios();
  void InicializarClover();
  void InicializarCliSiTef();

  // The cash machine's initialise (0) and finalise (1) operations, in its thread.
  void IniciarCashlogy();
  void FinalizarCashlogy();

  // Restarts the serial barcode scanner (at creation and after product edits).
  void IniciarScanner();
  void ActualizarIconoScanner(int Estado);
  // The scanner's icon shown or hidden with its state kept (a window that lends the scanner its box).
  void MostrarIconoScanner(bool Visible);

  void IniciarInformarCAEA();
  void DetenerInformarCAEA();

  // The login's background threads (token, PedidosYa, MercadoPago, the two Tienda Nube
  // threads), each only when not running, each guarded.
  void IniciarHilosDeFondo();
  // The print spooler, started once the window is on screen.
  void IniciarSpooler();

  // The one-second clock, when the current second is a multiple of 10.
  void RevisarConectorLAN();
  // The synchronisation timer's tick: a connector whose "off" icon shows is stopped while its
  // settings still ask for it; a cloud connector stopped so is created again on the next tick.
  void VigilarConectores();

  // After the settings changed: every service is started, stopped or restarted (new
  // parameters) to match them. The servers are touched only once IniciarServidores ran.
  void ReaplicarAjustes();

  // Stops every running service, producers first (devices, connectors, order threads), the token
  // and CAEA threads, the scanner, the servers, and the spooler last, each asked and waited for in
  // turn within one overall bound. A service still running when the bound is spent is abandoned:
  // logged, signalled and returned by name. The window calls it before the shared database
  // connection closes.
  QStringList DetenerTodo(int msMaximo);

  bool Activo(const QString& Nombre) const;
  // Whether the service answers now: its own Listo (the HTTP daemon: its listener is bound),
  // else Activo; false when it is not installed or the probe raises.
  bool Listo(const QString& Nombre) const;
  TEstadoIcono Icono(const QString& Nombre) const;
  QHash<QString, TEstadoIcono> Iconos() const { return Iconos_; }

  // Records an event row (code, text); InsertarRegistro unless replaced (tests).
  std::function<bool(int, const QString&)> RegistrarEvento;

signals:
  void IconoCambiado(const QString& Icono, const TEstadoIcono& Estado);
  // A page connected to the websocket server: the window sends it the customer-display state.
  void ClienteConectadoPantalla();
  void ServicioAbandonado(const QString& Nombre);
  // The cloud connector's messages (any text, a new order's and a changed order's payload).
  void MensajeWebRecibido(const QString& Texto);
  void PedidoWebRecibido(const QString& Pedido);
  void PedidoWebCambiado(const QString& Pedido);
  // The LAN master's order list.
  void MensajeLANRecibido(const QString& Texto);

private:
  enum class TArranque { Iniciado, NoDisponible, Fallo };
  TArranque Iniciar(const QString& Nombre, const QVariantMap& Parametros, int* Retorno = nullptr,
                    QString* Error = nullptr);
  // Asks and waits; false when it did not end within the time.
  bool Detener(const QString& Nombre, int Milisegundos);
  // Keeps the service as it is, starts it, stops it or restarts it with new parameters.
  void Ajustar(const QString& Nombre, bool Requerido, const QVariantMap& Parametros);
  TAvisosServicio AvisosPara(const QString& Nombre);
  void EnHiloPrincipal(std::function<void()> Accion);
  void FijarIcono(const QString& Nombre, bool Visible, const QString& Hint = {}, int Imagen = -1);
  void MostrarIcono(const QString& Nombre, bool Visible);

  void ConectorWebConectado();
  void ConectorWebDesconectado();
  void ConectorLANConectado();
  void ConectorLANDesconectado();
  void CloverConectado(const QStringList& Datos);
  void MaestroLANDescubierto(const QString& Direccion);
  void EstadoInformarCAEA(int Estado);
  void CashlogyTerminado(int Operacion, bool Exito);
  void EjecutarCashlogy(int Operacion);

  QVariantMap ParametrosConectorWeb() const;
  QVariantMap ParametrosConectorLAN() const;
  QVariantMap ParametrosServidores(const QString& Nombre) const;
  // "Direccion", "Puerto" 8000, "idEmpresa", "idPV", "nombrePV", "ModoKVS" as they are now.
  QVariantMap ParametrosServidorUDP() const;
  QVariantMap ParametrosClover() const;

  QHash<QString, TEstadoIcono> Iconos_;
  QSet<QString> Iniciados_;                 // started here and not stopped
  QHash<QString, QVariantMap> Parametros_;  // the parameters each was started with
  QSet<QString> NoDisponiblesAvisados_;     // "not available" logged once per service
  bool ServidoresPedidos_ = false;
};
