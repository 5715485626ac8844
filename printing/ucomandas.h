#pragma once
// Kitchen orders of stored orders and their bookkeeping, and the cancelled-line kitchen ticket.
//
// An order's items are routed by the kitchen-printer tags of their product (or its family) to
// kitchen printers 1 to 9; each printer gets its own job. What reached the kitchen is booked on
// the item (iCantidadImpreso from model version 35 on, bImpreso below), so each unit is sent
// once: an increase sends the difference, a decrease asks whether to print a cancellation.
//
// A booking follows the hand-over of the jobs: every job of the run is sent first, then the items
// whose every printer took its job are booked in one transaction. A printer that is missing (its
// setting names no usable printer, /UsarKVS off) keeps its items unbooked, so they print at the
// next run; its error is raised after the booking. A job counts as handed over when the network
// job was started, the local job ended without error, the setting is "<Ninguna>", or /UsarKVS is
// on and the printer is unusable (the kitchen display shows the items).
//
// Order texts come from the waiters' app, the online platforms and customers: their control bytes
// are dropped before they reach a line; only the builders emit printer commands. Every id reaches
// a statement or a filter quoted.
//
// Everything runs on the main thread, under the orders lock and then the kitchen-print lock, held
// for the whole run (also while the operator answers); a nested run on the same thread (the
// kitchen-printing flag set) does nothing.

#include <QString>

class TMemTable;

// Set for the length of one kitchen-order run (false at start).
extern bool ImprimiendoComanda;

// The last counter sale the kitchen order names: its document code, number, the customer name
// typed for it, and the id of its general order.
struct TUltimaVentaComanda {
  QString TipoComprobante;
  qint64 NumeroComprobante = 0;
  QString NombreCliente;
  QString idPedido;
};

// The pick-up code of a counter sale: a letter of the document code ("FCA"/"NCA" "A", "FCB"/"NCB"
// "B", "FCC"/"NCC" "C", "FCM"/"NCM" "M", "PSP"/"NCP" a blank, any other nothing) and the last two
// digits of the number (the whole number when it has one digit). "FCB" 1234 gives "B34".
QString CodigoRetiroComanda(const QString& TipoComprobante, qint64 NumeroComprobante);

// Prints the unsent items of one order: by the table's number when idPedido is empty ("iMesa = "
// + Mesa), else by the quoted id. Nothing when no order matches. The order, its items and its
// components are read into working tables freed on every path, and ImprimirComandaPedido runs over
// them. Raises what the lookup or the run raises.
void ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido, bool EsCAEA, TMemTable& Productos,
                                TMemTable& ProductosExtendido, TMemTable& Vendedores, const TUltimaVentaComanda& Ultima);

// The run over one order (its first row), its items and its components: the products' filter is
// lifted for the run and put back. Raises "No se encuentra la Comandera N" for the first missing
// printer after the other jobs were sent and the bookings stored; a booking that cannot be stored
// is logged (the items print again). The locks and the flag are released on every path.
void ImprimirComandaPedido(TMemTable& Pedidos, TMemTable& PedidosItems, TMemTable& PedidosStock,
                           TMemTable& ProductosExtendido, TMemTable& Productos, TMemTable& Vendedores,
                           const TUltimaVentaComanda& Ultima, bool EsCAEA);

// The short ticket of a deleted line that the kitchen already had: "Se canceló el pedido de " and
// the quantity, to the kitchen printers of the product on the current row of Productos, with a
// copy when configured; nothing booked or logged. Raises "No se encuentra la Comandera N" (the
// tickets of lower-numbered printers are sent); nothing in a nested run.
void ImprimirComandaRenglonEliminado(const QString& NombreRenglon, TMemTable& Productos, int Mesa, double Cantidad);
