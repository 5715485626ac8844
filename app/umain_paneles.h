#pragma once
// The main window's right-hand tabs: "Accesos Rápidos" (the clock, the notices bell, the
// quick-access buttons, the promotions and notices panels and the advertising picture) and
// "Panel Personalizable" (PanelPersonalizable1 and the second clock), with what the sale screen
// does with their presses. The main window makes it in its creation over its right panel
// (TMarcoPaneles), owns it and points the frame's hooks it serves at it.
//
// Implementation: umain_paneles.cpp (the tabs, the quick-access buttons, the hooks),
// umain_paneles_acciones.cpp (the customisable panel's handlers). The queries and cells are
// app/umain_paneles_accesos.h, the notices app/umain_notificaciones.h. Main thread only.

#include "app/umain_paneles_accesos.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QImage;
class QLabel;
class QScrollArea;
class QTabWidget;
class QGridLayout;
class TComandosPrincipales;
class TImagenSVG;
class TMostradorVenta;
class TPantallaVenta;
class TVentaEnCurso;
class TMesaButton;
class TAccesosRapidosButton;
class TBCMDButtonPanel;
class TNotificacionesPrincipal;
class TPanelPersonalizable;
class QTabBar;
struct TControlesVentaPrincipal;

// What the tabs are built into and work on: the frame's right panel (pnlAccesoRapido, whose
// layout holds the clocks and pnlBotonesRapidos, moved into the first tab), the status bar's
// synchronisation box (kept as wide as the right panel), the sale on screen and its counter.
struct TMarcoPaneles {
  QWidget* Ventana = nullptr;  // the parent of the panel's editors
  TComandosPrincipales* Comandos = nullptr;
  QWidget* pnlAccesoRapido = nullptr;
  QWidget* pnlBotonesRapidos = nullptr;
  QWidget* pnlSincro = nullptr;
  QLabel* lblReloj = nullptr;
  QLabel* lblFecha = nullptr;
  QLabel* lblReloj1 = nullptr;  // the second clock, on the customisable panel's tab
  QLabel* lblFecha1 = nullptr;
  QWidget* pnlClima = nullptr;        // the weather beside the first clock, moved to its row
  QLabel* lbltempactual1 = nullptr;   // the second clock's weather, placed by Panel8Resize
  TImagenSVG* imgClima1 = nullptr;
  const QImage* ImagenFondo = nullptr;  // the picture behind the buttons; null or empty: none
  TPantallaVenta* PantallaVenta = nullptr;
  TVentaEnCurso* Venta = nullptr;
  TMostradorVenta* Mostrador = nullptr;
};

// Calls into work that later pieces build; each is logged and does nothing while empty.
struct TEnlacesPaneles {
  std::function<void(const TPanelItem& Tipo)> actNuevoMovCajaPanelExecute;  // a manual cash movement
  std::function<void(QObject* Boton)> actRubroExecute;                      // a department sale
  // The named-lists window; with a caption, only that list. The product id chosen, or nullopt.
  std::function<std::optional<QString>(const QString& Lista)> MostrarListas;
  // The table picker told the table (0: the counter) and the screen switched to it.
  std::function<void(int Mesa)> CambiarAMesa;
  // The open table's or the delivery's order row rewritten after a customer press.
  std::function<void(int Mesa, int Estado)> CrearPedidoDeMesa;
  std::function<void()> CrearPedidoDelivery;
  // The customisable panel's payment buttons: the charge (the card button's hint holds the plan).
  std::function<void(QWidget* Boton)> PagoEfectivo;
  std::function<void(QWidget* Boton)> PagoTarjeta;
  std::function<void(QWidget* Boton)> PagoCheque;
  std::function<void(QWidget* Boton)> PagoTransferencia;
};

class TPanelesPrincipal : public QObject {
  Q_OBJECT
public:
  // Parent: the window the tabs live in, which frees this object after its widgets.
  TPanelesPrincipal(const TMarcoPaneles& Marco, QObject* Parent);
  ~TPanelesPrincipal() override;

  const TMarcoPaneles Marco;
  TEnlacesPaneles Enlaces;

  // --- Controls ---
  QTabWidget* pcDerecha = nullptr;
  QWidget* tabAccesosRapidos = nullptr;
  QWidget* tabPanelPersonalizable = nullptr;
  QScrollArea* sbBotonesRapidos = nullptr;  // inside pnlBotonesRapidos
  QWidget* pnlBotones = nullptr;            // the buttons' box, ControlsPerLine to a row
  TPanelPersonalizable* PanelPersonalizable1 = nullptr;
  TNotificacionesPrincipal* Notificaciones = nullptr;
  TImagenSVG* imgPropaganda = nullptr;
  // The second clock's panel: the clock and the date on top, the weather's temperature and icon
  // below them at the places Panel8Resize gives.
  QWidget* Panel8 = nullptr;
  void Panel8Resize();

  // --- The quick-access panel ---
  int VistaAccesoRapido = kVistaFavoritos;
  QString FiltroFamiliaAccesoRapido;
  int ControlsPerLineActual = 3;
  int AnchoBoton = 92, AltoBoton = 92, TamanoChico = 25;
  int Reconstrucciones = 0;  // rebuilds so far (the resize rule rebuilds only when N changes)
  TListasNavegacion Listas;
  TEntradasEspeciales Especiales;
  std::vector<TPanelItem*> ProductosFiltrados;

  void CargarPanelAccesoRapido();
  void LimpiarBotonesAccesoRapido();
  QList<TAccesosRapidosButton*> BotonesAccesoRapido() const;
  void AccesoRapidoClick(TAccesosRapidosButton* Sender);
  void FavoritosClick();
  void FamiliasClick();
  void TodosLosClientesClick();
  void TodosLosRubrosClick();
  void pnlBotonesRapidosResize();
  void pnlAccesoRapidoResize();
  void FiltrarProductosPorFamilia(const QString& Familia);

  // --- The customisable panel ---
  void AplicarColoresPanelPersonalizable();
  void SetButtonSize();
  // Part of the sale screen's reset: the panel's handlers and look, and its stored layout on the
  // first call.
  void PrepararPanelPersonalizable(bool PrimeraLlamada);
  QString ArchivoPanel() const;
  void PanelPersonalizable1ClickButtonProducto(QWidget* Sender);
  void PanelPersonalizable1ClickButtonCliente(QWidget* Sender);
  void PanelPersonalizable1ClickButtonFamilia(QWidget* Sender);
  void PanelPersonalizable1ClickButtonDescuentos(TBCMDButtonPanel* Sender);
  void PanelPersonalizable1ClickButtonLista(QObject* Sender);
  void PanelPersonalizable1ClickButtonMovCaja(QWidget* Sender);
  void PanelPersonalizable1ClickButtonMesa(TMesaButton* Sender);
  void PanelPersonalizable1ClickDataButton(QWidget* Sender);
  void PanelPersonalizable1EditTabs(QTabBar* Sender);
  // The table change under way (shared with the table picker and the table bar).
  static bool CambiandoDeMesa;

  // The members of the operator adaptation (the advertising picture, the panel's products).
  void LlenarControles(TControlesVentaPrincipal& c);
  void actMainMostrarNotificacionesExecute();

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void ConstruirPestanias();
  void InstalarEnlaces();
  bool HayImagenFondo() const;
  TAccesosRapidosButton* CrearBoton(const TCeldaAccesoRapido& Celda, int Tamano, bool Transparente);
  QGridLayout* m_grilla = nullptr;
  bool m_reconstruyendo = false;
};
