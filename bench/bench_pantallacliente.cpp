// The customer display document of a sale of 100 lines with the orders section over 50 open
// orders of 10 items each (every item with a kitchen printer lookup), against the two whole-table
// loads of PedidosItems and PedidosStock the document makes, on the same encrypted file, in one
// run. Goal: the whole document within 4x the two loads.
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/ucustomerdisplay.h"
#include "sale/umostradorventa.h"
#include "settings/variables_configuracion.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <algorithm>

namespace {

// The sale takes products C0 to C99, so kRenglones must not exceed kProductos. The orders hold 50
// x 10 = 500 items, which wrap around the 200 products.
constexpr int kRenglones = 100;
constexpr int kPedidos = 50;
constexpr int kItemsPorPedido = 10;
constexpr int kProductos = 200;

// Times are in seconds and keep the best iteration; starting at 1e9 lets the first sample replace
// the initial value. largo is the length of the last document, for the printed summary.
struct TMedidas {
  double documento = 1e9, cargas = 1e9;
  int largo = 0;
} g;

void Mejor(double& medida, double segundos) { medida = std::min(medida, segundos); }

// They live at namespace scope because g_fuente hands out references to them while PrepararDatos
// and main fill them. g_pedidos gets no structure or rows in PrepararDatos: BM_GenerarJSON expects
// to find it loaded once the document has been generated.
TMemTable g_productos, g_clientes, g_vendedores, g_operadores, g_promociones, g_extendido, g_renglones, g_empresas,
    g_pedidos;
TVentaEnCurso* g_venta = nullptr;

// Answers GenerarJSON with the real sale and the tables above, and with fixed or empty values for
// everything else. Renglones() goes through g_venta, so main has to set that pointer before a
// benchmark runs.
class TFuenteBench : public TFuenteCustomerDisplay {
public:
  std::vector<TRengVentas*> Renglones() override { return g_venta->Renglones(); }
  std::vector<TEntradaPanelPromocion> PanelesPromocion() override { return {}; }
  bool MesaEnPantalla() override { return false; }
  TPanelesTotalesCD PanelesTotales() override { return {true, true, true, true}; }
  TMemTable& Clientes() override { return g_clientes; }
  TMemTable& Productos() override { return g_productos; }
  TMemTable& ProductosExtendido() override { return g_extendido; }
  TMemTable& Vendedores() override { return g_vendedores; }
  TMemTable& Promociones() override { return g_promociones; }
  TMemTable& Empresas() override { return g_empresas; }
  TMemTable& tblPedidosKVS() override { return g_pedidos; }
  TClimaCD Clima() override { return {}; }
  QString URLQRMercadoPago() override { return {}; }
  TEfectivoCD Efectivo() override { return {}; }
  TTarjetaCD Tarjeta() override { return {}; }
} g_fuente;

// Rows go to the database first and are copied to memory afterwards; a row inserted after the copy
// would be missing from the in-memory tables.
void PrepararDatos() {
  for (const char* t : {"Pedidos", "Pedidositems", "Pedidosstock", "Productos", "Productosextendido", "Familias",
                        "Vendedores", "Clientes", "Promociones", "Renglones", "Operadores"})
    CrearTablaBench(QString::fromLatin1(t));
  QStringList s;
  s << QStringLiteral("INSERT INTO Familias (id, sfamilia, itag) VALUES ('f', 'COCINA', 2)");
  s << QStringLiteral(
      "INSERT INTO Vendedores (id, scodvendedor, sapellido, snombre, bactivo) VALUES ('v', '1', 'GOMEZ', "
      "'ANA', 'T')");
  // Product 7 becomes p7, code C7, barcode 7797, price 17, itag 1 and itag2 1. The two tags cycle
  // with periods 3 and 2, so all six combinations occur, and the products share family f.
  for (int i = 0; i < kProductos; ++i)
    s << QStringLiteral(
             "INSERT INTO Productos (id, scodproducto, sean, snombre, rpreciou, rporciva, rstock, stipoproducto, "
             "bactivo, besfraccionado, rtopedescuento, idecimales, itag, itag2, idfamilia) VALUES ('p%1', "
             "'C%1', '779%1', 'PRODUCTO %1', %2, 21, 100, 'P', 'T', 'F', 100, 0, %3, %4, 'f')")
             .arg(i)
             .arg(10 + i % 50)
             .arg(i % 3)
             .arg(i % 2);
  for (int p = 0; p < kPedidos; ++p) {
    // QString::arg replaces numbered markers alone, so the %Y or %H of strftime reach SQLite
    // untouched. Odd orders take their own number as iMesa and even ones 0: order 7 gets 7, order
    // 8 gets 0.
    s << QStringLiteral(
             "INSERT INTO Pedidos (id, imesa, fcarga, rtotbruto, idvendedor, itipo, iestado, iorigen, "
             "icomensales) VALUES ('o%1', %2, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), 100, 'v', 1, 1, 0, 2)")
             .arg(p)
             .arg(p % 2 ? p : 0);
    // Lines count from 1. Item 10 of order 19 gives (190 + 10) % 200 = 0, product p0, and order 20
    // starts again at p1.
    for (int i = 1; i <= kItemsPorPedido; ++i) {
      s << QStringLiteral(
               "INSERT INTO PedidosItems (id, idpedido, idnumlinea, idproducto, scodproducto, stipoproducto, "
               "snombre, rcantidad, rpreciou, rneto, rdescuentos, rimpuestos, rporciva, rporcdgr, rtotal, "
               "sconcepto, rcostou, idfamilia, bimpreso, icantidadimpreso, iestado, fcarga, icuenta) VALUES "
               "('o%1-%2', 'o%1', %2, 'p%3', 'C%3', 'P', 'PRODUCTO %3', 1, 10, 8.26, 0, 1.74, 21, 0, 10, '', "
               "5, 'f', 'F', 0, 1, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), 0)")
               .arg(p)
               .arg(i)
               .arg((p * kItemsPorPedido + i) % kProductos);
      // One stock row per item, with the same line number and product, so each of the two tables
      // ends with 500 rows.
      s << QStringLiteral(
               "INSERT INTO PedidosStock (id, idpedido, idnumlinea, idproducto, rcantidad) VALUES ('s%1-%2', "
               "'o%1', %2, 'p%3', 1)")
               .arg(p)
               .arg(i)
               .arg((p * kItemsPorPedido + i) % kProductos);
    }
  }
  EjecutarLoteBench(QStringLiteral("Pedidos"), s);

  const struct {
    const char* tabla;
    TMemTable* t;
  } tablas[] = {{"Productos", &g_productos}, {"Productosextendido", &g_extendido}, {"Vendedores", &g_vendedores},
                {"Clientes", &g_clientes},   {"Promociones", &g_promociones},      {"Operadores", &g_operadores}};
  for (const auto& t : tablas) {
    if (!CreaEstructura(QString::fromLatin1(t.tabla), *t.t)) FalloPreparacionBench(QString::fromLatin1(t.tabla));
    CargarTablaEnMemoria(QString::fromLatin1(t.tabla), *t.t);
  }
  // Renglones gets its structure but no rows: those come from AgregarProducto when main builds the
  // sale.
  if (!CreaEstructura(QStringLiteral("Renglones"), g_renglones)) FalloPreparacionBench(QStringLiteral("Renglones"));
  g_renglones.Open();
  // main finds its products through ixsCodProducto, so this has to run before the sale is built.
  IndexarProductosEnMemoria(g_productos);
  g_empresas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  g_empresas.CreateTable();
  g_empresas.Open();
  UsarKVS = true;
  VersionParametros = 35;
  iCantidadDecimales = 2;
}

void BM_GenerarJSON(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The totals are fixed arguments that agree among themselves (100 - 5 + 21 = 116); they are
    // not derived from the sale's lines.
    const QString Json = TCustomerDisplay::GenerarJSON(g_fuente, 7, 100, -5, 21, 116);
    Mejor(g.documento, SegundosDesde(t0));
    g.largo = int(Json.size());
    if (Json.isEmpty()) state.SkipWithError("el documento salió vacío");
  }
  // Checked after the loop, outside the samples: a document generated without its 50 orders would
  // make the comparison with the loads meaningless.
  if (g_pedidos.RecordCount() != kPedidos) state.SkipWithError("no se cargaron los 50 pedidos");
}

