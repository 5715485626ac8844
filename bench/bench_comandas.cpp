// The kitchen order of an order of 200 items spread over three network kitchen printers (jobs
// written to the spooler folder only, the pacing at 0), against the same 200 booking UPDATE
// statements in one transaction on the same kind of file, in one run. Goal: within 3x.
#include "bench/tablas_bench.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/ucomandas.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 200;
// Seconds left by each benchmark for main, which prints their ratio after the library has shut
// down.
double g_comanda = 0, g_updates = 0;
TMemTable g_productos, g_extendido, g_vendedores;

// Prepares the database, the in-memory tables and the printer settings that the kitchen order
// reads.
void PrepararDatos() {
  for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock", "Productos", "Productosextendido", "Familias", "Vendedores"})
    CrearTablaBench(QString::fromLatin1(t));
  AgregarCampoSiNoExiste(QStringLiteral("PedidosItems"), QStringLiteral("bEsAdicional"), QStringLiteral("TEXT(1)"));
  AgregarCampoSiNoExiste(QStringLiteral("PedidosItems"), QStringLiteral("sIDRenglonPadre"), QStringLiteral("TEXT(36)"));
  QStringList s;
  for (int t = 1; t <= 3; ++t)
    s << QStringLiteral("INSERT INTO Productos (id, snombre, itag, idfamilia) VALUES ('p%1', 'Plato %1', %1, 'f')").arg(t);
  // Two identical orders, one for each benchmark: printing books the items of 'comanda' and the
  // plain UPDATEs touch only 'crudo', so neither run changes the rows of the other.
  for (const QString& pedido : {QStringLiteral("comanda"), QStringLiteral("crudo")}) {
    s << QStringLiteral("INSERT INTO Pedidos (id, imesa, snombre) VALUES ('%1', 0, 'Mesa larga')").arg(pedido);
    // i % 3 + 1 deals the items over the three products: item 1 is p2, item 2 is p3 and item 3 is
    // p1. That gives 66 items of p1 and 67 each of p2 and p3, all with quantity 2 and nothing
    // printed yet.
    for (int i = 1; i <= kItems; ++i)
      s << QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, idproducto, snombre, rcantidad, "
                          "icantidadimpreso) VALUES ('%1-%2', '%1', %2, 'p%3', 'Plato %3', 2, 0)")
               .arg(pedido)
               .arg(i)
               .arg(i % 3 + 1);
  }
  EjecutarLoteBench(QStringLiteral("Pedidos"), s);
  CreaEstructura(QStringLiteral("Productos"), g_productos);
  CargarTablaEnMemoria(QStringLiteral("Productos"), g_productos);
  CreaEstructura(QStringLiteral("Productosextendido"), g_extendido);
  CargarTablaEnMemoria(QStringLiteral("Productosextendido"), g_extendido);
  CreaEstructura(QStringLiteral("Vendedores"), g_vendedores);
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), g_vendedores);
  // The list has to be filled before the three Comandera globals take their entries from it.
  for (int n = 1; n <= 3; ++n) Impresoras << QStringLiteral("127.0.0.%1").arg(60 + n);
  Comandera1 = Impresoras[0];
  Comandera2 = Impresoras[1];
  Comandera3 = Impresoras[2];
  VersionParametros = 35;
  // Replaces the pause with a function that returns at once, so no waiting enters the measured
  // time.
  EstablecerPausa([](int) {});
}

void BM_ImprimirComandaPedido(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ImprimirLineaPorPOSComanda(0, QStringLiteral("comanda"), false, g_productos, g_extendido, g_vendedores, {});
    // What the main window waits for: the job threads write their files on their own.
    g_comanda = SegundosDesde(t0);
    (void)TTCPPrinter::EsperarTodos(30000);
  }
  // Checks that the order was really booked: each of the 200 items must now show 2 printed, its
  // full quantity. Otherwise the benchmark is reported as an error.
  if (ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("PedidosItems"),
                                  QStringLiteral("idPedido='comanda' AND iCantidadImpreso=2")) != kItems)
    state.SkipWithError("no se registraron los 200 items");
}

// The time includes building the 200 statements as well as running them in a single batch.
void BM_UpdatesEnTransaccion(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QStringList s;
    for (int i = 1; i <= kItems; ++i)
      s << QStringLiteral("UPDATE PedidosItems set iCantidadImpreso=2.0000 WHERE id='crudo-%1' AND idPedido='crudo'").arg(i);
    EjecutarLoteBench(QStringLiteral("PedidosItems"), s);
    g_updates = SegundosDesde(t0);
  }
}

// Runs once because printing changes its own input: a second pass would start from items already
// booked at 2 instead of 0.
BENCHMARK(BM_ImprimirComandaPedido)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdatesEnTransaccion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararDatos();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nComanda de %d ítems en tres comanderas de red: %.3f s\n", kItems, g_comanda);
  std::printf("Los mismos %d UPDATE en una transacción: %.3f s\n", kItems, g_updates);
  std::printf("Proporción: %.2fx (meta: 3x o menos)\n", g_updates > 0 ? g_comanda / g_updates : 0.0);
  LiberarConexionGlobal();
  return 0;
}
