#pragma once
// The stock history of one product in this station's deposit: every document line that moved its
// stock since a starting date (the stock snapshot at that date, sales and their input
// consumptions, applied stock moves, stock-moving purchases, and the reversal of each when
// cancelled), in load order, with a running balance. Also the product's last inventory, the
// in-memory filter of the rows, and the statements that mark a row's document to be uploaded
// again. No widgets: the window (catalog/ui/uHistorialStock.h) shows what these compute.

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

// The last-inventory quantity while the product has none.
inline constexpr double kSinInventario = -99999999;

// The product's newest inventory movement.
struct TUltimoInventario {
  QString Fecha;                    // its fMovimiento quoted for SQL; two quotes when there is none
  double Cantidad = kSinInventario;  // its line's rCantidadOrig
  bool Hay() const { return Cantidad != kSinInventario; }
};

// The condition (after FROM "MovStock, MovStockItems") that finds the product's newest inventory
// line. The product id is quoted.
QString CondicionUltimoInventario(const QString& IdProducto);
// Reads the product's last inventory. Raises the lookup's error ("Error al obtener valor tabla
// desde FS: ...") when the database fails.
TUltimoInventario LeerUltimoInventario(const QString& IdProducto);

// The starting date, quoted for SQL: the last inventory's date when the history starts from it
// (and there is one), otherwise the first stock day (PrimerDiaDeStockISO).
QString PrimerDiaDeStock(bool DesdeUltimoInventario, const TUltimoInventario& Inventario);

// The statement of the history rows (Fecha, Carga, Descripcion, Tipo, Cantidad, Operador, uuid,
// Acumulado, Encontrado, Tabla) from D (a quoted date) for the deposit and the product (quoted
// here), ordered by Carga.
QString SentenciaHistorialStock(const QString& D, int Deposito, const QString& IdProducto);

// Fills the table with the product's history from D in this station's deposit and computes its
// balance (CalcularAcumulado). Raises the load's error ("Error al ...") when the statement fails;
// the table is then left closed.
void CargarHistorialStock(TMemTable& Historial, const QString& IdProducto, const QString& D,
                          bool DesdeUltimoInventario, double CantidadInventario);

// Acumulado of every row, in the table's order, from 0: each row adds its Cantidad, except that
// the first row takes the counted quantity (0 included) when the history starts from the last
// inventory and there is one. Any filter is lifted meanwhile and put back afterwards; the current row
// ends on the first one.
void CalcularAcumulado(TMemTable& Historial, bool DesdeUltimoInventario, double CantidadInventario);

// Keeps the rows whose column holds the text, in any letter case (no filter while the text is
// empty), then moves to the first row. The balances stay as they were computed over all rows.
void FiltrarHistorial(TMemTable& Historial, const QString& Columna, const QString& Texto);

// One statement that clears UpdatedOn of a row's document, with the table named in the log and
// the text its failure starts with.
struct TSentenciaMarcaSubida {
  QString TablaLog;
  QString Sql;
  QString TextoError;
};
// The statements for a row of the history: its Tabla (any case) and its uuid (quoted here). None
// for rows of other tables (the snapshot, the input consumptions).
QList<TSentenciaMarcaSubida> SentenciasMarcarParaSubir(const QString& Tabla, const QString& Uuid);
// Runs each statement (EjecutarQuery), going on after a failure. The failures' texts, in order,
// each its TextoError followed by the database's text; empty when all ran. Never raises.
QStringList MarcarParaSubir(const QList<TSentenciaMarcaSubida>& Sentencias);
