#pragma once
// TfrmPedidos: the orders board. It lists the orders that belong to no table and are neither
// deliveries nor invoiced (counter orders saved to be charged later, LAN and web orders), filtered
// by period, seller and text, with the items of the selected order and an optional product tree;
// it accepts, rejects, announces as ready, deletes, charges (in the sale screen), prints and shows
// an order. What it computes lives in orders/upedidosboard_datos.h.
//
// The board reaches the main window only through TEnlacesPedidos; an empty link logs and does
// nothing. Its list refreshes every 5 s while it is shown; the timer stops when it closes.

#include "kit/uformbase.h"
#include "orders/ui/utableros.h"
#include "orders/upedidosboard_datos.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QTreeWidget;
class TGrillaConPie;
class TMostrovaLiteComboBox;
class TMostrovaLiteFormFooter;

// The orders list's rows: an order waiting for approval (state 0) that is not selected is drawn
// bold and underlined.
class TDelegadoPedidoEsperando : public TDelegadoResaltado {
public:
  explicit TDelegadoPedidoEsperando(TGrillaConPie* Grilla);
};

// What the board asks of the main window.
struct TEnlacesPedidos {
  // TfrmMain.BorrarPedido: the order with its items and options out of the database.
  std::function<void(const QString& IdPedido)> BorrarPedido;
  // TfrmMain.CargarRenglonesDesdePedido followed by AplicarPromociones.
  std::function<void(const QString& IdPedido)> CargarRenglonesDesdePedido;
  // TfrmMain.ImprimirLineaPorPOSComanda(Mesa, IdPedido, EsCAEA).
  std::function<void(int Mesa, const QString& IdPedido, bool EsCAEA)> ImprimirLineaPorPOSComanda;
  // TfrmMain.BroadcastCustomerDisplay with a place text.
  std::function<void(const QString& Lugar)> BroadcastCustomerDisplay;
  // The order view (TfrmVerDelivery) for the order, modal.
  std::function<void(const QString& IdPedido)> VerPedido;
};

class TfrmPedidos : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmPedidos(QWidget* parent = nullptr, TEnlacesPedidos Enlaces = {});
  ~TfrmPedidos() override;

  TEnlacesPedidos Enlaces;

  TMemTable sqlqyPedidos;
  TMemTable sqlqyPedidosItems;
  TMemTable Vendedores;

  QLabel* Header = nullptr;
  QLabel* lblPedidoDesde = nullptr;
  QComboBox* cbPedidoDesde = nullptr;
  QCheckBox* chkVendedor = nullptr;
  QLabel* lblVendedor = nullptr;
  TMostrovaLiteComboBox* cbVendedores = nullptr;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QCheckBox* chkArbol = nullptr;
  QToolButton *ToolButton7 = nullptr, *ToolButton6 = nullptr, *ToolButton8 = nullptr, *ToolButton1 = nullptr,
              *ToolButton3 = nullptr, *ToolButton4 = nullptr, *ToolButton2 = nullptr;
  QAction *actRetirarPedido = nullptr, *actAceptarPedido = nullptr, *actRechazarPedido = nullptr, *actBorrar = nullptr,
          *actFacturar = nullptr, *actCancelar = nullptr;
  TGrillaConPie* dbgPedidos = nullptr;
  TGrillaConPie* dbgItems = nullptr;
  QTreeWidget* tvProductos = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer* Timer1 = nullptr;

  // The filters as chosen on the window.
  TFiltroPedidosBoard Filtro() const;
  void CargarPedidos();
  void CargarItemsDelPedido();
  void ArmarArbolProductos();
  // The cloud notice of the selected order (1, -1 or 2), with its information texts.
  void NotificacionViaMail(int Estado);
  // The selected order's id; empty with an empty list.
  QString IdSeleccionado() const;
  // Moves the list's selection to a row (0-based) and loads its items.
  void SeleccionarFila(int Fila);

public slots:
  void actRetirarPedidoExecute();
  void actAceptarPedidoExecute();
  void actRechazarPedidoExecute();
  void actBorrarExecute();
  void actFacturarExecute();
  void ToolButton4Click();  // print
  void ToolButton2Click();  // view

protected:
  void showEvent(QShowEvent* Evento) override;
  void hideEvent(QHideEvent* Evento) override;
  void keyPressEvent(QKeyEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void ActualizarAcciones();
  void EnlazarSeleccion();
  bool MoverSeleccion(int Delta);
  bool datosAsignados_ = false;
  bool cargando_ = false;
};
