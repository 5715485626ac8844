// The product search over 100,000 in-memory products for a two-word query (the filter built and
// applied to the in-memory table), beside a plain SQLite scan of the same rows for the same words.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "bench/entorno_bench.h"
#include "data/globales_busqueda.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kProductos = 100000;
const QString kConsulta = QStringLiteral("coca cola");
double g_memoria = 0, g_sqlite = 0;
int g_filasMemoria = 0, g_filasSqlite = 0;
TMemTable* g_productos = nullptr;

void CrearProductos() {
  EjecutarBench("Productos",
                "CREATE TABLE Productos (id TEXT(36) NOT NULL PRIMARY KEY, sCodProducto TEXT(20), sNombre TEXT(80),"
                " sTipoProducto TEXT(1), rPrecioU REAL, bActivo TEXT(1), sEan TEXT(20), sEan2 TEXT(20), sEan3 TEXT(20),"
                " sEan4 TEXT(20), sEan5 TEXT(20), DeletedOn TEXT(24))");
  EjecutarBench("Productosextendido",
                "CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
                " bActivo TEXT(1), DeletedOn TEXT(24))");
  static const char* marcas[] = {"Coca Cola", "Pepsi Cola", "Coca Light", "Agua Mineral", "Galletitas", "Cola de carpintero"};
  QStringList lote;
  for (int i = 0; i < kProductos; ++i)
    lote << QString("INSERT INTO Productos VALUES ('%1', 'C%1', '%2 %1', 'P', %3.5, 'T', '779%1', NULL, NULL, NULL, NULL, NULL)")
                .arg(i)
                .arg(marcas[i % 6])
                .arg(i % 500);
  EjecutarLoteBench("Productos", lote);
}

void BM_BusquedaEnMemoria(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const QString filtro = ArmarFiltroBusquedaProductos(kConsulta);
    g_productos->SetFiltered(false);
    g_productos->SetFilter(filtro);
    g_productos->SetFiltered(true);
    g_filasMemoria = g_productos->RecordCount();
    g_memoria = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["filas"] = g_filasMemoria;
}

void BM_RecorridoSQLite(benchmark::State& state) {
  const QString t = QuotedStr(kConsulta);
  const QString sql = "SELECT * FROM Productos WHERE ((sNombre LIKE '%coca%' AND sNombre LIKE '%cola%') OR sCodProducto = " + t +
                      " OR sEan LIKE " + t + " OR sEan2 LIKE " + t + " OR sEan3 LIKE " + t + " OR sEan4 LIKE " + t +
                      " OR sEan5 LIKE " + t + ") AND bActivo <> 'F' AND DeletedOn IS NULL";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TQuerySQL q;
    if (!CargarQueryDesdeFS(sql, q)) {
      state.SkipWithError("la consulta falló");
      break;
    }
    g_filasSqlite = q.RecordCount();
    g_sqlite = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["filas"] = g_filasSqlite;
}

BENCHMARK(BM_BusquedaEnMemoria)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorridoSQLite)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  CrearProductos();
  TMemTable productos;
  g_productos = &productos;
  RecargarTablaEnMemoria("Productos", g_productos);
  productos.SetFilterCaseInsensitive(true);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nBusqueda \"%s\" sobre %d productos: en memoria %.2f ms (%d filas), recorrido SQLite %.2f ms (%d filas)\n",
              qPrintable(kConsulta), kProductos, g_memoria * 1000, g_filasMemoria, g_sqlite * 1000, g_filasSqlite);
  LiberarConexionGlobal();
  return 0;
}
