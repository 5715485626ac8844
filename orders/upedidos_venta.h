#pragma once
// The order store of the sale screen: the orders of the open table, of a delivery and of a
// counter sale written from the sale lines, deleted, and loaded back into the sale in progress;
// and the sale lines rebuilt from the LAN master's list and from a stored sale. One instance for
// the program's life, beside the sale in progress (the main window creates and keeps it).
//
// Orders live in Pedidos, PedidosItems and PedidosStock (orders/upedidos_estados.h gives their
// kinds, states and origins). Ids are GUID texts, booleans 'T'/'F', money four decimals, and
// times the UTC text of FechaAISOUTC of the clock seam. Optional columns (iOrigen, iTipoPago,
// idDelivery, iComensales, iCuenta, iCantidadImpreso, idVenta) are tested before they are written;
// Parametros.sVersion gates idFamilia (10), idVendedor (27) and iCantidadImpreso (35).
//
// The order context: MesaActual is Venta.NumeroMesaActual, CuentaActual Venta.CuentaActual,
// idPedidoDelivery and DeliveryEnPreparacion the sale's delivery fields, idPedidoCargado
// Venta.idPedidoACerrar, idPedidoVenta Venta.idPedidoComanda, UltimoRenglon
// Venta.ContadorRenglones; idPedidoGeneral, PedidosLANRecibidos and MesaLANConCuentaPedida are
// members here.
//
// Locking: the writers, the deleters and the three order loaders hold CriticalSectionPedidos
// (data/globales.h, re-entrant) for their whole body, the first read included, and leave it on
// every path. A writer's or loader's failure is caught: the message (title "Error", the
// routine's prefix, a line break and the cause) is shown through MostrarMensaje after the lock
// was left, and the routine returns normally; what was written or loaded before the failure
// stays. The deleters report nothing: a statement that fails is skipped and the next one runs.
// Every id goes into a statement through QuotedStr.
//
// Everything runs on the main thread, except that any thread may run the writers and deleters
// under the lock (the HTTP server's connection threads reach them through synchronised calls).

#include "sale/umostradorventa.h"
#include "sale/uRengVentas.h"

#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <functional>

class TMemTable;
class TVentaEnCurso;

// The orders lock, program-wide and re-entrant (defined with the other locks of data/globales.h).
// It guards every write and every consistent read of Pedidos, PedidosItems and PedidosStock.
extern QRecursiveMutex CriticalSectionPedidos;

// What only the window shows of the orders. Every default does nothing (the repaints log that
// nothing is installed), so the store runs headless.
class IVistaPedidos {
public:
  virtual ~IVistaPedidos() = default;
  // The caption of actComensales (the diners; blank for 0).
  virtual void MostrarComensales(const QString& Caption) { (void)Caption; }
  // The caption of actMainMesa ("Delivery (F9)" while a delivery order is loaded).
  virtual void MostrarCaptionMesa(const QString& Caption) { (void)Caption; }
  // lblLeyendaImpresion: the print legend's quantity and text joined by " X ".
  virtual void MostrarLeyendaImpresion(const QString& Texto) { (void)Texto; }
  // lblClienteRazonSocial (code " / " name) and lblClienteDireccion (address) of an order's
  // customer.
  virtual void MostrarClienteRazonSocial(const QString& Texto) { (void)Texto; }
  virtual void MostrarClienteDireccion(const QString& Texto) { (void)Texto; }
  // sbProductos hidden during a table load and shown again after it.
  virtual void MostrarPanelRenglones(bool Visible) { (void)Visible; }
  // The current row of Clientes shown as the sale's customer (MostrarDatosCliente), with an
  // order's name (may be empty). Default: logged, nothing shown.
  virtual void MostrarDatosCliente(const QString& Nombre);
  // The sale screen cleared before a delivery or saved order is loaded. Default: the sale in
  // progress is reset (TVentaEnCurso::Reiniciar).
  virtual void LimpiarVenta(TVentaEnCurso& Venta);
  // The repaints after writes and deletes: the table bar, the table picker's tables from the
  // orders, one table's button in the picker. Default: logged, nothing happens.
  virtual void RepintarBarraMesas();
  virtual void RepintarMesasPorPedido();
  virtual void RepintarMesa(int Mesa);
};

// Calls of the loaders into the sale screen. Each has the result given while empty.
struct TGanchosPedidos {
  // The line events hooked to every line object a loader builds. Empty: none hooked.
  TEventoRenglon RengVentasOnChangeQuantity;
  TEventoRenglon RengVentasOnDblClick;
  TClickSeccionEvent RengVentasOnClickSeccion;
  // The totals recomputed and shown, with the caller's name. Empty: Venta.CalcularTotales().
  std::function<void(const QString& Origen)> MostrarTotales;
};

class TPedidosVenta : public IPedidosVenta {
public:
  explicit TPedidosVenta(TVentaEnCurso& Venta, IVistaPedidos* Vista = nullptr);
  ~TPedidosVenta() override;
  TPedidosVenta(const TPedidosVenta&) = delete;
  TPedidosVenta& operator=(const TPedidosVenta&) = delete;

