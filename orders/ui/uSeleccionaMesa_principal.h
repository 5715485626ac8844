#pragma once
// The main window's side of the table picker and of the table bar: the picker the window keeps
// (made by CrearDialogos, made again by the settings window), its own bar vsBarraMesas, the
// bar's reload (RepintarBarraMesas), the periodic refresh tmrRefrescarMesas and the queued
// picker repaint, and the table choices of the bar and of the layout panel's table buttons.
// TfrmMain owns one; main thread only. Every routine does nothing while there is no picker.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class TBarraMesas;
class TfrmSeleccionaMesa;
class TMemTable;

class TSelectorMesasPrincipal : public QObject {
  Q_OBJECT
public:
  explicit TSelectorMesasPrincipal(QObject* Padre = nullptr);

  QPointer<TfrmSeleccionaMesa> Selector;
  QPointer<TBarraMesas> vsBarraMesas;
  // The main window's copy of the table orders (RepintarBarraMesas reloads it).
  TMemTable* tblPedidos = nullptr;
  // Whether the main window finished its initialisation (InicializacionTerminada). Empty: false.
  std::function<bool()> InicializacionTerminada;
  // Sets the main window's on-a-table flag (EnMesa) when a choice starts a switch. Empty: none.
  std::function<void(bool EnMesa)> EstablecerEnMesa;

  // --- The bar ---
  // When the main window's bar is visible: tblPedidos read once, both bars redrawn from it.
  void RepintarBarraMesas();
  // The bar's range from the point of sale's tables; the bar hidden without tables.
  void ConfigurarBarra();

  // --- The refresh ---
  QTimer tmrRefrescarMesas;  // disabled at start
  // Enabled with that interval, or stopped (the frame's ConfigurarRefrescoMesas computes them).
  void ConfigurarRefrescoMesas(bool Habilitado, int Intervalo);
  // After the initialisation and with /RefrescarMesas on, the queued repaint is posted.
  void tmrRefrescarMesasTimer();
  // Posts the picker's repaint to the main thread's queue, never runs it at once.
  void PostearRepintadoMesas();
  // The queued call: the picker's RepintarMesas, skipped while a floating-point spin edit has the
  // focus (the operator is typing a number there).
  void RepintadoMesasEncolado();

  // --- What others call ---
  void RepintarMesas();
  void RepintarMesa(int Mesa);
  // The choice of a table from outside the picker (the bar, a layout table button): through the
  // picker's number field, then the main window's switch. 0 chooses the counter.
  void ElegirMesa(int Mesa);
  // The picker told the table of a caller that runs the switch itself (the layout panel's table
  // buttons): TfrmSeleccionaMesa::IndicarMesa.
  void IndicarMesa(int Mesa);
  // The table action: the picker shown as TfrmSeleccionaMesa::MostrarDesdePrincipal says.
  void MostrarSelectorMesas(bool SiempreVisible, int MesaActual);
  // The picker's chosen table (0 while none).
  int NumeroDeMesaElegida() const;
};
