// One promotions run over a sale of 100 lines against 1,000 live promotion rows of all ten kinds,
// beside the same sale with no promotion in force (the clearing, every line recomputed and the
// totals), in the same program. The rows are measured twice: spread over a catalogue of 1,000
// products, 100 families and 100 promotion texts of which the sale holds a tenth (as a shop's
// promotions are), and all aimed at the sale's own 100 products, 10 families and 10 texts, where
// every line is rewritten by about ten better promotions in turn, each rewrite the line's whole
// recompute with its log lines.
//
// Beside each run, its share that is the line recomputes: the run's recomputes are counted on the
// debug log (each starts with its header line) and costed at one line's recompute with its log
// lines, measured on its own over the sale's lines; the rest of the run is the engine's own
// reading, selection and checks. Goals: the catalogue case within 10 ms, and the engine's own
// part within 1.5 times the recomputes it asks for.
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_indices.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "platform/multilog.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/umostradorventa.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRenglones = 100;
constexpr int kPromociones = 1000;

constexpr int kCatalogo = 1000;

struct TMedidas {
  double catalogo = 0, sobreLaVenta = 0, sinPromociones = 0;
  int recalculosCatalogo = 0, recalculosSobreLaVenta = 0;
} g;

// The debug channel with a count of the recomputes that went through it.
class TCanalContador : public TCanalLog {
public:
  explicit TCanalContador(std::shared_ptr<TCanalLog> Real) : m_real(std::move(Real)) {}
  void Entregar(const TMensajeLog& m) override {
    // The length first, so that the count costs the run next to nothing.
    static const QString kCabecera = QStringLiteral("========== OnChangeData() ==========");
    if (m.Texto.size() == kCabecera.size() && m.Texto == kCabecera) ++Recalculos;
    if (m_real) m_real->Entregar(m);
  }
  bool Escuchando() const override { return !m_real || m_real->Escuchando(); }
  void Descargar() override {
    if (m_real) m_real->Descargar();
  }
  int Recalculos = 0;
  std::shared_ptr<TCanalLog> Real() const { return m_real; }

private:
  std::shared_ptr<TCanalLog> m_real;
};
TCanalContador* g_contador = nullptr;
TMemTable* g_promociones = nullptr;

TMotorPromociones* g_motor = nullptr;

void CrearDatos() {
  for (const char* t : {"Productos", "Renglones", "Productosextendido", "Clientes", "Promociones", "Tiposcliente"})
    CrearTablaBench(QString::fromLatin1(t));
  QStringList lote;
  for (int i = 0; i < kRenglones; ++i)
    lote << QStringLiteral("INSERT INTO Productos (id, scodproducto, sean, snombre, rpreciou, rporciva, rstock, "
                           "stipoproducto, bactivo, besfraccionado, rtopedescuento, idecimales, idfamilia, spromocion, "
                           "rcantunidadesporbulto) VALUES ('p%1', 'C%1', '779%1', 'PRODUCTO %1', %2, 21, 1000, 'P', 'T', "
                           "'F', 100, 0, 'f%3', 'T%3', 6)")
                .arg(i)
                .arg(10 + i)
                .arg(i % 10);
  EjecutarLoteBench(QStringLiteral("Productos"), lote);
  EjecutarBench(QStringLiteral("Clientes"),
                QStringLiteral("INSERT INTO Clientes (id, scodcliente, srazonsocial, scondicioniva, bactivo, "
                               "rtopedescuento, idtipocliente) VALUES ('c1', '1', 'CONSUMIDOR FINAL', "
                               "'Consumidor Final', 'T', 100, 't1')"));
}

