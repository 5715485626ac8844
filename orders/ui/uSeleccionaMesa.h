#pragma once
// TfrmSeleccionaMesa: the restaurant table picker. One button per table of the point of sale's
// range, coloured and captioned from the open orders (or the LAN master's list), a page with the
// operator's table layout, a page that finds tables by a product of their order, and the table
// bar. Choosing a table (or the counter) writes the number into the picker's own fields
// (NumeroDeMesaElegida, MesaFijada) and asks the main window to switch to it at once
// (Enlaces.CambiarAMesa); the caller does not need the modal result.
//
// The main window creates one instance at start-up (the factory "TfrmSeleccionaMesa") and keeps
// it; the settings window makes it again after the table settings changed. Main thread only.
// Database and JSON errors of the repaints are not caught here: they reach the caller.
//
// Implementation: uSeleccionaMesa.cpp (creation, pages, keys, actions), uSeleccionaMesa_pintar.cpp
// (painting the tables), uSeleccionaMesa_elegir.cpp (the choice and the number field).

#include "kit/uformbase.h"
#include "orders/useleccionamesa_datos.h"
#include "platform/memtable.h"

#include <QPointer>
#include <QTimer>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QWidget;
class TBarraMesas;
class TListaAcciones;
class TMesaButton;
class TMostrovaLiteMaterialEdit;
class TMostrovaLiteSearchBox;
class TPanelPersonalizable;
class TRoundedColorSpeedButton;
class TModeloDataSet;

// What the picker needs of the main window. Each is read when used; an empty one has the result
// beside it.
struct TEnlacesSeleccionaMesa {
  // The main window's switch to NumeroDeMesaElegida (0: the counter). Empty: logged.
  std::function<void()> CambiarAMesa;
  // The table on screen (MesaActual). Empty: 0.
  std::function<int()> MesaActual;
  // The switch flag shared with the main window's table panels and bar (true only while a
  // switch runs). Null: the picker's own.
  bool* CambiandoDeMesa = nullptr;
  // The main window's on-a-table flag (EnMesa), set by whoever starts a switch. Empty: the
  // picker's own.
  std::function<void(bool EnMesa)> EstablecerEnMesa;
  // The last order list received from the LAN master (JSON text). Empty: "".
  std::function<QString()> PedidosLANRecibidos;
  // The main window's copy of the table orders, which the picker's bar paints from. Null: none.
  TMemTable* tblPedidos = nullptr;
  // The main window's layout panel, whose table buttons follow the picker's. Empty: none.
  std::function<TPanelPersonalizable*()> PanelMesasPrincipal;
  // The action list the layout page's buttons put their shortcuts in. Null: the panel's own.
  TListaAcciones* ListaAcciones = nullptr;
};

