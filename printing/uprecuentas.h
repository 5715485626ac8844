#pragma once
// Pre-bills: the non-fiscal ticket of a table or counter sale before it is charged (the items,
// the discounts and the total; in Panama the tax and the suggested tips), and the same ticket of a
// table's stored order. Texts follow the ticket conventions (control bytes dropped, the printer's
// character set). Main thread only.

#include <QString>

class TMemTable;
class TVentaEnCurso;

// The lines of the sale being entered (a copy of tblRenglones, its main lines each followed by its
// additional lines and options). Mesa 0 is a counter sale: no order is looked up for it, so the
// customer line reads "CLIENTE : " alone. Nothing for "<Ninguna>"; "Reimprimir Ticket" on the
// network, "Mostrova - ReImpresion Cierre de Mesa" locally (under the printing-in-progress flag).
// A failing local job raises.
void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa, const TVentaEnCurso& Venta);
// The items of the table's stored order: "Reimprimir Ticket Mesa" / "Mostrova - ReImpresion Cierre
// de Mesa". Vendedores as on the main window; Domicilio the address typed for the sale on screen.
// Raises when the items cannot be read.
void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa, TMemTable& Vendedores, const QString& Domicilio);
