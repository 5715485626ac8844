#pragma once
// The intake of orders placed outside the shop: the web shop's orders that the cloud connector
// hands over (NEW_ORDER, CHANGE_ORDER) and the delivery marketplace's orders that its thread
// fetches, turned into ordinary order rows (Pedidos, PedidosItems, PedidosStock) that the boards
// and the kitchen printing handle like any other.
//
// Works over the main window's in-memory Productos, ProductosExtendido and Vendedores (the
// seller selected on the sale screen is Vendedores' current row) and reaches the window through
// IVentanaMesas (the list buttons' highlight, the notice of a dropped item). Each order's rows
// are stored together in one transaction under CriticalSectionPedidos, or not at all: an order
// the kitchen would prepare without some of its items is worse than one that is not there.
// Main thread only.

#include "platform/json.h"

#include <QString>

class IVentanaMesas;
class TMemTable;
class TVentaEnCurso;

// The operator's texts.
inline constexpr char kPrefijoErrorProcesandoOrden[] = "Error procesando orden: \r\n";
inline constexpr char kPrefijoErrorModificandoOrden[] = "Error modificando orden: \r\n";
inline constexpr char kErrorActualizarPedido[] = "No se Puede actualizar el pedido. Error\r\n";

class TIngresoPedidosOnline {
public:
  // Venta (may be null) receives the customer-display request of a stored web order.
  TIngresoPedidosOnline(TMemTable& Productos, TMemTable& ProductosExtendido, TMemTable& Vendedores, IVentanaMesas& Ventana,
                        TVentaEnCurso* Venta = nullptr);
  TIngresoPedidosOnline(const TIngresoPedidosOnline&) = delete;
  TIngresoPedidosOnline& operator=(const TIngresoPedidosOnline&) = delete;

  // Stores a web order (the NEW_ORDER payload as text): the order, its items and their options,
  // updating the rows a previous delivery of the same order stored. An item whose product is not
  // in Productos is left out, logged and told to the operator (MostrarAviso, without waiting); the
  // other items keep their line numbers. True when the order was stored. A failure stores nothing
  // and shows "Error procesando orden: " with the reason (modal seam, title "Error").
  bool ProcesarPedidoWeb(const QString& Texto);
  // Applies a web order's state change (the CHANGE_ORDER payload): only "1" and "-1" are applied.
  // A failed update shows the error box "No se Puede actualizar el pedido. Error" with the
  // database's text; any other failure "Error modificando orden: " with the reason. True when a
  // state was written.
  bool ActualizarEstadoPedidoWeb(const QString& Texto);

  // NEW_ORDER: "chime.wav", the order stored, and only then acknowledged to the cloud
  // (EnviarPedidoRecibido with the payload as it came), so an order that failed is offered again.
  void RecibirPedidoWeb(const QString& Texto);
  // CHANGE_ORDER: "chimeu.wav", then the state change.
  void CambiarPedidoWeb(const QString& Texto);

  // --- Marketplace orders ---
  // Writes or updates one order of the delivery marketplace's order list (its own file).
  void ProcesarPedidoPedidosYa(const TJsonValor& Orden);

  // The payload as it is parsed: every "sopcionales" sent as a quoted bracket list turned back
  // into the list. A payload that parses as it comes is returned unchanged.
  static QString RepararPayload(const QString& Texto);

private:
  TMemTable& m_productos;
  TMemTable& m_extendidos;
  TMemTable& m_vendedores;
  IVentanaMesas& m_ventana;
  TVentaEnCurso* m_venta;
};
