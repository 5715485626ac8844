// Scan to line at 300,000 products: an EAN through the search tick and Enter, added to a sale of
// 50 lines with its recompute, log lines and totals; beside it, on the same encrypted file, the
// in-memory index lookup of that EAN, an indexed SQLite SELECT of it, and one committed INSERT of
// the line's row plus a SUM over 50 rows.
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_indices.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "sale/umostradorventa.h"
#include "sale/urengventas_calculo.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kProductos = 300000;
constexpr int kRenglones = 50;
const QString kEan = QStringLiteral("7790000150007");  // product 15000's barcode

// The best of each benchmark's iterations: the goals compare one path with another, and the best
// run is the one least disturbed by whatever else the machine is doing.
struct TMedidas {
  double escaneo = 1e9, tick = 1e9, indice = 1e9, select = 1e9, insertSuma = 1e9;
} g;

void Mejor(double& medida, double segundos) { medida = std::min(medida, segundos); }

TMemTable *g_productos = nullptr, *g_renglones = nullptr;
TVentaEnCurso* g_venta = nullptr;
TMostradorVenta* g_mostrador = nullptr;

QString Ean(int i) { return QStringLiteral("779") + QString::number(i).rightJustified(9, QLatin1Char('0')) + QLatin1Char('7'); }

void CrearProductos() {
  CrearTablaBench(QStringLiteral("Productos"));
  CrearTablaBench(QStringLiteral("Renglones"));
  CrearTablaBench(QStringLiteral("Productosextendido"));
  QStringList lote;
  lote.reserve(kProductos);
  for (int i = 0; i < kProductos; ++i)
    lote << QStringLiteral("INSERT INTO Productos (id, scodproducto, sean, snombre, rpreciou, rporciva, rstock, "
                           "stipoproducto, bactivo, besfraccionado, rtopedescuento, idecimales) VALUES ('p%1', 'C%1', "
                           "'%2', 'PRODUCTO %1', %3, 21, 100, 'P', 'T', 'F', 100, 0)")
                .arg(i)
                .arg(Ean(i))
                .arg(10 + i % 500);
  EjecutarLoteBench(QStringLiteral("Productos"), lote);
  QStringList renglones;
  for (int i = 1; i <= kRenglones; ++i)
    renglones << QStringLiteral("INSERT INTO Renglones (idRenglon, idProducto, sNombre, rCantidad, rPrecioU, rTotal) "
                                "VALUES (%1, 'p%1', 'PRODUCTO %1', 1, 10, 10)")
                     .arg(i);
  EjecutarLoteBench(QStringLiteral("Renglones"), renglones);
}

void BM_EscaneoARenglon(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    g_mostrador->ContadorEsperaNumerica = 9999;
    g_mostrador->tmrBuscarProductoTimer(kEan);
    Mejor(g.tick, SegundosDesde(t0));
    (void)g_mostrador->edtProductoKeyDown(kEan);
    g_mostrador->MostrarTotales();
    Mejor(g.escaneo, SegundosDesde(t0));
    state.PauseTiming();
    // Back to 50 lines for the next scan.
    TRengVentas* r = g_venta->Renglones().back();
    if (g_renglones->Locate(QStringLiteral("idRenglon"), r->RecordCurrent)) g_renglones->Delete();
    g_venta->QuitarRenglon(*r);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_IndiceEnMemoria(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(g_productos->FindKey(QStringLiteral("ixsEan"), kEan));
    Mejor(g.indice, SegundosDesde(t0));
  }
}

void BM_SelectSQLite(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    TQuerySQL q;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos WHERE sEan = ") + QuotedStr(kEan), q) ||
        q.IsEmpty()) {
      state.SkipWithError("la consulta falló");
      break;
    }
    Mejor(g.select, SegundosDesde(t0));
  }
}

void BM_InsertYSuma(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    EjecutarBench(QStringLiteral("Renglones"),
                  QStringLiteral("INSERT INTO Renglones (idRenglon, idProducto, sNombre, rCantidad, rPrecioU, rTotal) "
                                 "VALUES (999, 'p150000', 'PRODUCTO 150000', 1, 10, 10)"));
    TQuerySQL q;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT SUM(rTotal) FROM Renglones"), q)) {
      state.SkipWithError("la suma falló");
      break;
    }
    Mejor(g.insertSuma, SegundosDesde(t0));
    state.PauseTiming();
    EjecutarBench(QStringLiteral("Renglones"), QStringLiteral("DELETE FROM Renglones WHERE idRenglon = 999"));
    state.ResumeTiming();
  }
}

BENCHMARK(BM_EscaneoARenglon)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndiceEnMemoria)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectSQLite)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertYSuma)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  VersionParametros = 35;
  iCantidadDecimales = 2;
  CrearProductos();

  TMemTable productos, clientes, vendedores, operadores, promociones, extendido, renglones;
  g_productos = &productos;
  g_renglones = &renglones;
  if (!CreaEstructura(QStringLiteral("Productos"), productos) || !CreaEstructura(QStringLiteral("Renglones"), renglones))
    FalloPreparacionBench(QStringLiteral("sin estructura de Productos o Renglones"));
  CargarTablaEnMemoria(QStringLiteral("Productos"), productos);
  renglones.Open();
  for (TMemTable* t : {&clientes, &vendedores, &operadores, &promociones, &extendido}) t->Open();
  IndexarProductosEnMemoria(productos);

  TVentaEnCurso venta(TTablasVenta{productos, clientes, vendedores, operadores, promociones, extendido, renglones});
  TMostradorVenta mostrador(venta);
  g_venta = &venta;
  g_mostrador = &mostrador;
  // The sale totals as a sum of the rows (the totals routine is the sale's own).
  mostrador.Ganchos.CalcularTotales = [&] {
    Currency total;
    for (renglones.First(); !renglones.Eof(); renglones.Next())
      total += calculo_renglon::LeerMoneda(renglones, QStringLiteral("rTotal"));
    venta.TotalVenta = total;
  };
  for (int i = 0; i < kRenglones; ++i) {
    if (!productos.FindKey(QStringLiteral("ixsCodProducto"), QStringLiteral("C%1").arg(i)))
      FalloPreparacionBench(QStringLiteral("sin producto"));
    (void)mostrador.AgregarProducto(false);
  }

  // One scan first: it sets the active-products filter over the 300,000 rows once, as the first
  // scan of the day does; the timed scans are the ones after it.
  mostrador.ContadorEsperaNumerica = 9999;
  (void)mostrador.edtProductoKeyDown(kEan);
  if (TRengVentas* r = venta.Renglones().back(); r && r->RecordCurrent > kRenglones) {
    if (renglones.Locate(QStringLiteral("idRenglon"), r->RecordCurrent)) renglones.Delete();
    venta.QuitarRenglon(*r);
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nEscaneo a renglón sobre %d productos y %d renglones: %.1f us (tick de búsqueda %.1f us)\n", kProductos,
              kRenglones, g.escaneo * 1e6, g.tick * 1e6);
  std::printf("Índice en memoria %.1f us, SELECT indexado %.1f us, INSERT y SUM %.1f us\n", g.indice * 1e6,
              g.select * 1e6, g.insertSuma * 1e6);
  std::printf("Metas: tick <= SELECT: %s; escaneo <= 3 x (INSERT y SUM): %s\n", g.tick <= g.select ? "sí" : "no",
              g.escaneo <= 3 * g.insertSuma ? "sí" : "no");
  LiberarConexionGlobal();
  return 0;
}
