#pragma once
// The main window: the sale screen's frame, its start-up and its closing. The in-memory tables
// it shows are TTablasPrincipales (app/utablas_principales.h), made beside it; the
// synchronisation reaches them and the window through TVentanaPrincipalSincro, which the window
// installs while it exists.
//
// The window's implementation is split by concern: umain.cpp (creation, the login hand-over,
// the first show), umain_inicializar.cpp (Incializar and the tables), umain_cerrar.cpp (closing),
// umain_tema.cpp (fonts, theme colours, web-app buttons, window position); the sale on screen is
// TPantallaVenta (app/umain_venta.h), made in the creation and owned by the window.

#include "app/utablas_principales.h"
#include "kit/uformbase.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "printing/ucustomerdisplay.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QRecursiveMutex>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class QProgressBar;
class QSplitter;
class QThread;
class TfrmLogin;
class TfrmSplash;
class TImagenSVG;
class TMostrovaHeader;
class TListaImagenesSVG;
class TVentanaPrincipalSincro;
class TVentanaPrincipalCuentas;
class TVentanaPrincipalFE;
class TVentanaPrincipalCatalogo;
struct TAvisoEncabezado;
struct TGeometriaVentanaPrincipal;
class TComandosPrincipales;
class TServiciosPrincipal;
class TRelojPrincipal;
class TCheckAPIConnection;
class TCheckInternetTime;
class tOpenClima;
class TArchivosThread;
class TMostradorVenta;
class TMotorPromociones;
class TPantallaVenta;
class TPestanaVentas;
class TPestanaCompras;
class TPestanaStock;
class TPestanaCaja;
class TPanelesPrincipal;
class TPrincipalCobro;
class TPedidosVenta;
class TMesaActual;
class TIngresoPedidosOnline;
class IVentanaMesas;
class TImpresionPrincipal;
class IVistaPedidos;
struct TDriversFiscales;
class TVentaEnCurso;
struct TUltimaVentaComanda;
class TClientePedidosLAN;
class TfrmPagar;
class TDataSet;
class TfrmConsultaDePrecios;

// ConectadoANube (the cloud answers this session) is with the cloud client, sync/unube.h.
// Set by the update installation: the close then asks nothing and shows no countdown.
extern bool CerrandoParaActualizar;
// The screen's pixels per inch over 96, computed when the main window is created.
extern double FactorEscalaPantalla;

// Whether the command line asks for kiosk mode ("--fullscreen" or "-F").
bool ArgumentoPantallaCompleta(const QStringList& Argumentos);

// One window the main window holds for the life of the program (number input, line editor...):
// its factory name and the window, nullptr while nobody installed the factory. Held through a
// QPointer: a window its own subsystem replaces (the payment window) is never freed twice.
struct TDialogoPrincipal {
  QString Nombre;
  QPointer<QWidget> Ventana;
};

class TfrmMain : public TfrmBase {
  Q_OBJECT
public:
  // Argumentos: the program's command line (QCoreApplication::arguments() when empty). Tablas:
  // the in-memory tables, which must outlive the window; none: the window makes and owns its own.
  explicit TfrmMain(QWidget* parent = nullptr, const QStringList& Argumentos = {},
                    TTablasPrincipales* Tablas = nullptr);
  ~TfrmMain() override;

  // --- Start-up ---
  // The after-construction hand-over: reads the login's user name, runs Incializar, starts the
  // background threads and shows the window. Login may be null (the login already ended).
  void MostrarLogin(TfrmLogin* Login);
  // The one-time initialisation behind the splash; does nothing when already initialised.
  void Incializar();
  void ActualizarPV();
  void FormShow();
  // The start call queued by the first show: splash away, sale cleared, position restored,
  // spooler, seller code.
  void IniciarDespuesDeMostrar();
  // The customer display that the login opens in the companion browser on the second monitor
  // (app/umain_navegador.cpp): opened after the window shows, ended by FormDestroy. The process
  // id, 0 while none runs.
  void AbrirPantallaClienteEnNavegador();
  void CerrarPantallaClienteEnNavegador();
  qint64 ProcesoPantallaCliente() const { return m_procesoPantallaCliente; }

  // --- Look ---
  void CargarFuentes();
  void RemoverFuentes();
  void ConfigurarIconosTema();
  void AplicarTema();
  void RestaurarPosicionVentana();
  // The left panel's splitter at that width (the quick-access panel takes the rest).
  void PosicionarSplitter(int Posicion);
  // What the settings store writes of the window: its bounds (the frame's top-left corner and
  // the client size, as they are applied again), its un-maximised bounds and its state.
  TGeometriaVentanaPrincipal GeometriaParaGuardar() const;
  void CargarBotonesWebApps();
  // The address a web-app row opens: trimmed, "https://" prefixed when it has no scheme.
  static QString DireccionWebApp(const QString& Url);