void BM_CargasDePedidos(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Declared inside the timed span, so each iteration loads into new tables. Their destruction
    // falls after the sample kept in g.cargas.
    TMemTable Items, Stock;
    QString Error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems"), Items, &Error) ||
        !CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosStock"), Stock, &Error)) {
      // SkipWithError does not leave the loop by itself; the break also keeps a failed load from
      // being recorded as the best time.
      state.SkipWithError("la carga falló");
      break;
    }
    Mejor(g.cargas, SegundosDesde(t0));
  }
}

BENCHMARK(BM_GenerarJSON)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CargasDePedidos)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Declared first and so destroyed last: the folder outlives the application object and the sale,
  // and the connection is released before it is removed.
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararDatos();

  TVentaEnCurso venta(
      TTablasVenta{g_productos, g_clientes, g_vendedores, g_operadores, g_promociones, g_extendido, g_renglones});
  TMostradorVenta mostrador(venta);
  g_venta = &venta;
  // The totals hook does nothing, since the document receives its totals as arguments.
  mostrador.Ganchos.CalcularTotales = [] {};
  // FindKey leaves the product's row current, which matters because AgregarProducto is not told
  // which product to add.
  for (int i = 0; i < kRenglones; ++i) {
    if (!g_productos.FindKey(QStringLiteral("ixsCodProducto"), QStringLiteral("C%1").arg(i)))
      FalloPreparacionBench(QStringLiteral("sin producto"));
    (void)mostrador.AgregarProducto(false);
  }
  // The result of AgregarProducto is discarded above, so this count is what proves that 100
  // separate lines were added.
  if (int(venta.Renglones().size()) != kRenglones)
    FalloPreparacionBench(QStringLiteral("no se agregaron los renglones"));

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nDocumento de %d renglones y %d pedidos de %d ítems (%d caracteres): %.2f ms\n", kRenglones, kPedidos,
              kItemsPorPedido, g.largo, g.documento * 1e3);
  std::printf("Las dos cargas completas de PedidosItems y PedidosStock: %.2f ms\n", g.cargas * 1e3);
  std::printf("Proporción: %.2fx (meta: 4x o menos)\n", g.cargas > 0 ? g.documento / g.cargas : 0.0);
  LiberarConexionGlobal();
  return 0;
}
