#pragma once
// The main window's right-hand tabs: "Accesos Rápidos" (the clock, the notices bell, the
// quick-access buttons, the promotions and notices panels and the advertising picture) and
// "Panel Personalizable" (PanelPersonalizable1 and the second clock), with what the sale screen
// does with their presses. The main window makes it in its creation over its right panel and
// owns it; it installs the frame's hooks (TfrmMain::Enlaces) it serves.
//
// Implementation: umain_paneles.cpp (the tabs, the quick-access buttons, the hooks),
// umain_paneles_acciones.cpp (the customisable panel's handlers). The queries and cells are
// app/umain_paneles_accesos.h, the notices app/umain_notificaciones.h. Main thread only.

#include "app/umain_paneles_accesos.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QScrollArea;
class QTabWidget;
class QGridLayout;
class TfrmMain;
class TImagenSVG;
class TMesaButton;
class TAccesosRapidosButton;
class TBCMDButtonPanel;
class TNotificacionesPrincipal;
class TPanelPersonalizable;
class QTabBar;
struct TControlesVentaPrincipal;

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
};

class TPanelesPrincipal : public QObject {
  Q_OBJECT
public:
  explicit TPanelesPrincipal(TfrmMain& Ventana);
  ~TPanelesPrincipal() override;

  TfrmMain& Ventana;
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
  TAccesosRapidosButton* CrearBoton(const TCeldaAccesoRapido& Celda, int Tamano, bool Transparente);
  QGridLayout* m_grilla = nullptr;
  bool m_reconstruyendo = false;
};
