#pragma once
// Moving a table's order to another table, without a window: the orders with a table as the
// move dialog reads them when it is created, the destination tables it offers, and the move
// itself.
//
// The offer keeps the dialog's rule (a table whose order has no net amount counts as free), so
// a free table may still hold an order row. The move therefore re-reads both tables under the
// orders lock when it runs: an empty order on the destination is deleted with its option rows,
// a destination whose order has items is refused, and then every order of the source takes the
// destination's number, so a table never ends up with two orders, and an order a phone
// replaced while the dialog was open still moves.

#include "data/currency.h"

#include <QList>
#include <QString>
#include <optional>

// The dialog's messages (a plain message box).
inline const char rserrornohaypedidosquemover[] = "Error: No hay pedidos que mover.";
inline const char rserrornohaymasmesasdisponibles[] = "Error: No hay mas mesas disponibles.";
inline const char rserrornosepuedemoverelpedidoalamesaseleccionada[] =
    "Error: No se puede mover el pedido a la mesa seleccionada.";

// One order with a table: its number and its net total (null when the column is null).
struct TPedidoConMesa {
  int Mesa = 0;
  std::optional<Currency> TotNeto;
};
using TPedidosConMesa = QList<TPedidoConMesa>;

// The rows of "Select * From Pedidos where iMesa <> 0". Raises (Excepcion) "Error al Cargar
// query desde FS: " + the reason.
TPedidosConMesa CargarPedidosConMesa();

// The tables of Desde..Hasta, ascending, offered as destinations: a table with no order among
// Pedidos, or whose order's net total is null or exactly 0 (so the source itself when its order
// has no amount). When a table has several rows, the first one decides.
QList<int> MesasLibresParaMover(const TPedidosConMesa& Pedidos, int Desde, int Hasta);

// What the dialog shows when it opens: the tables of the configured range (ObtenerRangoMesas)
// offered, or the message that closes it (no orders at all; no free table).
struct TOfertaCambioDeMesa {
  QList<int> Mesas;
  QString Error;  // empty when Mesas is not
};
TOfertaCambioDeMesa OfertaCambioDeMesa(const TPedidosConMesa& Pedidos);

// The move of table Origen's order to Destino, under the orders lock, in one transaction:
// Origen has no order now: false with rserrornosepuedemoverelpedidoalamesaseleccionada.
// Destino == Origen: the order's number is rewritten (stamped), true.
// Otherwise the orders of Destino are re-read: one with items refuses (the same message, false,
// nothing written); those without items are deleted with their option rows; then "Update
// Pedidos set iMesa=" Destino, sOperadorModificacion and fModificacion, "where iMesa=" Origen.
// A database failure gives false with "No se pudo mover el pedido: " + the reason, and nothing
// is written. Never raises.
[[nodiscard]] bool MoverPedidoDeMesa(int Origen, int Destino, QString& Error);
