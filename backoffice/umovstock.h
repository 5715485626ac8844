#pragma once
// The stock tab without its widgets: stock move documents (their numbering and kinds), the list's
// and the lines' statements, which commands a listed document allows and how its row is painted,
// the three state changes (apply, cancel, receive) and the information lines. The product stock
// is never written here: every change that counts ends in the stock recalculation, which the
// window starts.

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

class TMemTable;

// --- Numbering and kinds -------------------------------------------------------------------------

// The next document number: one more than the highest of the whole local table (every kind, point
// of sale and deposit, deleted rows included); 1 on an empty table.
int SiguienteNumeroMovStock();

struct TTipoMovStock {
  QString Id;      // TiposMovStock.id; empty below data version 6
  QString Nombre;  // the name the document carries
};
// The kind of a family (1 transfer, 2 replenishment order): the lowest id of that family and its
// name; empty when the table has none.
TTipoMovStock TipoMovStockDeFamilia(int Familia);
// The kind of a new transfer or replenishment order at a data version: below 6 only a name
// ("Transferencia", "Pedido de reposicion"), from 6 on the family's kind.
TTipoMovStock TipoMovStockTransferencia(int Version);
TTipoMovStock TipoMovStockPedidoReposicion(int Version);

// --- The list ------------------------------------------------------------------------------------

struct TFiltroMovStock {
  QDate Desde, Hasta;   // local days, both whole
  int Estado = -1;      // -1 unticked; 0 "Pendientes", 1 "Aplicados"
  QString IdTipo;       // the ticked kind's id; empty: every kind
  QString CampoBuscar;  // the column a title click chose; empty: the kind's name
  QString TextoBuscar;
  int Version = 0;  // VersionParametros
};
// The whole statement of the list: documents of every point of sale and deposit, newest first,
// deleted ones never. The search goes on the listed value of CampoBuscar (one of the list's
// columns; anything else, or empty, searches the kind's name).
QString SentenciaListaMovStock(const TFiltroMovStock& Filtro);
// The lines of one document at one deposit, in the order they were entered.
QString SentenciaItemsMovStock(const QString& IdMovStock, int Deposito);

// The values of the listed document the commands and the painting read.
struct TFilaMovStock {
  QString Id, bAplicado, bAnulado, fRecepcion, idTipoMovStock;
  int idDepOrigen = 0, idDepDestino = 0, iTipo = 0;
};
// The current row of the list; a default row (no id) when the table is closed or empty.
TFilaMovStock FilaMovStockActual(const TMemTable& Lista);

// What the row offers. Editable: lines may be added, changed and imported (pending here).
struct TComandosFilaMovStock {
  bool Anular = false, Exportar = false, Aplicar = false, Recibir = false, RecibirHabilitado = false, Info = false,
       SugeridoDias = false, SugeridoMinimo = false, PedidoReposicion = false, Editable = false;
  QString TituloAplicar;
};
// Fila: the listed document (no id: an empty list). Deposito: this point of sale's deposit.
TComandosFilaMovStock ComandosFilaMovStock(const TFilaMovStock& Fila, int Deposito, int CantidadDepositos, int Version);
// "Exportar Detalle" shows for lines taken from stock: the first listed line carries -1.
bool ExportarDetalleMovStock(bool HayLineas, int SumaRestaPrimeraLinea);

// How a listed document is painted: struck out when cancelled, bold while not applied (bold
// replaces the strike-out), a transfer green when it comes here and red otherwise. An invalid
// colour keeps the grid's own.
struct TEstiloFilaMovStock {
  bool Tachado = false, Negrita = false;
  QColor Fuente;
};
TEstiloFilaMovStock EstiloFilaMovStock(const TFilaMovStock& Fila, int Deposito);

// The columns the two exports write, in order.
const QStringList& CamposExportarMovStock();
const QStringList& CamposExportarMovStockItems();

// --- State changes --------------------------------------------------------------------------------

struct TResultadoMovStock {
  bool Hecho = false;
  QString Error;  // the database's reason or one of the refusals below
};
inline const char kMovStockYaAplicado[] = "El movimiento de stock ya fue aplicado o anulado.";
inline const char kMovStockYaAnulado[] = "El movimiento de stock ya está anulado.";
inline const char kMovStockYaRecibido[] = "El movimiento de stock ya fue recibido.";
inline const char kMovStockNoEncontrado[] = "No se encontró el movimiento de stock.";

// Applies a pending document in one transaction: the document marked applied with both sync
// stamps cleared and, for a transfer (origin and destination stored apart), every line copied to
// the destination with +1. A document already applied or cancelled stores nothing
// (kMovStockYaAplicado). Login: the operator's whole login. Never raises.
TResultadoMovStock AplicarMovStock(const QString& Id, const QString& Login);
// Cancels a document not yet cancelled (kMovStockYaAnulado otherwise). Never raises.
TResultadoMovStock AnularMovStock(const QString& Id, const QString& Login);
// Records who received a transfer and when, once (kMovStockYaRecibido otherwise); no line is
// written. Never raises.
TResultadoMovStock RecibirMovStock(const QString& Id, const QString& Login);

// The information dialog's lines for the list's current row, in order: the document, then the
// transfer's deposits and reception when origin and destination differ, then from data version 7
// the state of a replenishment order.
QStringList LineasInfoMovStock(const TMemTable& Lista, int Version);
