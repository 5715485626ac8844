#pragma once
// The audit row of a deleted sale line, in the local table PedidosItemsEliminados: the one place
// that writes it (the line deletion, the main window's close and the clearing of the sale).

#include <QString>

// The current seller as the audit row names them: sNombre, a blank and sApellido of the current
// row of the sellers table; empty without one.
class TDataSet;
QString NombreVendedorEliminacion(TDataSet& Vendedores);

// Inserts the row (a new id, the reason, the logged operator, the seller, the table, now in UTC
// twice, the line's text), every text quoted. False when the statement failed (logged); never
// raises.
[[nodiscard]] bool RegistrarRenglonEliminado(const QString& idMotivo, const QString& Vendedor, int Mesa,
                                             const QString& Linea);