// Row i of the promotions: kind i % 10, its reference cycling over the first `alcance` products,
// a tenth as many families and as many promotion texts.
void LlenarPromociones(TMemTable& P, int alcance) {
  P.EmptyTable();
  const int grupos = alcance / 10;
  const QString desde = FechaAISOUTC(TFechaHora::Desde(2020, 1, 1));
  const QString hasta = FechaAISOUTC(TFechaHora::Desde(2099, 12, 31, 23, 59, 59));
  for (int i = 0; i < kPromociones; ++i) {
    const int tipo = i % 10;
    const int producto = (i / 10) % alcance;
    auto poner = [&](const char* c, const QVariant& v) { P.FieldByName(QString::fromLatin1(c)).SetValue(v); };
    P.Append();
    poner("id", QStringLiteral("promo-%1").arg(i));
    poner("iTipo", tipo);
    poner("bActivo", QStringLiteral("T"));
    poner("fVigenciaDesde", desde);
    poner("fVigenciaHasta", hasta);
    for (const char* d : {"bLunes", "bMartes", "bMiercoles", "bJueves", "bViernes", "bSabado", "bDomingo"})
      poner(d, QStringLiteral("T"));
    poner("sDescripcion", QStringLiteral("PROMO %1").arg(i));
    poner("sLeyendaTicket", QStringLiteral("LEYENDA %1").arg(i));
    poner("idSucursal", -1);
    poner("iListaDePrecios", 0);
    const int ref = tipo == 0 ? 1 : tipo == 1 ? 2 : (4 + (i / 10) % 4);
    poner("Cond1iTipoRef", ref);
    if (tipo == 0) poner("Cond1idRef", QStringLiteral("t1"));
    else if (ref == 5) poner("Cond1idRef", QStringLiteral("f%1").arg(producto % grupos));
    else if (ref != 2) poner("Cond1idRef", QStringLiteral("p%1").arg(producto));
    poner("sPromocion", QStringLiteral("T%1").arg(producto % grupos));
    poner("Cond1rCantidad", 2 + i % 3);
    poner("Bonif1rCantidad", 1);
    if (tipo == 2) poner("Cond1rMonto", 100 * (i % 7));
    if (tipo == 5) {
      poner("Cond2iTipoRef", 4);
      poner("Cond2idRef", QStringLiteral("p%1").arg((producto + 1) % alcance));
      poner("Cond2rCantidad", 1);
    }
    if (tipo == 7 || (tipo == 6 && i % 20 < 10)) poner("Bonif1rMonto", 1 + i % 5);
    else poner("Bonif1rPorcentaje", 1 + i % 20);
    P.Post();
  }
}

// The best of the runs over the rows spread over `alcance` products.
void BM_ConPromociones(benchmark::State& state, int alcance, double* medida, int* recalculos) {
  LlenarPromociones(*g_promociones, alcance);
  for (auto _ : state) {
    g_contador->Recalculos = 0;
    auto t0 = std::chrono::steady_clock::now();
    g_motor->AplicarPromociones(0);
    const double s = SegundosDesde(t0);
    *medida = *medida > 0 ? std::min(*medida, s) : s;
    *recalculos = g_contador->Recalculos;
  }
}