  // --- Closing (run by closeEvent in this order; public so tests can drive them) ---
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  // The close a signal asks for (SIGTERM, SIGINT, SIGHUP): the windows open over this one are
  // dismissed, then the window closes as a forced close does, asking nothing; the message loop
  // ends once it is closed.
  void CerrarPorSenal();
  bool CerrandoPorSenal = false;
  // Set once a restart stopped the window's threads: the close that ends this instance asks
  // nothing more (what the restart needed was asked before it).
  bool CerrandoParaReiniciar = false;

  // --- In-memory tables ---
private:
  std::unique_ptr<TTablasPrincipales> m_tablasPropias;  // when the window was given none

public:
  // The sale screen's tables, made beside the window (by the start-up, or by the window itself
  // when it is given none); other subsystems find them by name (TTablasPrincipales::TablaEnMemoria).
  TTablasPrincipales& Tablas;

  // --- State of the start-up ---
  bool Creando = false;
  bool Inicializado = false;
  QDateTime UltimoInicioInformarCAEA;
  bool PantallaCompletaPorArgumento = false;
  QStringList Argumentos;
  // --- The sale on screen ---
  // The one sale in progress over the window's tables, its counter, its promotions engine and its
  // screen. The sale's values are the window's: its totals (TotalVenta ...), CantidadAAgregar,
  // NumeroMesaActual, the seller (the current row of Vendedores) and the lock around the
  // numbering of new lines (CandadoRenglones).
  std::unique_ptr<TVentaEnCurso> Venta;
  std::unique_ptr<TMostradorVenta> Mostrador;
  std::unique_ptr<TMotorPromociones> MotorPromociones;
  TPantallaVenta* PantallaVenta = nullptr;
  // The right-hand tabs: quick access, notices, the customisable panel (app/umain_paneles.h).
  TPanelesPrincipal* Paneles = nullptr;
  // --- The charge (app/umain_cobro.cpp) ---
  // The sale host over this window's tables and controls; the charge command runs through it.
  std::unique_ptr<TPrincipalCobro> PrincipalCobro;
  // The serial fiscal drivers of the main and the alternative printer, installed in the program's
  // two accessors from creation to closing; both report their progress in lblInfo.
  std::unique_ptr<TDriversFiscales> DriversFiscales;
  void actMainGrabarExecute();
  // The diagnosis's test document (app/umain_diagnostico.cpp): the first product at quantity 1
  // and price 1.0000 charged in test mode, as a sale or, with NotaDeCredito, as its return
  // (TipoOperacion 1). True when the test charge succeeded and stored its document.
  // NoPermitirVentasSinStock, the test mode
  // and TipoOperacion are as before afterwards, however it ended. Refused (false, logged) while
  // the sale on screen holds lines or belongs to a table or a delivery. Never raises.
  bool EmitirComprobanteDePrueba(bool NotaDeCredito);
  // The Clover status icon: the terminal's identity when it is connected and ready, else why not.
  void imgCloverClick();
  // The customisable panel's payment buttons (the card button's hint holds the plan's id).
  void PanelPersonalizable1ClickButtonPagoEfectivo(QWidget* Boton);
  void PanelPersonalizable1ClickButtonPagoTarjeta(QWidget* Boton);
  void PanelPersonalizable1ClickButtonPagoCheque(QWidget* Boton);
  // --- The orders (app/umain_pedidos.cpp) ---
  // The one order store over the sale in progress, and the window side it shows through; the
  // boards and the reprints call it directly (orders/upedidos_venta.h says what each call does).
  std::unique_ptr<TPedidosVenta> PedidosVenta;
  std::unique_ptr<IVistaPedidos> VistaPedidos;
  void PanelPersonalizable1ClickButtonPagoTransferencia(QWidget* Boton);
  // --- Pedidos web: the online order intake (app/umain_pedidosweb.cpp) ---
  // The cloud connector's three events, bound to Enlaces when they are empty: any message (does
  // nothing), a new order ("chime.wav", stored, then acknowledged), a changed order ("chimeu.wav").
  std::unique_ptr<TIngresoPedidosOnline> IngresoPedidos;
  void EnlazarPedidosWeb();
  void AlRecibirMensajeWeb(const QString& Texto);
  void AlRecibirPedidoWeb(const QString& Pedido);
  void AlCambiarPedidoWeb(const QString& Pedido);
  bool ProcesarPedidoWeb(const QString& Pedido);
  bool ActualizarEstadoPedidoWeb(const QString& Pedido);
  TIngresoPedidosOnline& Ingreso();

