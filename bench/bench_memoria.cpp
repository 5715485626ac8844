// Loading 100,000 products into the in-memory product table with its lookup indexes (the seven
// and the word index of the typed search), beside a plain SELECT of the same rows, and looking
// products up by code and by each barcode. Goals: the load within 2x of the plain SELECT, a
// lookup under 2 microseconds. Both sides of the ratio are the best of three runs, one after the
// other in the same process, so that a busy machine moves them alike.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "bench/entorno_bench.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kProductos = 100000;
double g_select = 1e9, g_carga = 1e9;
TMemTable* g_productos = nullptr;

void CrearProductos() {
  EjecutarBench("Productos",
                "CREATE TABLE Productos (id TEXT(36) NOT NULL PRIMARY KEY, sCodProducto TEXT(20), sNombre TEXT(80),"
                " sTipoProducto TEXT(1), rPrecioU REAL, rStock REAL, sEan TEXT(20), sEan2 TEXT(20), sEan3 TEXT(20),"
                " sEan4 TEXT(20), sEan5 TEXT(20), sFamilia TEXT(50), DeletedOn TEXT(24))");
  EjecutarBench("Productosextendido",
                "CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
                " bActivo TEXT(1), DeletedOn TEXT(24))");
  EjecutarBench("Productosextendido", "CREATE INDEX ix_pe ON Productosextendido (idProductoExtendido)");
  QStringList lote;
  for (int i = 0; i < kProductos; ++i) {
    lote << QString("INSERT INTO Productos VALUES ('%1', 'C%1', 'Producto %1', 'P', %2.5, 10, '779%1', '780%1', '781%1',"
                    " '782%1', '783%1', 'Familia %3', NULL)")
                .arg(i)
                .arg(i % 500)
                .arg(i % 40);
  }
  EjecutarLoteBench("Productos", lote);
}

void BM_SelectPlano(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TQuerySQL q;
    if (!CargarQueryDesdeFS(SelectDeTabla("Productos", QString(), TUsoSelect::Cargador), q)) {
      state.SkipWithError("la consulta falló");
      break;
    }
    benchmark::DoNotOptimize(q.RecordCount());
    g_select = std::min(g_select, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void BM_CargaEnMemoriaConIndices(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    RecargarTablaEnMemoria("Productos", g_productos);
    g_carga = std::min(g_carga, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["filas"] = g_productos->RecordCount();
}

void BM_BuscarPorIndice(benchmark::State& state, const char* indice, const char* prefijo) {
  int i = 0;
  for (auto _ : state) {
    const QString clave = QLatin1String(prefijo) + QString::number(i);
    benchmark::DoNotOptimize(g_productos->FindKey(QLatin1String(indice), clave));
    i = (i + 7919) % kProductos;
  }
}

BENCHMARK(BM_SelectPlano)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargaEnMemoriaConIndices)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuscarPorIndice, codigo, "ixsCodProducto", "C");
BENCHMARK_CAPTURE(BM_BuscarPorIndice, ean, "ixsEan", "779");
BENCHMARK_CAPTURE(BM_BuscarPorIndice, ean2, "ixsEan2", "780");
BENCHMARK_CAPTURE(BM_BuscarPorIndice, ean3, "ixsEan3", "781");
BENCHMARK_CAPTURE(BM_BuscarPorIndice, ean4, "ixsEan4", "782");
BENCHMARK_CAPTURE(BM_BuscarPorIndice, ean5, "ixsEan5", "783");

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  CrearProductos();
  TMemTable productos;
  g_productos = &productos;
  RecargarTablaEnMemoria("Productos", g_productos);  // warm the file cache

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_select >= 1e9 || g_carga >= 1e9) g_select = g_carga = 0;  // one of them was not run
  const double proporcion = g_select > 0 ? g_carga / g_select : 0.0;
  std::printf("\nCarga en memoria con indices / SELECT plano: %.1f ms / %.1f ms = %.2fx (meta: <= 2x) %s\n", g_carga * 1000,
              g_select * 1000, proporcion, proporcion <= 2 ? "cumple" : "NO CUMPLE");
  LiberarConexionGlobal();
  return 0;
}