// One line's recompute with its log lines: the best of ten rounds over the sale's lines.
double UnRecalculo(TVentaEnCurso& Venta) {
  double mejor = 1e9;
  for (int ronda = 0; ronda < 10; ++ronda) {
    auto t0 = std::chrono::steady_clock::now();
    for (TRengVentas* r : Venta.Renglones()) r->Recalcular();
    mejor = std::min(mejor, SegundosDesde(t0) / double(Venta.Renglones().size()));
  }
  return mejor;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  VersionParametros = 35;
  iCantidadDecimales = 2;
  CrearDatos();

  TMemTable productos, clientes, vendedores, operadores, promociones, extendido, renglones;
  for (const auto& [tabla, destino] : {std::pair{"Productos", &productos}, std::pair{"Clientes", &clientes},
                                       std::pair{"Promociones", &promociones}, std::pair{"Renglones", &renglones}})
    if (!CreaEstructura(QString::fromLatin1(tabla), *destino))
      FalloPreparacionBench(QStringLiteral("sin estructura de ") + QString::fromLatin1(tabla));
  CargarTablaEnMemoria(QStringLiteral("Productos"), productos);
  CargarTablaEnMemoria(QStringLiteral("Clientes"), clientes);
  renglones.Open();
  promociones.Open();
  for (TMemTable* t : {&vendedores, &operadores, &extendido}) t->Open();
  IndexarProductosEnMemoria(productos);
  clientes.First();

  TVentaEnCurso venta(TTablasVenta{productos, clientes, vendedores, operadores, promociones, extendido, renglones});
  TMostradorVenta mostrador(venta);
  TMotorPromociones motor(venta);
  g_motor = &motor;
  for (int i = 0; i < kRenglones; ++i) {
    if (!productos.FindKey(QStringLiteral("ixsCodProducto"), QStringLiteral("C%1").arg(i)))
      FalloPreparacionBench(QStringLiteral("sin producto"));
    venta.CantidadAAgregar = Currency(1 + i % 7);
    (void)mostrador.AgregarProducto(false);
  }
  if (int(venta.Renglones().size()) != kRenglones) FalloPreparacionBench(QStringLiteral("faltan renglones"));

  g_promociones = &promociones;
  auto contador = std::make_shared<TCanalContador>(Logger().Canal(0));
  g_contador = contador.get();
  Logger().ReemplazarCanal(0, contador);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_PromocionesDelCatalogo", BM_ConPromociones, kCatalogo, &g.catalogo,
                               &g.recalculosCatalogo)
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PromocionesSobreLaVenta", BM_ConPromociones, kRenglones, &g.sobreLaVenta,
                               &g.recalculosSobreLaVenta)
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  // The same sale against one row that no line takes.
  LlenarPromociones(promociones, kRenglones);
  while (promociones.RecordCount() > 1) {
    promociones.Last();
    promociones.Delete();
  }
  promociones.First();
  promociones.Edit();
  promociones.FieldByName(QStringLiteral("iTipo")).SetValue(3);
  promociones.FieldByName(QStringLiteral("Cond1iTipoRef")).SetValue(4);
  promociones.FieldByName(QStringLiteral("Cond1idRef")).SetValue(QStringLiteral("ninguno"));
  promociones.Post();
  double mejor = 1e9;
  for (int i = 0; i < 20; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    motor.AplicarPromociones(0);
    mejor = std::min(mejor, SegundosDesde(t0));
  }
  g.sinPromociones = mejor;
  const double recalculo = UnRecalculo(venta);
  benchmark::Shutdown();
  auto razon = [](double con) { return g.sinPromociones > 0 ? con / g.sinPromociones : 0; };
  std::printf("\nUn recálculo de renglón con sus líneas de log: %.1f us\n", recalculo * 1e6);
  std::printf("Promociones sobre %d renglones y %d filas; sin promoción en vigor: %.2f ms\n", kRenglones, kPromociones,
              g.sinPromociones * 1e3);
  auto informe = [&](const char* caso, double total, int recalculos) {
    const double renglones = recalculos * recalculo, motor = std::max(0.0, total - renglones);
    const double parte = renglones > 0 ? motor / renglones : 0;
    std::printf("  %s: %.2f ms (razón %.2f frente a sin promoción); %d recálculos, %.2f ms; el motor %.2f ms, "
                "%.2f x los recálculos (meta <= 1,5: %s)\n",
                caso, total * 1e3, razon(total), recalculos, renglones * 1e3, motor * 1e3, parte,
                parte <= 1.5 ? "sí" : "no");
  };
  informe("filas sobre un catálogo de 1000 productos", g.catalogo, g.recalculosCatalogo);
  std::printf("  meta: el caso del catálogo <= 10 ms: %s\n", g.catalogo <= 0.010 ? "sí" : "no");
  informe("todas sobre los productos de la venta (cada renglón reescrito unas diez veces)", g.sobreLaVenta,
          g.recalculosSobreLaVenta);
  Logger().ReemplazarCanal(0, contador->Real());
  LiberarConexionGlobal();
  return 0;
}
