// Adding a product to a sale with its line panel shown on the sale screen (offscreen, laid out and
// painted), beside the counter's headless add of the same product to a sale of 100 lines in the same
// run; the windowed add is measured on sales of 10, 100 and 300 lines. Goals: the windowed add at
// 100 lines within 1 ms, and flat in the number of lines (300 lines within 1.5 times 10 lines);
// opening a table order of 100 lines onto the sale screen (every line added, laid out and painted)
// within 100 ms.
#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "sale/umostradorventa.h"
#include "sale/urengventas_calculo.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kProductos = 2000;
constexpr int kRenglones = 100;
constexpr int kTamanos[] = {10, 100, 300};
constexpr int kRenglonesPedido = 100;
const QString kCodigo = QStringLiteral("C1500");

double g_sinVentana = 1e9;
double g_conVentana[3] = {1e9, 1e9, 1e9};
double g_abrirPedido = 1e9;

// One sale over the shared products: its lines table, the sale, its counter and, when asked, its
// screen in a window of its own.
struct TVentaBench {
  TMemTable clientes, vendedores, operadores, promociones, extendido, renglones;
  std::unique_ptr<TVentaEnCurso> venta;
  std::unique_ptr<TMostradorVenta> mostrador;
  std::unique_ptr<QWidget> ventana;
  std::unique_ptr<TPantallaVenta> pantalla;

  TVentaBench(TMemTable& productos, bool ConVentana, int Renglones) {
    if (!CreaEstructura(QStringLiteral("Renglones"), renglones)) FalloPreparacionBench(QStringLiteral("sin Renglones"));
    renglones.Open();
    for (TMemTable* t : {&clientes, &vendedores, &operadores, &promociones, &extendido}) t->Open();
    venta = std::make_unique<TVentaEnCurso>(
        TTablasVenta{productos, clientes, vendedores, operadores, promociones, extendido, renglones});
    mostrador = std::make_unique<TMostradorVenta>(*venta);
    mostrador->Ganchos.CalcularTotales = [this] {
      Currency total;
      for (renglones.First(); !renglones.Eof(); renglones.Next())
        total += calculo_renglon::LeerMoneda(renglones, QStringLiteral("rTotal"));
      venta->TotalVenta = total;
    };
    if (ConVentana) Pantalla();
    for (int i = 0; i < Renglones; ++i) Agregar(productos, QStringLiteral("C%1").arg(i));
    QCoreApplication::processEvents();
  }

  void Pantalla() {
    ventana = std::make_unique<QWidget>();
    ventana->resize(1280, 800);
    auto* fila = new QHBoxLayout(ventana.get());
    TMarcoVenta m;
    m.Ventana = ventana.get();
    m.pnlLeftClient = new QWidget(ventana.get());
    auto* izquierda = new QVBoxLayout(m.pnlLeftClient);
    for (QWidget** w : {&m.pnlCliente, &m.pnlPRDSup, &m.pnlVenta}) {
      *w = new QWidget(m.pnlLeftClient);
      izquierda->addWidget(*w, *w == m.pnlVenta ? 1 : 0);
    }
    m.pnlAccesoRapido = new QWidget(ventana.get());
    auto* derecha = new QVBoxLayout(m.pnlAccesoRapido);
    m.pnlBotonesRapidos = new QWidget(m.pnlAccesoRapido);
    derecha->addWidget(m.pnlBotonesRapidos, 1);
    fila->addWidget(m.pnlLeftClient, 3);
    fila->addWidget(m.pnlAccesoRapido, 2);
    m.lblInfo = new QLabel(ventana.get());
    auto* comandos = new TComandosPrincipales(ventana.get());
    comandos->Crear();
    m.Comandos = comandos;
    pantalla = std::make_unique<TPantallaVenta>(m, *venta, *mostrador, nullptr);
    ventana->show();
    QCoreApplication::processEvents();
  }

  void Agregar(TMemTable& productos, const QString& Codigo) {
    if (!productos.FindKey(QStringLiteral("ixsCodProducto"), Codigo)) FalloPreparacionBench(QStringLiteral("sin producto"));
    (void)mostrador->AgregarProducto(false);
  }

