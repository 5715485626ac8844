#pragma once
// The orders board's report print of one order: the template "pedidos" (its datasets frDPedidos,
// the board's list, and frDPedidosItems2, the order's items) on an installed printer, for points of
// sale that print reports rather than raw tickets (ImprimePedidoReporte, printing/uticketpedido.h).

#include <QString>

class TDataSet;
class TMemTable;
class TReporte;

// Loads the order's items (every PedidosItems column, left on the first row) into Items, the
// template "pedidos" into Reporte with Lista bound as frDPedidos and Items as frDPedidosItems2, and
// sets the memos RazonSocial (the order's sNombre), Domicilio (sDomicilio) and Total (rTotBruto as
// text). The order's header is read fresh by id. False with Error when the order does not exist or
// the template or the items cannot be loaded.
[[nodiscard]] bool CargarReportePedidos(TReporte& Reporte, const QString& IdPedido, TDataSet* Lista, TMemTable& Items,
                                        QString& Error);

// Prints the order's report on /Impresora in /CantidadDeCopias copies, every page of the prepared
// report, only when ImprimePedidoReporte(). A template that cannot be loaded shows its message in a
// plain message box and nothing prints; any other failure is logged. Never raises.
void ImprimirPedidoReporte(const QString& IdPedido, TDataSet* Lista);
