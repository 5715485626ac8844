// The demo account's first-day stock counts against what a new user sees: the stock history of
// every product, from the first stock day, ends on the stock the point of sale recalculates.
#include "catalog/uhistorialstock.h"
#include "data/globales.h"
#include "data/globales_stock.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <memory>

namespace {

// SetUp leaves the demo tables downloaded, warehouse 1 selected and the stock recalculated. Each
// test then loads a product's history into the shared table with Historial and reads it by column
// with Columna, so Historial must run first.
class DemoInventario : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    const QDateTime ahora = QDateTime::currentDateTime();
    // Seconds and milliseconds stay at zero, so 14:37:52 becomes 14:37:00.
    reloj = std::make_unique<TRelojFijo>(QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute())));
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    // idDeposito is a global, so its value is kept here for TearDown to restore after the test.
    depositoGuardado = idDeposito;
    idDeposito = 1;
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Productos", "TiposMovStock", "MovStock", "MovStockItems", "Stockenfecha",
                                             "Ventas", "VentasItems", "VentasStock", "Compras", "ComprasItems"}));
    // Runs after the downloads and the warehouse change, because the tests compare the rStock it
    // leaves with the history.
    ASSERT_TRUE(RecalcularStock());
  }
  void TearDown() override {
    idDeposito = depositoGuardado;
    reloj.reset();
    EntornoNube::TearDown();
  }

  static QVariant Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql); }
  // A fatal assertion returns from this helper alone, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void Historial(const QString& IdProducto) {
    ASSERT_NO_THROW(CargarHistorialStock(historial, IdProducto, PrimerDiaDeStockISO(), false, 0));
  }
  // Values come in row order. A negative column index skips the loop and gives an empty list.
  QList<QVariant> Columna(const char* Campo) {
    QList<QVariant> r;
    const int c = historial.IndiceCampo(QLatin1String(Campo));
    for (int i = 0; c >= 0 && i < historial.RecordCount(); ++i) r << historial.ValorEnFila(i, c);
    return r;
  }

  std::unique_ptr<TRelojFijo> reloj;
  int depositoGuardado = 0;
  TMemTable historial;
};

TEST_F(DemoInventario, LaHistoriaDeCadaProductoTerminaEnSuStock) {
  // group_concat packs the ids into one value, which is what Valor can return. The size check
  // below keeps the loop from passing over an empty list.
  const QStringList ids =
      Valor(QStringLiteral("SELECT group_concat(id, ',') FROM Productos")).toString().split(',', Qt::SkipEmptyParts);
  ASSERT_GT(ids.size(), 10);
  int conMovimientos = 0;
  for (const QString& id : ids) {
    SCOPED_TRACE(id.toStdString());
    ASSERT_NO_FATAL_FAILURE(Historial(id));
    // Every seeded product opens on its first-day count.
    ASSERT_GE(historial.RecordCount(), 1);
    const QList<QVariant> acumulado = Columna("Acumulado");
    const double stock = Valor(QStringLiteral("SELECT rStock FROM Productos WHERE id=") + QuotedStr(id)).toDouble();
    EXPECT_NEAR(acumulado.last().toDouble(), stock, 1e-9);
    // A single row is the opening count alone; a second one means a later movement.
    if (historial.RecordCount() > 1) ++conMovimientos;
  }
  // The seed moves some products after the first day: the check is not only over bare counts.
  EXPECT_GT(conMovimientos, 0);
}

TEST_F(DemoInventario, ElAzucarAbreEnCuarentaYLaCompraLoLlevaACincuenta) {
  const QString id = Valor(QStringLiteral("SELECT id FROM Productos WHERE sCodProducto='2'")).toString();
  ASSERT_FALSE(id.isEmpty());
  ASSERT_NO_FATAL_FAILURE(Historial(id));
  QList<double> cantidades, acumulados;
  for (const QVariant& v : Columna("Cantidad")) cantidades << v.toDouble();
  for (const QVariant& v : Columna("Acumulado")) acumulados << v.toDouble();
  QStringList tipos;
  for (const QVariant& v : Columna("Tabla")) tipos << v.toString();
  EXPECT_EQ(tipos, QStringList({"Saldo Stock", "ComprasItems"}));
  // The second total is the opening 40 plus the 10 bought.
  EXPECT_EQ(cantidades, QList<double>({40, 10}));
  EXPECT_EQ(acumulados, QList<double>({40, 50}));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rStock FROM Productos WHERE id=") + QuotedStr(id)).toDouble(), 50);
  // The later count is untouched and still the newest.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rStock FROM Stockenfecha WHERE idProducto=") + QuotedStr(id) +
                         QStringLiteral(" AND idDeposito=1 ORDER BY fStock DESC LIMIT 1"))
                       .toDouble(),
                   50);
}

}  // namespace
