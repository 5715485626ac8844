// The typed product search for a two-word query (the filter built and applied to the in-memory
// products, as the sale screen's list does on every pause of the typing), beside a plain SQLite
// scan of the same rows for the same words, at 100,000 and at 300,000 products. The in-memory
// table answers through its word index; the same filter tested on every row by its compiled
// expressions alone (the search before the index) is timed beside it, and both must find the
// rows the SQLite scan finds. Goals: the search no slower than the SQLite scan at 100,000, and
// under 30 ms at 300,000.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "bench/entorno_bench.h"
#include "data/globales_busqueda.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "platform/memtable_filtro.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

const QString kConsulta = QStringLiteral("coca cola");
TMemTable* g_productos = nullptr;

void CrearTablas() {
  EjecutarBench("Productos",
                "CREATE TABLE Productos (id TEXT(36) NOT NULL PRIMARY KEY, sCodProducto TEXT(20), sNombre TEXT(80),"
                " sTipoProducto TEXT(1), rPrecioU REAL, bActivo TEXT(1), sEan TEXT(20), sEan2 TEXT(20), sEan3 TEXT(20),"
                " sEan4 TEXT(20), sEan5 TEXT(20), DeletedOn TEXT(24))");
  EjecutarBench("Productosextendido",
                "CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
                " bActivo TEXT(1), DeletedOn TEXT(24))");
}

void AgregarProductos(int desde, int hasta) {
  static const char* marcas[] = {"Coca Cola", "Pepsi Cola", "Coca Light", "Agua Mineral", "Galletitas", "Cola de carpintero"};
  QStringList lote;
  for (int i = desde; i < hasta; ++i)
    lote << QString("INSERT INTO Productos VALUES ('%1', 'C%1', '%2 %1', 'P', %3.5, 'T', '779%1', NULL, NULL, NULL, NULL, NULL)")
                .arg(i)
                .arg(marcas[i % 6])
                .arg(i % 500);
  EjecutarLoteBench("Productos", lote);
}

// The best of five runs, in milliseconds; the last run's row count.
double Medir(const std::function<int()>& corrida, int& filas) {
  double mejor = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    filas = corrida();
    mejor = std::min(mejor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return mejor;
}

int BuscarEnMemoria() {
  const QString filtro = ArmarFiltroBusquedaProductos(kConsulta);
  g_productos->SetFiltered(false);
  g_productos->SetFilter(filtro);
  g_productos->SetFiltered(true);
  return g_productos->RecordCount();
}

// The same filter on every row through the compiled expressions, as the search ran before.
int RecorrerConExpresiones() {
  g_productos->SetFiltered(false);
  TFiltroMemoria f(ArmarFiltroBusquedaProductos(kConsulta));
  f.Resolver([](const QString& n) { return g_productos->IndiceCampo(n); });
  int filas = 0;
  std::vector<QVariant> valores(size_t(g_productos->FieldCount()));
  for (int r = 0; r < g_productos->RecordCount(); ++r) {
    for (int c = 0; c < g_productos->FieldCount(); ++c) valores[size_t(c)] = g_productos->ValorEnFila(r, c);
    filas += f.EvaluarConExpresiones(valores, true) ? 1 : 0;
  }
  return filas;
}

int RecorrerSQLite() {
  const QString t = QuotedStr(kConsulta);
  const QString sql = "SELECT * FROM Productos WHERE ((sNombre LIKE '%coca%' AND sNombre LIKE '%cola%') OR sCodProducto = " + t +
                      " OR sEan LIKE " + t + " OR sEan2 LIKE " + t + " OR sEan3 LIKE " + t + " OR sEan4 LIKE " + t +
                      " OR sEan5 LIKE " + t + ") AND bActivo <> 'F' AND DeletedOn IS NULL";
  TQuerySQL q;
  if (!CargarQueryDesdeFS(sql, q)) return -1;
  return q.RecordCount();
}

void BM_BusquedaEnMemoria(benchmark::State& state) {
  int filas = 0;
  for (auto _ : state) filas = BuscarEnMemoria();
  state.counters["filas"] = filas;
}

void BM_RecorridoConExpresiones(benchmark::State& state) {
  int filas = 0;
  for (auto _ : state) filas = RecorrerConExpresiones();
  state.counters["filas"] = filas;
}

void BM_RecorridoSQLite(benchmark::State& state) {
  int filas = 0;
  for (auto _ : state) filas = RecorrerSQLite();
  state.counters["filas"] = filas;
}

BENCHMARK(BM_BusquedaEnMemoria)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorridoConExpresiones)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorridoSQLite)->Iterations(5)->Unit(benchmark::kMillisecond);

struct TMedida {
  int productos = 0;
  double memoria = 0, expresiones = 0, sqlite = 0;
  int filasMemoria = 0, filasExpresiones = 0, filasSqlite = 0;
};

TMedida MedirTodo(int productos) {
  TMedida m;
  m.productos = productos;
  m.memoria = Medir(BuscarEnMemoria, m.filasMemoria);
  m.expresiones = Medir(RecorrerConExpresiones, m.filasExpresiones);
  m.sqlite = Medir(RecorrerSQLite, m.filasSqlite);
  return m;
}

void Informar(const TMedida& m) {
  std::printf("Busqueda \"%s\" sobre %d productos: en memoria %.2f ms (%d filas), recorrido con expresiones (antes) %.2f ms"
              " (%d filas), recorrido SQLite %.2f ms (%d filas)%s\n",
              qPrintable(kConsulta), m.productos, m.memoria, m.filasMemoria, m.expresiones, m.filasExpresiones, m.sqlite,
              m.filasSqlite,
              m.filasMemoria == m.filasSqlite && m.filasMemoria == m.filasExpresiones ? "" : "  ** LAS FILAS NO COINCIDEN **");
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  CrearTablas();
  AgregarProductos(0, 100000);
  TMemTable productos;
  g_productos = &productos;
  RecargarTablaEnMemoria("Productos", g_productos);
  productos.SetFilterCaseInsensitive(true);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const TMedida cien = MedirTodo(100000);

  AgregarProductos(100000, 300000);
  RecargarTablaEnMemoria("Productos", g_productos);
  const TMedida trescientos = MedirTodo(300000);

  std::printf("\n");
  Informar(cien);
  Informar(trescientos);
  std::printf("En memoria / recorrido SQLite a 100.000: %.2f ms / %.2f ms = %.2fx (meta: <= 1x) %s\n", cien.memoria, cien.sqlite,
              cien.memoria / cien.sqlite, cien.memoria <= cien.sqlite ? "cumple" : "NO CUMPLE");
  std::printf("En memoria a 300.000: %.2f ms (meta: < 30 ms) %s; recorrido con expresiones %.2f ms, %.1fx mas lento\n",
              trescientos.memoria, trescientos.memoria < 30 ? "cumple" : "NO CUMPLE", trescientos.expresiones,
              trescientos.expresiones / trescientos.memoria);
  LiberarConexionGlobal();
  return 0;
}
