#pragma once
// The main window's commands: the vocabulary of actions (name, caption, hint, shortcut,
// category, design-time flags), the menus that carry them, and the handlers that belong to the
// window frame itself (full screen, exit, offline work, the table key, charging as a pending
// document, the options menu, the windows opened on demand ...).
//
// TComandosPrincipales creates every action as a QAction child of the window it is given, named
// after the action, so that the role permissions (AcomodarSeguridad) find them. An action runs
// its handler when triggered; an action without handler is disabled and stays disabled through
// every permission pass (AplicarSeguridad), until its handler or window factory is installed.
// Handlers of other subsystems are installed by name (InstalarManejador); the windows the
// commands open come from the window factories (HayFabricaVentana / CrearVentana).

#include "kit/MostrovaHeader.h"
#include "kit/ulistaacciones.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QAction;
class QDialog;
class QKeyEvent;
class QMenu;
class QWidget;

// gbGrabarPSP (set while the pending-document charge runs) is with the shared utilities.

// --- The vocabulary --------------------------------------------------------------------------

enum TMarcaComando : unsigned {
  kcOculta = 1,        // Visible false at design time
  kcInactiva = 2,      // Enabled false at design time
  kcAutoCheck = 4,     // checkable; triggering toggles the check mark
  kcSinManejador = 8,  // has no handler at all: always disabled
};

struct TDefinicionComando {
  const char* Nombre;
  const char* Texto;  // the caption ("" when the action shows only its hint)
  const char* Ayuda;  // the hint ("" when none)
  const char* Atajo;  // portable key text ("Ctrl+F10"), "" when none
  const char* Categoria;
  unsigned Marcas;
};

// Every action of the main window, in category order.
const QList<TDefinicionComando>& TablaComandos();
// nullptr when the name is not a command.
const TDefinicionComando* BuscarComando(const QString& Nombre);
// The property (true) of the dead action the main window answers for a name that is no action:
// hidden, disabled, and written to the error log when it is made.
inline constexpr char kPropiedadComandoDesconocido[] = "ComandoDesconocido";
// The property (true) of a submenu's entry that a rule of the window keeps disabled, even while
// some of its items could run (the fiscal menu away from a fiscal point of sale).
inline constexpr char kPropiedadSubmenuVedado[] = "SubmenuVedado";
// The sales-tab commands that act on the sale chosen in the sales grid: hidden while none is
// chosen (at start-up and whenever the grid's current row changes).
const QStringList& ComandosDeVentaElegida();

// A command that opens a window of another subsystem: the factory's name for the window, the
// screen key and title reported while it is open ("" when none is reported), and whether the
// product search box and the product filter are cleared first.
struct TComandoVentana {
  const char* Nombre;   // the action (or menu item) name
  const char* Ventana;  // the factory name: the window class
  const char* ClaveVista;
  const char* TituloVista;
  bool LimpiaBuscador;
};
const QList<TComandoVentana>& TablaComandosVentana();
const TComandoVentana* BuscarComandoVentana(const QString& Nombre);

// Items of the menus: an action name, a separator (""), a submenu ("Ventas" ...) or a menu item
// without action of its own (its object name, with its caption).
struct TItemMenu {
  enum TTipo { Accion, Separador, Submenu, Item } Tipo;
  const char* Nombre;  // action or item object name; the submenu's object name
  const char* Texto;   // caption of an Item or Submenu
};
// The four grid menus whose items the options menu copies, and the two small grid menus.
// Names: "PopupMenuVentas", "PopupMenuMovStock", "PopupMenuCajas", "PopupMenuCompras",
// "PopupMenuPagos", "PopupMenuMovCaja".
const QList<TItemMenu>& ItemsMenu(const QString& Menu);
// The options menu PopupMenuConfiguracion; a Submenu entry is followed by its items up to the
// matching end (an entry of type Submenu with Nombre "").
const QList<TItemMenu>& ItemsMenuConfiguracion();