  // --- tienda nube: the online store's threads (app/umain_tiendanube.cpp) ---
  // The registry's two services (the start-up installs them once); the threads' main-thread
  // calls reach the window while it exists.
  static void InstalarHilosTiendaNube();
  // Raises Pendiente of both threads that run, so each starts a pass within a second.
  static void DispararPedidosTiendaNube();
  // Points the clock's trigger (and the settings window's "Descargar Ahora") at the threads.
  void EnlazarTiendaNube();
  // After each imported order: the chime and the lit delivery-list button.
  void AvisarPedidoTiendaNube();
  // After a product download: the changed rows (quoted ids joined by ",") read again into the
  // in-memory products, back on the product that was current.
  void RefrescarProductosTiendaNube(const QString& Ids);
  // --- The current table (app/umain_mesas.cpp) ---
  // The table routines over the sale and the order store (orders/umesa_actual.h) and the window
  // side they show through; the pending-order reminder (5 s, from the creation on).
  std::unique_ptr<IVentanaMesas> VentanaMesas;
  std::unique_ptr<TMesaActual> Mesas;
  QTimer tmrAvisoPedidosPendientes;
  // The table the picker holds as chosen (the last one switched to while there is no picker).
  int NumeroDeMesaElegida() const;
  // The switch to the picker's chosen table, and to a given one; a failure is shown.
  void CambiarAMesa();
  void CambiarAMesa(int Mesa);
  // The table bar reloaded once and redrawn, the picker's tables repainted (all, or one).
  void RepintarBarraMesas();
  void RepintarMesas();
  void RepintarMesa(int Mesa);
  // --- The customer display (app/umain_fuentecd.cpp) ---
  // The open orders of the last display document that carried them.
  TMemTable tblPedidosKVS;
  // What the display document reads of this window (TCustomerDisplay::GenerarJSON).
  TFuenteCustomerDisplay& FuenteCustomerDisplay();

private:
  std::unique_ptr<TFuenteCustomerDisplay> m_fuenteCD;

public:
  // --- Kitchen orders, their reprints and the pre-bills (app/umain_comandas.cpp) ---
  // The sales list, the chosen sale's items and its payments (the sales tab fills them).
  TMemTable sqlqyVentas, sqlqyVentasItems, sqlqyDetallePagos;
  // The charge's kitchen-order step, the line deletion's cancelled-line ticket and the reprint command.
  void CrearComandas();
  // The last counter sale of the kitchen order: the charge's document and typed name, its order.
  TUltimaVentaComanda UltimaVentaComanda() const;
  void ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido, bool EsCAEA);
  void ImprimirPorPOSComanda(const QString& TipoComprobante, int NumeroComprobante, bool EsCAEA, const QString& Impresora);
  void actVentasReImprimirEnLaComanderaExecute();
  void ReImprimirPorPOSComandaVenta(const QString& Impresora, int Mesa);
  void ReImprimirPorPOSComanda(const QString& Impresora, int Mesa);
  void ImprimirPorPOSVale(const QString& TipoComprobante, qint64 NumeroComprobante, const QString& Impresora);
  void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa);
  void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa);
  QWidget* pnlVenta = nullptr;  // the sale screen's area: the lines, the product and customer lists
  // --- The print commands and report documents (app/umain_imprimir.cpp) ---
  std::unique_ptr<TImpresionPrincipal> Impresion;
  void CrearImpresion();
  void CrearVentas();             // the sales tab, its hooks and its list's commands
  void InstalarComandosVentas();  // the commands on the chosen sale
  void CrearCompras();            // the purchases tab, after the sales tab, and its commands
  void CrearStock();              // the stock tab, after the purchases tab, its entry and its commands
  void CrearCaja();               // the cash tab, after the stock tab, and its commands
  // The cash tab's lists read again after a manual cash movement is recorded; empty while the tab
  // is not there (app/umain_caja_mov.cpp calls it).
  std::function<void()> RecargarCajas;
  // The catalogue's side of the window (app/umain_catalogo.cpp): what the catalogue's windows
  // read of it, installed while it lives and taken out when it closes.
  void CrearCatalogo();
  void QuitarCatalogo();
  // The serial scanner's side of the window (app/umain_scanner.cpp): the registry's scanner
  // typing into edtProducto, filled at creation unless something other than a window filled it,
  // and taken out when the window closes; and the scanner started on another box (the product
  // editor's code box) with the icon still following its state.
  void InstalarScanner();
  void QuitarScanner();
  void IniciarScannerEn(QLineEdit* Edit);
  // The label scales' side of the window (app/umain_balanzas.cpp): the counter's serial scale,
  // its progress in lblInfo.
  void CrearBalanzas();

  // --- Controls ---
  TMostrovaHeader* MostrovaLiteHeaderMain = nullptr;
  QWidget* pnlPRDSup = nullptr;
  // The body under the header: the left panel and the quick-access panel either side of the
  // splitter.
  QSplitter* Splitter = nullptr;
  QWidget* pnlLeftClient = nullptr;
  QWidget* pnlCliente = nullptr;
  QWidget* pnlListProductos = nullptr;
  QWidget* pnlAccesoRapido = nullptr;
  QWidget* pnlSincro = nullptr;
  QWidget* pnlBotonesRapidos = nullptr;
  QWidget* pnlOcultos = nullptr;
  QLabel* pnlOperador = nullptr;
  QLabel* lblPuntoDeVenta = nullptr;
  QLabel* lblDireccion = nullptr;
  QLabel* lblEmpresa = nullptr;
  QLabel* lblInfo = nullptr;
  QLabel* lblReloj = nullptr;
  QLabel* lblReloj1 = nullptr;
  QLabel* lblFecha = nullptr;
  QLabel* lblFecha1 = nullptr;
  QProgressBar* pbSincro = nullptr;
  TImagenSVG* imgPedidosWeb = nullptr;
  TImagenSVG* imgPedidosWebNO = nullptr;
  TImagenSVG* imgNoInternet = nullptr;
  TImagenSVG* imgClover = nullptr;
  TImagenSVG* imgLock = nullptr;
  TImagenSVG* imgPedidosLan = nullptr;
  TImagenSVG* imgPedidosLanNO = nullptr;
  TImagenSVG* imgCliSiTef = nullptr;
  TImagenSVG* imgWifi = nullptr;
  TImagenSVG* imgRedCableada = nullptr;
  TImagenSVG* imgTimerTask = nullptr;
  TImagenSVG* imgSpooler = nullptr;
  TImagenSVG* imgScannerSerial = nullptr;
  TImagenSVG* imgDiscFull = nullptr;
  TImagenSVG* imgEmpresaLogo = nullptr;
  TListaImagenesSVG* BGRASVGImageList1 = nullptr;  // minus, plus, delete, edit
  // --- The weather (app/umain_clima.cpp) ---
  // Beside the first clock (pnlClima holds the five labels and imgClima); lbltempactual1 and
  // imgClima1 on the second clock's panel. Empty until the first fetch that brought a temperature.
  QWidget* pnlClima = nullptr;
  QLabel* lblLocalidad = nullptr;
  QLabel* lbltempactual = nullptr;
  QLabel* lbltempmin = nullptr;
  QLabel* lbltempmax = nullptr;
  QLabel* lblClima = nullptr;
  QLabel* lbltempactual1 = nullptr;
  TImagenSVG* imgClima = nullptr;
  TImagenSVG* imgClima1 = nullptr;
  TListaImagenesSVG* BGRASVGImageListClima = nullptr;  // the 49 weather icons (app/uiconosclima.cpp)
  // "Actualizar Clima": with a locality or both coordinates, a fetch through Enlaces.IniciarClima
  // (none while one still runs); otherwise nothing.
  void actConfigActualizarClimaExecute();
  // The fetch's thread (tOpenClima, app/uclima.h), registered with the window's threads.
  void IniciarHiloClima();
  void ConstruirClima(QWidget* Padre);
  // The ended fetch's result on screen. Nothing for a Sender that is no tOpenClima or a
  // temperature still "--"; otherwise the labels, hints, icons and the last-fetch time.
  void ClimaOnComplete(QObject* Sender);
  QImage ImagenFondo;

  // The window's actions by object name, in any case (the commands' module creates them). A name
  // no action carries is a fault: it is written to the error log and answered with a dead action,
  // hidden and disabled, carrying the property kPropiedadComandoDesconocido (app/ucomandos.h).
  QAction* Accion(const QString& Nombre);

  // The windows created once at start-up, in the order they are created.
  QList<TDialogoPrincipal> Dialogos;
  QWidget* Dialogo(const QString& Nombre) const;

  // --- The pieces beside the window (owned by it) ---
  TComandosPrincipales* Comandos = nullptr;  // actions, menus, frame handlers
  TServiciosPrincipal* Servicios = nullptr;  // services, devices, connectors, their icons
  TRelojPrincipal* Reloj = nullptr;          // tmrSegundos, tmrSincronizar, notices
  QTimer tmrComandera;                       // the kitchen-order check (30 s)

  // --- Network threads of the window ---
  QPointer<TCheckInternetTime> HiloHoraInternet;
  QPointer<TCheckAPIConnection> HiloConexionApi;
  QPointer<TArchivosThread> HiloArchivos;
  // The weather fetch under way (app/umain_clima.cpp): no second one starts meanwhile.
  QPointer<tOpenClima> HiloClima;
  // The internet-time and cloud-reachability threads (window creation).
  void IniciarHilosRed();
  // The file-download thread (after login; it ends by itself after its pass).
  void IniciarHiloArchivos();
  // The favicon of web-app button i (1 to 3).
  void IniciarFaviconWebApp(int Boton, const QString& Direccion);

  // --- Worker threads ---
  // A thread the window started (or a service's thread): asked to stop and joined, with a
  // bound, before the shared database connection closes.
  void RegistrarHilo(QThread* Hilo, std::function<void()> Detener = {});
  // Requests every registered thread to stop and waits for each, up to LimiteMs in all,
  // answering its synchronised calls to the main thread meanwhile. True when all ended.
  bool DetenerHilos(int LimiteMs);
  // Everything that runs beside the window stopped and joined (timers, services and connectors,
  // the synchronisation, the registered threads), each within LimiteEsperaHilosMs: the closing's
  // step, and what a restart runs before the program starts again.
  void DetenerTodosLosHilos(const std::function<void(const char* Paso, const std::function<void()>&)>& Paso);
  void DetenerHilosParaReiniciar();
  int LimiteEsperaHilosMs = 10000;
  // The pause after the connection closes (2000 ms in the program; tests set 0).
  int EsperaAlCerrarMs = 2000;

  // --- Seams of the pieces built beside the window ---
  // Each is called where the start-up or the closing needs it; empty: nothing happens.
  // The program installs the network ones (TfrmMain's own IniciarHilosRed...); tests leave
  // them empty so that nothing leaves the machine.
  struct TEnlaces {
    std::function<void(TfrmMain&)> ConfigurarInterfaz;      // the screen adapted to the settings and the operator
    std::function<void(TfrmMain&)> IniciarHilosCreacion;    // internet time, cloud reachability
    std::function<void(TfrmMain&)> IniciarHilosLogin;       // file download
    std::function<void(TfrmMain&, int, const QString&)> IniciarFavicon;  // web-app button i, address
    std::function<void(TfrmMain&)> IniciarClima;            // the weather fetch from the cloud
    std::function<void(TfrmMain&)> LimpiarVenta;            // the sale screen's clearing
    std::function<void(TfrmMain&)> CargarPanelAccesoRapido;
    std::function<void(TfrmMain&)> CargarNotificaciones;
    std::function<void(TfrmMain&)> HabilitarRubros;
    // The customisable panel readied by the sale screen's reset (its first call, then every one).
    std::function<void(TfrmMain&, bool PrimeraLlamada)> PrepararPanelPersonalizable;
    std::function<void(TfrmMain&)> LimpiarBotonesAccesoRapido;
    // After the settings window saved: the customisable panel's colours and button size
    // (PanelButtonSize), and the table picker closed, freed and made again.
    std::function<void(TfrmMain&)> AplicarColoresPanelPersonalizable;
    std::function<void(TfrmMain&)> SetButtonSize;
    std::function<void(TfrmMain&)> RecrearSelectorMesas;
    // The cloud connector's messages, for the online order intake: any message, a new order's
    // payload, a changed order's payload. While the intake is not there, an order is only logged.
    std::function<void(TfrmMain&, const QString& Texto)> AlRecibirMensajeWeb;
    std::function<void(TfrmMain&, const QString& Pedido)> AlRecibirPedidoWeb;
    std::function<void(TfrmMain&, const QString& Pedido)> AlCambiarPedidoWeb;
  };
  TEnlaces Enlaces;
  // The program-wide slot every new main window starts from (the program's start-up fills it).
  static TEnlaces& EnlacesPredeterminados();

  // The program-wide supervisor flags (HayOperadoresConCodigoSupervisor and OperadorEsSupervisor,
  // settings/udefaults.h) from the operators table, as the operator adaptation defines them.
  void CalcularSupervisores();

  // The sale total and the current seller's name, as the closing writes them.
  double TotalDeLaVenta() const;
  QString NombreVendedorActual();

  // --- The LAN client (app/umain_lan.cpp) ---
  // The sale on screen sent to the LAN master: the table on screen or the counter sale, then the
  // pending flag cleared and the send's time kept; each raises "Error al enviar el Pedido: " and
  // the reason, and the sale then stays.
  void EnviarPedidoALAN();
  void EnviarMesaALAN(int Mesa);
  void EnviarVentaMostradorALAN();
  // The table cleared on the master after this terminal charged it; a failure is shown, never raised.
  void LimpiarMesaEnLAN(int Mesa);

  // The LAN master's order list as the connector received it: kept as the orders' received list
  // (PedidosVenta), and the table picker's repaint queued when the point of sale has tables.
  void RecibirPedidosLAN(const QString& Texto);

  // --- The sales tab: the list (app/umain_ventas.cpp) ---
  TPestanaVentas* PestanaVentas = nullptr;
  QString CampoBuscarVenta;  // the column a title click chose for the search
  void MostrarVentas(const QString& IdVenta = QString());
  void btnMostrarVentasClick();
  void dssqlqyVentasDataChange();
  void actExportarVentasExecute();
  void actExportarVentasItemsExecute();
  void edtBuscarVentaChange();
  void dbgVentasTitleClick(int Columna);  // the column's position as given to the grid
  void dbgVentasDblClick();
  void btnMostrarVentasMoreClick();
  // The cells of the list and of its two detail grids, just before they are drawn.
  void dbgVentasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void dbgVentasItemsPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void dbgDetallePagosPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  // --- The sales tab: the commands on the chosen sale (app/umain_ventas_comandos.cpp) ---
  void actAnularVentaExecute();
  void actGenerarNCExecute();
  void actGenerarNCVentaExecute();
  void GenerarNCDesdeCambio();
  void actPagarVentaACreditoExecute();
  void actConvertirPSPaFVExecute();
  void actInformarCAEAExecute();
  void actVentasEnviarPorCorreoExecute();

  // --- The purchases tab (app/umain_compras.cpp) ---
  // The purchases list and the chosen purchase's items; its payments go into sqlqyDetallePagos,
  // the sales tab's, reloaded for whichever of the two tabs is shown.
  TMemTable sqlqyCompras, sqlqyComprasItems;
  TPestanaCompras* PestanaCompras = nullptr;
  QString CampoBuscarCompra;  // the column a title click chose for the search; empty: the supplier
  void btnMostrarComprasClick();
  void dssqlqyComprasDataChange();
  void dbgComprasTitleClick(int Columna);  // the column's position as given to the grid
  void btnMostrarVentasMore3Click();
  void dbgComprasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void actExportarComprasExecute();
  void actExportarComprasItemsExecute();
  void actAnularCompraExecute();
  void actComprasGenerarNotaDeCreditoExecute();

  // --- The stock tab (app/umain_stock.cpp, app/umain_stock_items.cpp) ---
  // The list and the chosen document's lines are the print commands' tables
  // (Impresion->sqlqyMovStock, sqlqyMovStockItems): "Imprimir Remito" prints what is listed here.
  TPestanaStock* PestanaStock = nullptr;
  QString CampoBuscarMovStock;  // the column a title click chose for the search; empty: the kind's name
  QTimer tmrBuscarMovStockItem;  // the line entry's search, 50 ms after the last change
  double CantidadMovStock = 1;   // the pending quantity of the next line (four decimals)
  QString idProductoMovStock;    // the product the last search picked; empty: none
  void btnMostrarMovStockClick();
  void dssqlqyMovStockDataChange();
  void dbgMovStockTitleClick(int Columna);  // the column's position as given to the grid
  void edtBuscarStockChange();
  void btnMostrarVentasMore1Click();
  void dbgMovStockPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void actNuevoMovStockExecute();
  void actNuevaTransferenciaStockExecute();
  void actMovStockPedidoReposicionExecute();
  void actAplicarMovStockExecute();
  void actAnularMovStockExecute();
  void actRecibirMovStockExecute();
  void actMovStockInfoExecute();
  void actExportarMovStockExecute();
  void actExportarMovStockItemsExecute();
  void actCargarComoVentaExecute();
  // --- The chosen document's lines ---
  void edtProductoMovStockChange();
  void tmrBuscarMovStockItemTimer();
  // Enter, Escape, Up or Down in the product search; true when the key is swallowed.
  bool edtProductoMovStockKeyDown(int Tecla);
  // Adds the product to the chosen document (its line summed, or a new one) and reloads the lines.
  void CreaMovStockItem(const QString& IdProducto, double Cantidad);
  // A quantity typed into the lines grid, written back to its line.
  void dbgMovStockItemsValorEditado(int Fila, const QString& Campo, const QVariant& Valor);
  void actMovStockCargarSugeridoDiasExecute();
  void actMovStockCargarSugeridoStockMinimoExecute();
  void bbtnImportarMovStockItemsClick();

  // --- The cash tab (app/umain_caja_pestana.cpp) ---
  // The movements are the print commands' table (Impresion->sqlqyMovCaja): "Reimprimir Mov. Caja"
  // prints the one chosen here; the boxes and the banknote rows sit beside it.
  TPestanaCaja* PestanaCaja = nullptr;
  QString CampoBuscarCaja;  // the column a title click chose for the search; empty: the opening operator
  void CargoComboTipos();   // the two operator filters
  void btnMostrarCajasClick();
  void dsCajasDataChange();
  void dssqlqyMovCajaDataChange();
  void dbgCajasTitleClick(int Columna);  // the column's position as given to the grid
  void edtBuscarCajaChange();
  void btnMostrarVentasMore2Click();
  void dbgCajasPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  void dbgMovCajaPrepareCanvas(const QModelIndex& Indice, QStyleOptionViewItem& Opcion);
  // A count typed into the banknote grid: null as 0, the total again, the count stored.
  void dbgBilletesXMovCajaValorEditado(int Fila, const QString& Campo, const QVariant& Valor);
  void bBtnCerrarBilletesClick();
  void actArqueoMovCajaExecute();
  void actAnularMovCajaExecute();
  void actExportarCajasExecute();
  void actExportarMovCajaExecute();

  // The PIN-pad icon's click: whether the SiTef connector is there and its PIN pad answered.
  void imgCliSiTefClick();

  // --- The status icons' reports and the support tools (app/umain_iconos.cpp) ---
  // The web-orders icons' click: whether the cloud order connector is there and logged in, and
  // the channels it takes orders for.
  void imgPedidosWebClick();
  // The Wi-Fi icon's click: the Wi-Fi chooser, modal.
  void imgWifiClick();
  // "Soporte Técnico": the local support program beside the program.
  void SoporteTecnico();
  // "Soporte Remoto": while the full remote-support program runs, the operator may have it ended
  // first; then the remote-support client starts.
  void MenuItem63Click();
  // A web-app button of the header (app/umain_ayuda.cpp): its address (the hint) in the
  // companion browser below the header; the browser's process id into the button's Tag.
  void btnWebApps1Click(QWidget* Sender);

  // --- The counter actions (app/umain_mostrador.cpp) ---
  // The department sale: the department dialog preset by the sender, the chosen department added
  // with the typed amount as its price (added to the line's price where identical products share
  // one line). Sender: F1 (none), a quick-access or customisable-panel button (its product); the
  // product search's Enter on a department product hands its dataset (its current row preset, the
  // quantity already typed kept).
  void actRubroExecute(QObject* Sender);
  void actRubroExecute(TDataSet& Sender);
  // The price check on the window's products, with the operator's permission; the serial scanner
  // types into it while it is open.
  void actConsultarPreciosExecute();
  // The gift-card code dialog; one gift card per sale.
  void actCodigoGiftCardExecute();
  // Under the supervisor rule: the fiscal printer's drawer (serial, or either printer over HTTP),
  // then the ticket printer's pulse. A refusal of the JSON printer raises and stops there.
  void actMainAbrirCajonDeDineroExecute();

  // --- The customer display feeds (app/umain_pantallacliente.cpp) ---
  // The camera, the Clover terminal and the pole display with two lines.
  void EnviarACustomerDisplay(const QString& Linea1, const QString& Linea2);
  // The clock's send of the display document, and the whole state to a page that connected.
  void EjecutarBroadcastCustomerDisplay();
  void EnviarEstadoCustomerDisplay();
  // The payment state the document carries (7 while no payment runs).
  int EstadoCustomerDisplay() const;
  // The feeds installed into the counter, the clock and the services (the creation's step).
  void EnlazarPantallaCliente();
  // The payment entry window's calls into the feeds, before it is shown.
  void EnlazarPantallaCliente(TfrmPagar& Pagar);