class TfrmSeleccionaMesa : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmSeleccionaMesa(QWidget* Padre = nullptr, TEnlacesSeleccionaMesa Enlaces = {});
  ~TfrmSeleccionaMesa() override;

  TEnlacesSeleccionaMesa Enlaces;

  // --- Components ---
  QTabWidget* PageControl1 = nullptr;
  QWidget *Mesas = nullptr, *MesasPersonalizable = nullptr, *TabSheet1 = nullptr;
  QWidget* pnlTop = nullptr;
  TMostrovaLiteMaterialEdit* editNumeroDeMesa = nullptr;
  TRoundedColorSpeedButton* sbQR = nullptr;
  QScrollArea* sbMesas = nullptr;
  QWidget* pnlBotonesMesas = nullptr;  // the buttons' box inside sbMesas, six to a line
  TPanelPersonalizable* PanelPersonalizable1 = nullptr;
  TMostrovaLiteSearchBox* MostrovaLiteSearchBox1 = nullptr;
  QTableView* dbgVentas = nullptr;
  TMemTable sqlqyVentas;
  TModeloDataSet* dssqlqyVentas = nullptr;
  QWidget* Pie = nullptr;
  QPushButton* btnMostrador = nullptr;
  QPushButton* Button2 = nullptr;  // "Salir de Pantalla Completa"
  TBarraMesas* vsBarraMesas = nullptr;
  QTimer Timer1;  // 60 s: every table repainted
  QAction *actGrabar = nullptr, *actCancelar = nullptr, *actMostrador = nullptr;

  // --- State ---
  TMemTable PedidosMesas;
  int NumeroDeMesaElegida = 0;  // 0: the counter
  bool MesaFijada = false;
  QPointer<TMesaButton> PrimerBotonVisible;
  bool CambiandoDeMesa() const;
  void EstablecerCambiandoDeMesa(bool Valor);
  void EstablecerEnMesa(bool Valor);

  // --- Buttons ---
  TMesaButton* CreoBotonAccesoRapido(const QString& Caption, int Mesa);
  TMesaButton* EncontrarBotonMesa(int Mesa) const;
  QList<TMesaButton*> BotonesMesas() const;
  // One table's state on the picker's button and on both layout panels' buttons.
  void SetearBoton(TMesaButton* Boton, const TPinturaMesa& Pintura);

  // --- Painting (uSeleccionaMesa_pintar.cpp) ---
  void LimpiarMesa(int Mesa);
  void LimpiarMesas();
  void PintarMesaConPedidos(int Mesa);
  void PintarMesasConPedidos();
  void PintarLimpiarMesasConPedidos();
  void PintarLimpiarMesaConPedidos(int Mesa, bool Recargar);
  void PintarMesasLAN();
  void PintarLimpiarMesasLAN();
  // What the others call after orders changed: every table, or one.
  void RepintarMesas();
  void RepintarMesa(int Mesa);

  // --- Showing ---
  void FormCreate();
  // Repaint: true when the show is a repaint call (the number field keeps its focus and text).
  void FormShow(bool Repintado = false);
  void FormResize();
  // The table action of the main window: repaints, and when not visible, shows the picker
  // modally with an empty number field, or (always visible) non-modally told the current table.
  void MostrarDesdePrincipal(bool SiempreVisible, int MesaActual);

  // --- The choice (uSeleccionaMesa_elegir.cpp) ---
  void ClickBtnMesa(QWidget* Boton);
  void CambiarAMesaDesdeBoton(QWidget* Boton);
  // The table bar's click, and a table button of the main window's layout: the number written
  // into the number field, MesaFijada cleared, the switch run. 0 chooses the counter.
  void ElegirMesa(int Mesa);
  // The picker told a table without switching (a caller that runs the switch itself, holding the
  // switch flag): 0 is the counter (MesaFijada set, EnMesa cleared), any other number goes into
  // the number field and NumeroDeMesaElegida, with EnMesa set.
  void IndicarMesa(int Mesa);
  void editNumeroDeMesaChange(QObject* Sender = nullptr);
  void editNumeroDeMesaEditingDone();
  // True when the key was handled.
  bool editNumeroDeMesaKeyDown(int Tecla);
  void actGrabarExecute();
  void actCancelarExecute();
  void actMostradorExecute();
  void Button2Click();
  void FormWindowStateChange();

  // --- Find by product, layout page, QR ---
  void BuscarPorProducto(const QString& Texto);
  void dbgVentasDblClick();
  void PanelPersonalizable1ClickDataButton(QWidget* Boton);
  void PanelPersonalizable1EditTabs();
  void PageControl1Change();
  void sbQRClick();
  void Timer1Timer();

protected:
  void showEvent(QShowEvent* Evento) override;
  void resizeEvent(QResizeEvent* Evento) override;
  void changeEvent(QEvent* Evento) override;
  void keyPressEvent(QKeyEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  bool SiempreVisible() const;
  void ConectarNumero(bool Conectar);
  // The switch to Mesa with the switch flag held: the picker told, the main window's switch run
  // (its failure shown), pending events processed, the flag cleared.
  void Cambiar(int Mesa);
  // The button Enter and leaving the field choose: the first left visible by the name filter,
  // else the one of the number typed.
  QWidget* BotonDelNumero() const;
  void RangoDeMesas(int& Desde, int& Hasta) const;
  bool m_cambiandoPropio = false;
  bool m_enMesaPropio = false;
  bool m_numeroConectado = false;
  bool m_editingDoneConectado = true;
  bool m_escPresionado = false;
  // The operator typed in the number field since the last choice: only then does leaving the
  // field choose (a choice that closes the window also takes the focus away from the field).
  bool m_textoEditado = false;
  QRect m_geometriaGuardada;
};

// The picker's factory for the main window: the window with its links, themed by the caller.
TfrmSeleccionaMesa* CrearSeleccionaMesa(QWidget* Padre, TEnlacesSeleccionaMesa Enlaces);
