// The full stock recalculation over 100,000 stock-move items (2,000 products, 10,000 moves,
// sales and purchases beside them) against a plain scan of the same move rows with the bare
// library in the same run, on the same encrypted file.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "bench/entorno_bench.h"
#include "data/globales_stock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace {

// These sizes give ten items to each move and fifty to each product.
constexpr int kProductos = 2000;
constexpr int kMovimientos = 10000;
constexpr int kItems = 100000;
// Seconds by name, written by the benchmarks and read by main after they finish. A benchmark left
// out by a command-line filter prints as 0, because operator[] creates the missing entry.
std::map<std::string, double> g_segundos;

// An error is printed and the run goes on, so a failed statement shows up on stderr and not in the
// exit code.
void Sql(const QString& sql) {
  QString error;
  if (!EjecutarQuery("X", sql, error)) std::fprintf(stderr, "%s\n", error.toUtf8().constData());
}

// Creates the schema one statement at a time, then queues the rows and stores them in one
// transaction: 134,000 inserts, which would be far slower if each were committed alone.
void PrepararDatos() {
  // The quotes are part of the text, so the inserts below place it without adding their own.
  const char* R = "'2026-12-05T10:00:00.000Z'";
  Sql("CREATE TABLE Productos (id TEXT PRIMARY KEY, sTipoProducto TEXT, rStock REAL, bFavorito TEXT, idFamilia TEXT)");
  Sql("CREATE TABLE Stockenfecha (idProducto TEXT, idDeposito INTEGER, fStock TEXT, rStock REAL)");
  Sql("CREATE INDEX ixSEF ON Stockenfecha (idProducto)");
  Sql("CREATE TABLE MovStock (id TEXT PRIMARY KEY, bAnulado TEXT, bAplicado TEXT, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE TABLE MovStockItems (idMovStock TEXT, idProducto TEXT, idDeposito INTEGER, rCantidad REAL, iSumaResta INTEGER,"
      " InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE INDEX ixMSI ON MovStockItems (idProducto)");
  Sql("CREATE TABLE Ventas (id TEXT PRIMARY KEY, idDeposito INTEGER, bAnulado TEXT, iAplicStock INTEGER, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE TABLE VentasItems (idVenta TEXT, idProducto TEXT, rCantidad REAL, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE INDEX ixVI ON VentasItems (idProducto)");
  Sql("CREATE TABLE Ventasstock (idVenta TEXT, idProducto TEXT, rCantidad REAL, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE TABLE Compras (id TEXT PRIMARY KEY, bAnulado TEXT, bAfectarStock TEXT, iAplicStock INTEGER, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE TABLE ComprasItems (idCompra TEXT, idProducto TEXT, idDeposito INTEGER, rCantidad REAL, InsertedOn TEXT, UpdatedOn TEXT)");
  Sql("CREATE INDEX ixCI ON ComprasItems (idProducto)");
  Sql("CREATE TABLE Parametros (fUltimoCalculodeStock TEXT)");
  QStringList s;
  for (int p = 0; p < kProductos; ++p) {
    s << QStringLiteral("INSERT INTO Productos VALUES ('p%1','P',0,'F','f1')").arg(p);
    // The starting stock is dated four days before the moves and cycles from 0 to 49: product p57
    // starts with 7.
    s << QStringLiteral("INSERT INTO Stockenfecha VALUES ('p%1',1,'2026-12-01T00:00:00.000Z',%2)").arg(p).arg(p % 50);
  }
  for (int m = 0; m < kMovimientos; ++m)
    s << QStringLiteral("INSERT INTO MovStock VALUES ('m%1',NULL,'T',%2,%2)").arg(m).arg(QLatin1String(R));
  // Item 12345 goes to move m2345 and product p345 with quantity 5 and sign -1. As 2,000 divides
  // 10,000, the ten items of a move all name the same product.
  for (int i = 0; i < kItems; ++i)
    s << QStringLiteral("INSERT INTO MovStockItems VALUES ('m%1','p%2',1,%3,%4,%5,%5)")
             .arg(i % kMovimientos)
             .arg(i % kProductos)
             .arg(i % 7 + 1)
             .arg(i % 3 == 0 ? -1 : 1)
             .arg(QLatin1String(R));
  // One item of quantity 1 for each sale, which gives every product five sales.
  for (int v = 0; v < kMovimientos; ++v) {
    s << QStringLiteral("INSERT INTO Ventas VALUES ('v%1',1,'F',-1,%2,%2)").arg(v).arg(QLatin1String(R));
    s << QStringLiteral("INSERT INTO VentasItems VALUES ('v%1','p%2',1,%3,%3)").arg(v).arg(v % kProductos).arg(QLatin1String(R));
  }
  QString error;
  if (!EjecutarQueriesEnTransaccion("X", s, error)) std::fprintf(stderr, "%s\n", error.toUtf8().constData());
}

// Opens a second connection to the database file, outside the program's own data layer. The caller
// owns the handle and must close it.
sqlite3* AbrirCruda() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(DataModule().ArchivoBaseDatos).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  const QByteArray clave = ClaveBaseDatos().toUtf8();
  // The key must be set before the first statement that touches the file, or SQLite can't read the
  // encrypted pages. Its length is counted in UTF-8 bytes, not characters.
  sqlite3_key(db, clave.constData(), clave.size());
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous = normal; PRAGMA temp_store = memory;", nullptr, nullptr,
               nullptr);
  return db;
}

void BM_RecalcularStockCompleto(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = ActualizarStock(TFechaHora());
    // The time is stored before the result is checked, so a failed recalculation still leaves a
    // figure for main to print, while the benchmark itself is marked as an error.
    g_segundos["recalculo"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) state.SkipWithError("el recálculo falló");
  }
}

// The connection is opened and closed outside the loop, so only the query is timed.
void BM_RecorridoCrudo(benchmark::State& state) {
  sqlite3* db = AbrirCruda();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    double total = 0;
    // SQLite does the join and the grouping; the callback runs once for each product, adds its
    // signed sum to total through the void pointer, and counts a NULL sum as 0.
    sqlite3_exec(
        db,
        "SELECT MSI.idProducto, sum(MSI.rCantidad*MSI.iSumaResta) FROM MovStock MS JOIN MovStockItems MSI ON MS.id=MSI.idMovStock"
        " WHERE MSI.idDeposito=1 AND MS.bAplicado='T' GROUP BY MSI.idProducto",
        [](void* t, int, char** v, char**) {
          *static_cast<double*>(t) += v[1] ? std::atof(v[1]) : 0;
          // Any value other than 0 would make sqlite3_exec stop at this row.
          return 0;
        },
        &total, nullptr);
    // Keeps the compiler from treating the sum as unused.
    benchmark::DoNotOptimize(total);
    g_segundos["crudo"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  sqlite3_close_v2(db);
}

// One iteration each: the recalculation is measured as a single full pass over the prepared data,
// not as an average.
BENCHMARK(BM_RecalcularStockCompleto)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorridoCrudo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The temporary folder is declared first and so is destroyed last, after the connection is
// released at the end. The data has to be in place before the benchmarks run.
int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararDatos();

  // Takes the library's own flags out of argv, so options such as a filter work from the command
  // line.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nRecálculo completo de stock (%d ítems de movimientos): %.3f s\n", kItems, g_segundos["recalculo"]);
  std::printf("Recorrido crudo de los mismos movimientos con sqlite3_exec: %.3f s\n", g_segundos["crudo"]);
  LiberarConexionGlobal();
  return 0;
}