public slots:
  void ConfigurarInterfaz();
  // Shows, hides and recolours the header's notice.
  void MostrarAvisoEncabezado(const TAvisoEncabezado& Aviso);
  // The windows the initialisation creates up front through their factories, by factory name.
  static const QStringList& NombresDialogos();

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

public:
  // --- pedidosya: the marketplace's orders (app/umain_pedidosya.cpp) ---
  // One order of the marketplace's list through the online intake over this window's tables.
  void ProcesarPedidoPedidosYa(const TJsonValor& Orden);
  // The window that takes the marketplace thread's orders while it lives.
  void InstalarPedidosYa();
  void QuitarPedidosYa();
  // The marketplace thread in the services registry and the delivery board's state changes.
  static void InstalarServicioPedidosYa();

private:
  void FormCreate();
  void ConstruirComponentes();
  void CrearDialogos();
  void CrearTablaEnPaso(int Paso, const QString& Texto, TMemTable* Tabla, const QString& Estructura, bool Cargar);
  void PasoSplash(int Paso, const QString& Texto);
  void IndexarProductos();
  void InstalarSincro();
  void QuitarSincro();
  // The closing's side of the window (app/umain_caja.cpp), installed with the synchronisation's.
  void InstalarCuentas();
  void QuitarCuentas();
  // The pending-sale conversion's side of the window (app/umain_fe.cpp), installed with the
  // synchronisation's.
  void InstalarFE();
  void QuitarFE();
  // The settings store's calls into this window (its bounds, left panel, toggles), answered
  // while it exists (app/umain_tema.cpp).
  void InstalarGanchosConfiguracion();
  void QuitarGanchosConfiguracion();
  void LiberarDialogos();
  // The shared payments dataset loaded for the tab now shown (sales or purchases).
  void CargarPagosDeLaPestana();
  bool m_pagosDeCompra = false;  // sqlqyDetallePagos holds the chosen purchase's payments
  // The stock tab's pieces: the lines' reload (no grid edit is written back while it runs), the
  // lent product list shown or hidden, the suggested orders' common frame, the tab's two tables
  // (the print commands'), the kinds' filter combo, a creation dialog stored, the recount after a
  // state change.
  void CargarItemsMovStock();
  void MostrarCandidatosMovStock(bool Visible);
  void CargarSugeridoMovStock(const QString& Pregunta, bool PorDias);
  bool m_recargandoItemsMovStock = false;
  TMemTable& ListaMovStock();
  TMemTable& ItemsMovStock();
  void LlenarTiposMovStock();
  // Runs a creation dialog and stores its row; false when cancelled or refused (told).
  bool GuardarMovStockPreparado(class TfrmDynForm2& Dialogo, const QString& Titulo, bool LoginCompleto = false);
  // The notice "Recalculando stock..." while the document's stock is recounted.
  void RecalcularStockConAviso(const QString& IdMovStock);

  // The cash tab's pieces: its three tables, the banknote total shown with its colour.
  TMemTable& ListaCajas();
  TMemTable& MovimientosCaja();
  TMemTable& BilletesMovCaja();
  void MostrarTotalBilletesCaja();
  bool m_recargandoBilletes = false;

  QPointer<TfrmSplash> m_splash;
  QPointer<TfrmLogin> m_login;
  bool m_mostrada = false;
  bool m_cerrado = false;
  bool m_destruido = false;
  qint64 m_procesoPantallaCliente = 0;
  bool m_servidoresIniciados = false;
  // The pieces beside the window, in the one order CrearPiezas states.
  void CrearPiezas();
  void CrearServicios();
  void CrearReloj();
  void CrearVenta();
  void CrearPaneles();
  void CrearCobro();
  void CrearPedidos();
  void CrearMesas();
  void ConstruirBotonesMesa();
  // The counter actions' handlers and hooks (app/umain_mostrador.cpp).
  void CrearMostrador();
  void VentaPorRubro(const QString& Preseleccion, bool DesdeBusqueda);
  void PrepararScannerConsulta(TfrmConsultaDePrecios& Consulta);
  int m_mesaElegida = 0;
  // The one LAN order client, over the table routines (made on first use; shared, so that the
  // window's other files need not know its type).
  TClientePedidosLAN& ClienteLAN();
  std::shared_ptr<TClientePedidosLAN> m_clienteLAN;
  void EnlazarReloj();
  QList<QPointer<QThread>> m_hilos;
  QList<std::function<void()>> m_detener;
  std::shared_ptr<TVentanaPrincipalSincro> m_sincro;
  std::shared_ptr<TVentanaPrincipalCuentas> m_cuentas;
  std::shared_ptr<TVentanaPrincipalFE> m_fe;
  std::shared_ptr<TVentanaPrincipalCatalogo> m_catalogo;
};

// The main window while it exists (nullptr before it is created and after it is freed).
TfrmMain* VentanaPrincipalActual();
// Installs the cash-box closing window's factory "TfrmCerrarCaja" (app/umain_caja.cpp).
void InstalarVentanasCaja();
// The catalogue's windows as the start-up installs them: their modal runner, the program's
// EjecutarModal (app/umain_catalogo.cpp).
void InstalarVentanasCatalogo();
// The windows of the LAN service, from the start-up (app/umain_lan.cpp).
void InstalarVentanasLAN();
// The scale windows' factories as the start-up installs them (app/umain_balanzas.cpp).
void InstalarVentanasBalanzas();
// The screen's width for the settings store (the left panel's default), from the start-up on.
void InstalarAnchoPantallaConfiguracion();
