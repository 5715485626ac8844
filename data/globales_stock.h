#pragma once
// The stock recalculation: the cached stock of each product (Productos.rStock) rebuilt in the
// local database from its newest stock count in this station's deposit and the stock moves,
// sales, optional items and purchases received since the common count date; the filters that
// limit it to a subset of products; the date texts that bound the stock data; and the background
// thread that runs it.

#include "data/fechahora.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

class TMemTable;

// --- Values held with the company data -----------------------------------------------------------
// The months of stock data (Empresas.iMesesStock) and the time of the last stock calculation live
// with the company data of the settings store, which installs these at start-up. While nothing is
// installed the months are 1 and the time of the last calculation is kept here.
struct TValoresStock {
  std::function<int()> MesesStock;
  std::function<TFechaHora()> UltimoCalculo;
  std::function<void(TFechaHora)> GuardarUltimoCalculo;
};
void InstalarValoresStock(const TValoresStock& valores);
int MesesStock();
TFechaHora UltimoCalculoStock();

// --- Filters ---------------------------------------------------------------------------------------
// Each starts with a blank and WHERE, so that it can be appended to an UPDATE of Productos.

// The products that moved in this deposit since then (stock moves, sale items, purchase items);
// empty when since is 0 or less.
QString FiltroProductosConMovimientos(TFechaHora Desde);
// " WHERE Productos.bFavorito='T'"
QString FiltroProductosFavoritos();
// " WHERE Productos.idFamilia in (select id from Familias where bFavorito='T')"
QString FiltroFamiliasFavoritas();
// " WHERE Productos.idFamilia = " + the id as an SQL string literal.
QString FiltroProductosDeFamilia(const QString& idFamilia);

// --- Date texts ------------------------------------------------------------------------------------

// The first day of the month that contains today minus 15 days, 00:00, as a quoted ISO text
// ('yyyy-mm-ddT00:00:00.000Z', the local reading, not converted).
QString PrimerDiaDeStockISO();
// The first day of the stock window of MesesStock() months (this month for 1, two months back for
// 3, minus 15 days as above), moved back by the system's time-zone bias, as a quoted ISO text.
QString FechaInicioMesesStockISO();

// --- The recalculation -----------------------------------------------------------------------------

// The five statements of a recalculation (base, stock moves, sales, optional items, purchases)
// for a count-date literal, each followed by the filter when it is not blank. Exposed for tests.
struct TSentenciaStock {
  QString Etiqueta;
  QString Sql;
  QStringList Tablas;  // the tables it names; it runs only when all of them exist
};
QList<TSentenciaStock> SentenciasRecalculoStock(const QString& FechaConteoSQL, const QString& aQueryWhere);

// Recalculates the stock of the products selected by the WHERE text (empty: all). The statements
// run together in one transaction: either all are stored or the stock stays as it was. True when
// all ran; a failure is logged ("Error al actualizar Stock: ...") and gives false. Never raises.
bool RecalcularStock(const QString& aQueryWhere = {});
// Recalculates the products that moved since then (0 or less: all) and, on success, stamps the
// time the calculation started in Parametros and in memory. Never raises.
bool ActualizarStock(TFechaHora Desde);
// ActualizarStock, then the reload of the in-memory products dataset (when given; with the filter
// when one is given). Runs on the main thread when the dataset is the main window's.
bool FinalizarRecalculoStock(TMemTable* Productos, TFechaHora Desde, const QString& Filtro = {});

// Recalculates the stock in the background and frees itself when it ends. With a products
// dataset (or a reload filter) the recalculation and the reload run on the main thread through a
// synchronised call; without either, ActualizarStock runs on this thread. Both start from the time
// of the last stock calculation.
class TRecalcularStockThread : public QThread {
public:
  explicit TRecalcularStockThread(TMemTable* Productos = nullptr, const QString& Filtro = {});
  TMemTable* Productos;
  QString Filtro;

protected:
  void run() override;
};

// Creates the thread suspended, gives it the dataset (which may be none) and the filter, starts it.
void IniciarRecalculoStock(TMemTable* Productos = nullptr, const QString& Filtro = {});