  // Back to the lines it had.
  void QuitarUltimo() {
    TRengVentas* r = venta->Renglones().back();
    if (renglones.Locate(QStringLiteral("idRenglon"), r->RecordCurrent)) renglones.Delete();
    venta->QuitarRenglon(*r);
    QCoreApplication::processEvents();
    // The removed panel is destroyed here, not inside the next measured add.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TMemTable* g_productos = nullptr;
TVentaBench* g_sin = nullptr;
TVentaBench* g_con[3] = {};

void Medir(benchmark::State& state, TVentaBench& v, double& mejor) {
  if (v.ventana) {
    v.ventana->show();
    QCoreApplication::processEvents();
  }
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    v.Agregar(*g_productos, kCodigo);
    QCoreApplication::processEvents();  // the new panel laid out and painted
    mejor = std::min(mejor, SegundosDesde(t0));
    state.PauseTiming();
    v.QuitarUltimo();
    state.ResumeTiming();
  }
  if (v.ventana) v.ventana->hide();
}

void BM_AgregarSinVentana(benchmark::State& state) { Medir(state, *g_sin, g_sinVentana); }
void BM_AgregarConPanel(benchmark::State& state) {
  const int i = int(state.range(0));
  Medir(state, *g_con[i], g_conVentana[i]);
}

// A table order's lines added one after the other onto an empty sale screen, then shown.
void BM_AbrirPedido(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto v = std::make_unique<TVentaBench>(*g_productos, true, 0);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRenglonesPedido; ++i) v->Agregar(*g_productos, QStringLiteral("C%1").arg(i));
    QCoreApplication::processEvents();
    g_abrirPedido = std::min(g_abrirPedido, SegundosDesde(t0));
    state.PauseTiming();
    v->pantalla.reset();
    v.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_AgregarSinVentana)->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgregarConPanel)->DenseRange(0, 2)->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbrirPedido)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AbrirBaseBench();
  VersionParametros = 35;
  iCantidadDecimales = 2;
  CrearTablaBench(QStringLiteral("Productos"));
  CrearTablaBench(QStringLiteral("Renglones"));
  CrearTablaBench(QStringLiteral("Productosextendido"));
  QStringList lote;
  for (int i = 0; i < kProductos; ++i)
    lote << QStringLiteral("INSERT INTO Productos (id, scodproducto, sean, snombre, rpreciou, rporciva, rstock, "
                           "stipoproducto, bactivo, besfraccionado, rtopedescuento, idecimales) VALUES ('p%1', 'C%1', "
                           "'779%1', 'PRODUCTO %1', %2, 21, 1000, 'P', 'T', 'F', 100, 0)")
                .arg(i)
                .arg(10 + i % 500);
  EjecutarLoteBench(QStringLiteral("Productos"), lote);
  TMemTable productos;
  g_productos = &productos;
  if (!CreaEstructura(QStringLiteral("Productos"), productos)) FalloPreparacionBench(QStringLiteral("sin Productos"));
  CargarTablaEnMemoria(QStringLiteral("Productos"), productos);
  IndexarProductosEnMemoria(productos);

  TVentaBench sin(productos, false, kRenglones);
  g_sin = &sin;
  std::vector<std::unique_ptr<TVentaBench>> con;
  for (int i = 0; i < 3; ++i) {
    con.push_back(std::make_unique<TVentaBench>(productos, true, kTamanos[i]));
    g_con[i] = con.back().get();
    con.back()->ventana->hide();  // only the measured sale's window is on screen
  }

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double cien = g_conVentana[1], razon = cien / g_sinVentana;
  std::printf("\nAgregar un producto a una venta de %d renglones: sin ventana %.1f us, con su panel %.1f us, razón %.2f\n",
              kRenglones, g_sinVentana * 1e6, cien * 1e6, razon);
  std::printf("Meta: con panel a %d renglones <= 1000 us: %s\n", kRenglones, cien <= 1e-3 ? "sí" : "no");
  for (int i = 0; i < 3; ++i)
    std::printf("  con panel, %d renglones: %.1f us\n", kTamanos[i], g_conVentana[i] * 1e6);
  const double plana = g_conVentana[2] / g_conVentana[0];
  std::printf("Meta: %d renglones <= 1,5 x %d renglones (%.1f us frente a %.1f us, razón %.2f): %s\n", kTamanos[2],
              kTamanos[0], g_conVentana[2] * 1e6, g_conVentana[0] * 1e6, plana, plana <= 1.5 ? "sí" : "no");
  std::printf("Abrir un pedido de %d renglones en la pantalla de venta: %.1f ms; meta <= 100 ms: %s\n",
              kRenglonesPedido, g_abrirPedido * 1e3, g_abrirPedido <= 0.1 ? "sí" : "no");
  for (auto& v : con) v->pantalla.reset();
  LiberarConexionGlobal();
  return 0;
}