// Where the customers table goes back to when Escape closes the lists: the sale's customer by
// its id when one was chosen, else the point of sale's generic customer by its code.
struct TUbicacionCliente {
  QString Campo;
  QString Valor;
};
TUbicacionCliente ClienteDeLaVentaAUbicar(const QString& idClienteVenta);

// The question and status texts of the Payway batch closing.
QString PreguntaCierrePayway(const QString& Terminal);
// The result text for the settlement answer ("OK:..." → "Cierre OK.").
QString ResultadoCierrePayway(const std::optional<QString>& Token, const QString& Respuesta);

// --- The commands of one window ----------------------------------------------------------------

class TComandosPrincipales : public QObject {
  Q_OBJECT
public:
  explicit TComandosPrincipales(QWidget* Ventana);
  ~TComandosPrincipales() override;

  // Creates every action and menu on the window. Runs once; the window fills the hooks below
  // before or after, as it likes (they are read when a command runs).
  void Crear();
  // Fills the options menu's four submenus from the grid menus; once, at start-up. From then on
  // each submenu of the options menu is enabled only while one of its items can run.
  void CreoMenusEnConfiguracion();
  // A submenu whose entry carries kPropiedadSubmenuVedado (true) stays disabled whatever it holds.
  void ActualizarSubmenu(QMenu* Submenu);

  QAction* Accion(const QString& Nombre) const;
  QMenu* Menu(const QString& Nombre) const;  // "PopupMenuConfiguracion", "PopupMenuVentas" ...
  QWidget* Ventana() const { return m_ventana; }
  // The window's action list: every action and menu item created here. While it is suspended
  // (a charge runs) the dispatcher runs no handler, whatever the shortcut or menu; the actions
  // keep their enabled state.
  TListaAcciones& ListaAcciones() { return m_lista; }

  // Installs (or, with an empty function, removes) the handler of an action or menu item of
  // another subsystem. The command becomes available at the next AplicarSeguridad (or at once
  // when it was only waiting for its handler).
  void InstalarManejador(const QString& Nombre, std::function<void()> Manejador);
  // One handler per command name, each a member function of the object that owns the commands.
  template <class T>
  void InstalarManejadores(T* Objeto, std::initializer_list<std::pair<const char*, void (T::*)()>> Manejadores) {
    for (const auto& [nombre, metodo] : Manejadores)
      InstalarManejador(QString::fromLatin1(nombre), [Objeto, metodo = metodo] { (Objeto->*metodo)(); });
  }
  // Whether the command has a handler now (its own, an installed one, or a window factory).
  bool Disponible(const QString& Nombre) const;
  // Runs a command's handler directly, as the buttons that "run the handler of" do; false when
  // it has none.
  bool EjecutarManejador(const QString& Nombre);

  // The role's action permissions over the window, then every command without handler is
  // disabled again.
  void AplicarSeguridad();
  // Only the second half: disables the commands without handler and gives back the design-time
  // enabling to those whose handler arrived since.
  void RefrescarDisponibilidad();

  // --- Frame handlers (also reached through the actions) ---
  void PantallaCompleta(bool Activar);
  // The window's key preview: true when the key was handled (Escape), false to pass it on.
  bool TeclaPresionada(QKeyEvent* Evento);
  // The header bar's buttons.
  void HeaderClick(THeaderButtons Boton);
  // The price-list combo changed to that item.
  void ListaPreciosCambiada(int Indice);
  // The splitter moved to that position.
  void SplitterMovido(int Posicion);
  // The window was resized: the hidden panel takes the window's size and the quick-access panel
  // gives way to the left panel.
  void Redimensionar();

  // The "T"/"F" texts the settings store writes for the three toggles.
  QString TextoPantallaCompleta() const;
  QString TextoFueraDeLinea() const;
  QString TextoSincronizacionManual() const;

  // --- Window factories ---
  std::function<bool(const QString& Ventana)> HayFabricaVentana;
  std::function<QDialog*(const QString& Ventana)> CrearVentana;  // the caller frees the window
  // Hands the window its tables before it is shown; reads its outcome after it closed.
  std::function<void(const QString& Accion, QDialog* Ventana)> AntesDeMostrar;
  std::function<void(const QString& Accion, QDialog* Ventana, int Resultado)> DespuesDeCerrar;

