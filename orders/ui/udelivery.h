#pragma once
// TfrmDelivery: the delivery board. Three lists, one above the other (orders being prepared, sent,
// delivered), filtered by period and text; from it the operator accepts or rejects online orders,
// moves orders between the lists, cancels one, opens one in the sale screen to edit or charge it,
// changes its comment and rider, prints its delivery ticket and opens the order view. What it
// computes and stores lives in orders/udelivery_datos.h.
//
// The board reaches the main window only through TEnlacesDelivery; an empty link logs and does
// nothing. The preparation list refreshes every 5 s while the board is shown; the timer stops when
// it closes. Runs on the main thread.

#include "kit/uformbase.h"
#include "orders/udelivery_datos.h"
#include "platform/memtable.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TGrillaConPie;
class TMostrovaLiteFormFooter;

// What the board asks of the main window.
struct TEnlacesDelivery {
  // TfrmMain.CargarRenglonesDesdeDelivery followed by AplicarPromociones.
  std::function<void(const QString& IdPedido)> CargarRenglonesDesdeDelivery;
  // TfrmMain.ImprimirLineaPorPOSComanda(Mesa, IdPedido, EsCAEA).
  std::function<void(int Mesa, const QString& IdPedido, bool EsCAEA)> ImprimirLineaPorPOSComanda;
  // TfrmMain.BroadcastCustomerDisplay with a place text.
  std::function<void(const QString& Lugar)> BroadcastCustomerDisplay;
  // SeleccionarDelivery over TfrmMain.Delivery: true when confirmed, both values then chosen.
  std::function<bool(QString& IdDelivery, QString& Observacion)> SeleccionarDelivery;
};

class TfrmDelivery : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmDelivery(QWidget* parent = nullptr, TEnlacesDelivery Enlaces = {});
  ~TfrmDelivery() override;

  TEnlacesDelivery Enlaces;
  // The branch's reach in kilometres, read when the board is created.
  double AlcanceDeliveryKm = 0;

  TMemTable sqlqyPedidosPreparacion;
  TMemTable sqlqyPedidosEnviados;
  TMemTable sqlqyPedidosEntregados;

  QLabel* Header = nullptr;
  QLabel* lblPedidoDesde = nullptr;
  QComboBox* cbPedidoDesde = nullptr;
  QLabel* lblBuscar = nullptr;
  QLineEdit* edtBuscar = nullptr;
  QLabel *lblPreparacion = nullptr, *lblEnviados = nullptr, *lblEntregados = nullptr;
  TGrillaConPie* dbgPedidosPreparacion = nullptr;
  TGrillaConPie* dbgPedidosEnviados = nullptr;
  TGrillaConPie* dbgPedidosEntregados = nullptr;
  QAction *actAceptarPedido = nullptr, *actRechazarPedido = nullptr, *actBorrar = nullptr, *actFacturar = nullptr,
          *actCancelar = nullptr;
  QToolButton *btnAceptarPedido = nullptr, *btnRechazarPedido = nullptr, *btnBorrarPedido = nullptr, *btnFacturar = nullptr,
              *btnImprirmir = nullptr, *btnObservacion = nullptr, *btnVerDetalle = nullptr, *btnEnviarPedido = nullptr;
  QToolButton *btnImprimir2 = nullptr, *btnVerDetalle2 = nullptr, *ToolButton10 = nullptr, *ToolButton12 = nullptr;
  QToolButton *ToolButton11 = nullptr, *ToolButton15 = nullptr, *ToolButton4 = nullptr, *ToolButton7 = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTimer* Timer1 = nullptr;

  // Reloads the three lists, in the order preparation, sent, delivered.
  void CargarListas();
  void CargarPedidosEnPreparacion();
  void CargarPedidosEnviados();
  void CargarPedidosEntregados();
  // The cloud notice of a stored change (1, -1 or 2) for the order the command changed; a failure
  // is shown.
  void NotificacionViaMail(int Estado, const QString& IdPedido, int Origen);
  // "Observación / Moto".
  void CambiarObservacionYMoto();
  // The delivery ticket of the order.
  void ImprimirDetalleEnvio(const QString& IdPedido);

  // The selected order of a list; empty with an empty list.
  QString IdSeleccionado(TListaDelivery Lista) const;
  // Moves a list's selection to a row (0-based).
  void SeleccionarFila(TListaDelivery Lista, int Fila);

public slots:
  void actAceptarPedidoExecute();
  void actRechazarPedidoExecute();
  void actBorrarExecute();
  void actFacturarExecute();
  void btnEnviarPedidoClick();
  void ToolButton10Click();  // back to preparation
  void ToolButton12Click();  // delivered
  void ToolButton11Click();  // back to sent
  void ToolButton7Click();   // finish
  void btnObservacionClick();
  void VerDetalle(TListaDelivery Lista, bool DesdeBoton);
  void Imprimir(TListaDelivery Lista);

protected:
  void showEvent(QShowEvent* Evento) override;
  void hideEvent(QHideEvent* Evento) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  TMemTable& Tabla(TListaDelivery Lista);
  const TMemTable& Tabla(TListaDelivery Lista) const;
  TGrillaConPie* Grilla(TListaDelivery Lista) const;
  void CargarLista(TListaDelivery Lista, bool MantenerSeleccion);
  void ActualizarAcciones();
  // The common steps after a change: the failure shown, the lists reloaded, the place text sent.
  void DespuesDelCambio(const TCambioDelivery& Cambio, const QString& Lugar = {});
  // The information text for an empty list; true when the list has rows.
  bool HayFilas(TListaDelivery Lista, const QString& MensajeVacia);
  bool cargando_ = false;
};