  TVentaEnCurso& Venta;
  TGanchosPedidos Ganchos;
  // The window's side; a view that does nothing while none is set.
  IVistaPedidos& Vista() { return m_vista ? *m_vista : m_vistaNula; }
  void EstablecerVista(IVistaPedidos* Vista) { m_vista = Vista; }

  // --- Order context kept here ---
  QString idPedidoGeneral;         // the counter order last written by CrearPedidoGeneral
  QString PedidosLANRecibidos;     // JSON text of the order list last received from the LAN master
  bool MesaLANConCuentaPedida = false;  // the table loaded from the LAN master has its bill requested

  // --- Writing (orders/upedidos_escritura.cpp) ---
  // A new counter order of that kind (0 saved, 5 invoiced) and reference; its id in
  // idPedidoGeneral (kept there also when the write fails).
  void CrearPedidoGeneral(int Tipo, const QString& Referencia);
  // Every line of tblRenglones (or of the lines the charge documents) as an item of
  // idPedidoGeneral's order; nothing when that order is not stored.
  void CrearPedidoItemGeneralDesdeRenglones();
  void CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones);
  // The current row of tblRenglones (or of Renglones) as an item of idPedidoGeneral's order.
  void CrearPedidoItemGeneral(const QString& idProducto, int idRenglon);
  void CrearPedidoItemGeneral(TMemTable& Renglones, const QString& idProducto, int idRenglon);
  // The table's order (kind 1) with the sale's header; a stored state 7 stays. Nothing on a LAN
  // client (/HacerPedidosEnLAN).
  void CrearPedidoDeMesa(int Mesa, int Estado) override;
  // The current row of tblRenglones as an item of the table's order, with the line's options.
  // Nothing on a LAN client, nothing when the table has no order.
  void CrearPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) override;
  // The delivery order idPedidoDelivery names (a new one, whose id replaces it, when it names
  // none): kind 2, or 3 with idVenta when charged.
  void CrearPedidoDelivery(const QString& Comentario, const QString& idDelivery, bool Cobrado, const QString& idVenta);
  // The sale's line hooks call the delivery writer with empty texts and not charged.
  void CrearPedidoDelivery(int, int, int, int) override { CrearPedidoDelivery(QString(), QString(), false, QString()); }
  void CrearPedidoItemDeliveryDesdeRenglones();
  void CrearPedidoItemDelivery(const QString& idProducto, int idRenglon) override;

  // --- Deleting (orders/upedidos_borrado.cpp) ---
  // The order, its items and its option rows.
  void BorrarPedido(const QString& idPedido);
  // Account 0: the table's order with all its items and option rows. An account: that account's
  // items; when none is left, the option rows and the order too. The table bar is repainted.
  void BorrarPedidoDeMesa(int Mesa, int Cuenta);
  // The table's item of that product and line, and the option rows of that line number. Nothing
  // on a LAN client.
  void BorrarPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) override;
  void BorrarPedidoItemDelivery(const QString& idProducto, int idRenglon) override;

  // --- Loading (orders/upedidos_carga.cpp) ---
  // The table's order (only that account's items when Cuenta is not 0) into the sale's lines. The
  // caller has cleared the sale and keeps NumeroMesaActual at 0 during the load.
  void CargarRenglonesDesdePedidos(int Mesa, int Cuenta);
  // Clears the sale and loads that delivery order; idPedidoDelivery keeps its id.
  void CargarRenglonesDesdeDelivery(const QString& idPedido);
  // Clears the sale and loads that saved or online order; idPedidoACerrar keeps its id.
  void CargarRenglonesDesdePedido(const QString& idPedido);

  // --- The LAN master and a stored sale (orders/upedidos_lan.cpp, orders/upedidos_venta_guardada.cpp) ---
  // The table's order from PedidosLANRecibidos. Nothing for table 0 or an empty list. Raises
  // (Excepcion) when the list cannot be parsed, lacks "pedidos", or an order has no number in
  // "imesa"; any other failure is shown ("Error Cargando los items de la mesa: ").
  void CargarRenglonesDesdeLAN(int Mesa);
  // The items of a stored sale (the sales list's sqlqyVentas on the sale, sqlqyVentasItems on its
  // items) as sale lines; line objects are built when CrearObjetos. A failure is shown ("Error
  // Cargando los items de la venta: ").
  void CargarRenglonesDesdeVenta(TMemTable& sqlqyVentas, TMemTable& sqlqyVentasItems, bool CrearObjetos = true);

private:
  void RecorrerRenglones(TMemTable& Renglones, const QString& idPedido, const QString& Prefijo,
                         const std::function<void(const QString&, int)>& Escribir);
  // The totals shown (Ganchos.MostrarTotales), or recomputed.
  void MostrarTotales(const QString& Origen);
  // A failure's message: shown at once, or kept until the outer routine has left the lock.
  void Fallo(const QString& Prefijo, const QString& Mensaje);

  IVistaPedidos* m_vista = nullptr;
  QStringList* m_fallosDiferidos = nullptr;
  IVistaPedidos m_vistaNula;
};
