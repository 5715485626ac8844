#pragma once
// What the order store's files share: the lock guard that shows a failure only after the lock was
// left, the working copies of the order tables, new ids, saves, the optional-column tests and
// the few values every writer stamps. Internal to orders/.

#include "platform/excepcion.h"

#include <QString>
#include <functional>
#include <optional>

class TDataSet;
class TMemTable;
class TQuerySQL;
class TVentaEnCurso;

namespace pedidos_interno {

// Runs Cuerpo under CriticalSectionPedidos; the lock is left on every path. A failure is caught
// and its message returned (after the lock was left); nothing when the body ran through.
std::optional<QString> BajoCandado(const std::function<void()>& Cuerpo);
// The program's error message: title "Error", the prefix, a line break and the cause.
void MostrarFallo(const QString& Prefijo, const QString& Mensaje);

// Loads the query's rows (and its columns, also when it has none) into the working copy; raises
// "Error al Cargar query desde FS: " + the reason.
void CargarCopia(const QString& Sql, TMemTable& Copia);
// Opens the query with every row it gives (read-only rows, scanned by the writers); raises
// "Error al Cargar query desde FS: " + the reason.
void AbrirConsulta(const QString& Sql, TQuerySQL& Consulta);
// A working copy with the rows' columns, holding row Fila (none when Fila is -1), positioned on it.
void CopiaDeFila(TDataSet& Filas, int Fila, TMemTable& Copia);
// A new GUID that the rows do not hold yet (their column id).
QString NuevoId(TDataSet& Filas);
// The copy's current row saved by key id (insert or update); raises the returned error text,
// after the prefix when one is given.
void GuardarFila(const QString& Tabla, TMemTable& Copia, const QString& Prefijo = {});

// Whether Pedidos has the column: the cached column list in lower case, filled when empty.
bool PedidosTieneColumna(const QString& Columna);
// Whether the working copy has the column.
bool CopiaTieneColumna(TDataSet& Copia, const QString& Columna);
// Writes the column when the copy has it.
void EscribirSi(TDataSet& Copia, const QString& Columna, const QVariant& Valor);

// Now as the UTC text the order columns hold.
QString AhoraISO();
// The header values every order writer copies from the sale: customer, totals, seller (by the
// version rule), credit or cash, the null origin and payment kind, and the customer's name,
// address and phone while customers count as loaded.
void EscribirEncabezadoVenta(TVentaEnCurso& Venta, TMemTable& Pedido);
// The header an online platform's order starts with: no table, every date the order's own, the
// first seller, cash on delivery, not voided, a delivery. Written where the copy has the column.
void EscribirEncabezadoDelivery(TDataSet& Pedido, const QString& Fecha);

// A number into a statement, as decimal digits.
inline QString N(qint64 v) { return QString::number(v); }

}  // namespace pedidos_interno
