#pragma once
// The stock count apart from its window: the count table (each stock-kept product with its
// computed stock and the counted one), its filter, the counts typed or imported from a
// spreadsheet, and the save as one applied stock move of the inventory kind.
//
// A count is the stock on the shelf at the moment it is taken. Sales and moves go on while the
// window is open, so each counted product's stock is recalculated when its count is posted and
// becomes the row's Stock: the line stored is the count minus the stock at that moment, so the
// moves before the count are inside the count and the moves after it still apply.
//
// Nothing here raises unless said.

#include "settings/uimportar.h"

#include <QList>
#include <QString>
#include <QStringList>

class TMemTable;

inline const char kNoEsNumeroInventario[] = " NO es un número con un formato correcto.";
inline const char kSinModificadosInventario[] = "No hay productos modificados";
inline const char kErrorGuardarInventario[] = "Error guardando el Inventario: ";
inline const char kInventarioAplicado[] = "El Inventario se aplico correctamente.";

// --- The count table ---------------------------------------------------------------------------

// The count query: id, Codigo, Codigo_De_Barras, Codigo_de_Barras_2, Tipo, Nombre, Familia and
// Proveedor ("---" when none), Stock, Stock_Fisico (both rStock), Activo, Precio, Costo and
// DeletedOn of the products of kind P, I or R not deleted, by their code as a number.
QString SentenciaInventario();
// Loads the count table and goes to its first row. False with the reason when it cannot be read
// (the table is then left as it was).
[[nodiscard]] bool CargarInventario(TMemTable& Inventario, QString& Error);

// What the window filters by.
struct TFiltrosInventario {
  bool PorFamilia = false;
  QString Familia;
  bool PorProveedor = false;
  QString Proveedor;
  bool SoloDiferencias = false;
  bool SoloActivos = false;
  QString ColumnaBusqueda = QStringLiteral("Nombre");  // a field of the count table
  QString Busqueda;
};
// The filter text of the count table, its parts in this order: family, supplier, differences,
// active, the search text in the search column, not deleted; texts quoted.
QString FiltroInventario(const TFiltrosInventario& Filtros);
// Applies it (case-insensitive, always on) and goes to the first row. Raises when the filter
// does not parse (an unknown search column).
void FiltrarInventario(TMemTable& Inventario, const TFiltrosInventario& Filtros);
// Filters the table to the rows whose count differs from their stock and goes to the first one;
// whether any is left.
bool GenerarInventario(TMemTable& Inventario);

// Whether a row's counted stock reads differently from its stock (as the grid draws it in red).
bool ConteoDistinto(const TMemTable& Inventario, int Fila);

// --- Counts --------------------------------------------------------------------------------------

// A typed count: the text as a number with this machine's separators. False when it is not one.
[[nodiscard]] bool LeerConteo(const QString& Texto, double& Valor);
// The message for a text that is not a number: the text followed by kNoEsNumeroInventario.
QString MensajeConteoInvalido(const QString& Texto);

// Posts a count on the current row: the product's stock is recalculated first and becomes the
// row's Stock, then Stock_Fisico takes the count. A failed recalculation keeps the row's Stock
// (it is logged). False when there is no current row or the row cannot be posted.
bool AsignarConteo(TMemTable& Inventario, double Conteo);

// --- Spreadsheet import ---------------------------------------------------------------------------

// The code and count columns (from 0) of the header row, -1 when missing: "codigo", "*codigo" or
// "* codigo" for the code and "Stock_Fisico", "Stock Fisico" or "Stock_Físico" for the count, all
// ignoring case, within the first 101 columns; a later match overrides an earlier one.
struct TColumnasInventario {
  int Codigo = -1, StockFisico = -1;
  bool Completas() const { return Codigo >= 0 && StockFisico >= 0; }
};
TColumnasInventario ColumnasInventario(const QStringList& Encabezados);
// The information shown when a column is missing, naming the file.
QString MensajeColumnasInventario(const QString& Archivo);

struct TConteoImportado {
  QString Codigo;  // trimmed
  double Cantidad = 0;
};
// The counts of the sheet's rows 1 to 100000, in order, up to the first row whose code is empty;
// a text cell is read as the operator types numbers, 0 when it does not read as one.
QList<TConteoImportado> ConteosDePlanilla(const TPlanilla& Planilla, const TColumnasInventario& Columnas);
// Posts the counts on the visible rows whose Codigo equals the code ignoring case (rows the
// filter hides are skipped; for a code given twice the later count wins). The matched products'
// stock is recalculated once, before the counts are posted. The number of rows changed.
int AplicarConteos(TMemTable& Inventario, const QList<TConteoImportado>& Conteos);

// --- The save --------------------------------------------------------------------------------------

struct TResultadoInventario {
  bool Hecho = false;
  QString Error;        // the reason on failure (without the message's lead)
  QString IdMovStock;   // the stored header
  qint64 NumeroDoc = 0; // its idNumDoc
  int Lineas = 0;
};

// Stores the inventory of the rows the table shows (call GenerarInventario first): one applied
// header of the inventory kind and one line per row whose count differs (the count minus the
// stock, iSumaResta 1), all or nothing in one transaction. After the commit, and only then, the
// shared in-memory MovStock and MovStockItems (when given) take the same rows. Never raises.
[[nodiscard]] TResultadoInventario GuardarInventario(TMemTable& Inventario, TMemTable* MovStock,
                                                     TMemTable* MovStockItems);