  // --- Hooks into the window and later subsystems (nothing happens while empty) ---
  std::function<void()> LimpiarBuscadorProductos;  // clears edtProducto and the product filter
  std::function<void()> EnfocarBuscador;
  std::function<QString()> IdClienteVenta;
  std::function<void(const QString& Campo, const QString& Valor)> UbicarCliente;
  std::function<void(int Posicion)> PosicionarSplitter;
  std::function<void()> RecolocarTour;
  std::function<void()> MostrarAyuda;           // the guided tour
  std::function<void()> SalirModoEdicionPanel;  // the customisable panel saves its layout
  std::function<int()> AlturaEncabezado;
  std::function<void(const QString& Texto, bool Alerta)> MostrarEstadoSincro;  // lblSincro
  std::function<void(const QString& Texto)> MostrarInfo;                       // lblInfo
  std::function<bool()> Ocupado;  // a charge, a table closing or a reprint runs
  std::function<bool()> RecargandoMesa;
  std::function<void()> CambiarAMesa;
  std::function<void(bool SiempreVisible, int Mesa)> MostrarSelectorMesas;
  std::function<int()> NumeroMesaActual;
  std::function<void()> CambiaLista;  // applies iListaDePreciosActual to the sale
  std::function<void()> DetenerSincro;
  std::function<void(QDialog* Ventana)> AlAceptarCambio;  // shows the sale and issues the credit note
  std::function<std::optional<QString>()> PaywayObtenerAccessToken;
  std::function<QString(const QString& Token, const QString& Terminal)> PaywayCierreDeLote;
  // Seams with a working default: the pause of a local event loop, the restart, the check for
  // an EVENTUAL customer, the error handler of a window that raised.
  std::function<void(int Milisegundos)> Esperar;
  std::function<void(const QString& Motivo)> Reiniciar;
  std::function<bool()> HayClienteEventual;
  std::function<void(const QString& Mensaje)> InformarError;

  // Panels Escape and the resize rule work on (each may be null).
  QPointer<QWidget> pnlListProductos, pnlListClientes, pnlDetalleProductos, pnlFacturador;
  QPointer<QWidget> pnlOculto, pnlAccesoRapido, pnlLeftClient, pnlClient;

  // A window by the command pattern: created from its factory over the main window, themed, its
  // view reported while it is shown, freed after; a window that raises is freed and the raise
  // passed on.
  void AbrirVentana(const TComandoVentana& Comando);
  // Before a restart: the synchronisation stopped and a second left to it, under the hourglass.
  void DetenerSincroConEspera();

private:
  void CrearAcciones();
  void CrearMenus();
  QMenu* CrearMenu(const QString& Nombre, const QList<TItemMenu>& Items);
  QAction* CrearItem(const QString& Nombre, const QString& Texto);
  void Despachar(const QString& Nombre);
  bool DisponiblePropio(const QString& Nombre) const;
  void PausarConEventos(int Milisegundos);

  void actMainPantallaCompletaExecute();
  void actMainSalirExecute();
  void actMainModoOfflineExecute();
  void actSincronizacionManualExecute();
  void actMainCierreDelDiaExecute();
  void actMainMesaExecute();
  void actMainGrabarPSPExecute();
  void actMainMostrarMenuExecute();
  void actCambioExecute();
  void actPaywaySettlementExecute();
  void actChangelogExecute();

  QPointer<QWidget> m_ventana;
  QMap<QString, QAction*> m_acciones;
  QMap<QString, QMenu*> m_menus;
  QMap<QString, std::function<void()>> m_propios;
  QMap<QString, std::function<void()>> m_instalados;
  // Commands this class disabled for want of a handler, to enable again when one arrives.
  QSet<QString> m_sinManejador;
  TListaAcciones m_lista;
  bool m_menusCopiados = false;
  // Full screen: the state and bounds saved on entering.
  Qt::WindowStates m_estadoGuardado;
  QRect m_limitesGuardados;
};
