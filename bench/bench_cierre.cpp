// A refresh of the closing's totals (ActualizarTotales: the two dozen aggregate queries, the
// movement groups, the bill grid and the families) over a box of 20,000 movements of every
// medium, and the closing ticket's build over the same box. Each total is its own query on the
// indexed MovCaja and Ventas; the goal is a refresh under one second on this box.
#include "accounts/ucierrecaja.h"
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMovimientos = 20000;
// kMedios, kTipos and kCodigos are read with the same index, so an entry added to one needs its
// partner in the other two. The movement loop's i % 10 also depends on there being ten.
const char* const kMedios[] = {"EFECTIVO", "DEBITO", "CREDITO", "MERCADO PAGO", "CHEQUE", "TRANSFERENCIA", "POSNET",
                               "CLOVER", "GIFTCARD (1)", "VALE 22"};
const int kTipos[] = {0, 1, 2, 3, 4, 5, 6, 9, 0, 22};
const char* const kCodigos[] = {"EFE", "DEB", "TCR", "MPG", "CHQ", "TRA", "PNT", "CLV", "GIF", "V22"};

// Writes one open box with its payment types, bills, movements and sales. The box, the movements
// and the sales all carry idpv 1, the value given to the global idPV.
void PrepararDatos() {
  for (const char* t : {"Cajas", "Movcaja", "Ventas", "Tiposcondpago", "Tiposmovcaja", "Billetes", "Billetesxmovcaja",
                        "Familias", "Permisosxrol", "Operadores"})
    CrearTablaBench(QString::fromLatin1(t));
  idPV = 1;
  UsarCliSiTef = UsarClover = true;
  mpAccess_token = QStringLiteral("x");
  QStringList lote;
  lote << QStringLiteral("INSERT INTO Cajas (id, idpv, finicio, rsaldoinicial) VALUES ('caja', 1, '2026-01-01T00:00:00.000Z', 100)");
  // Starts at 1, so EFECTIVO, at index 0, gets no row in Tiposcondpago.
  for (int i = 1; i < 10; ++i)
    lote << QStringLiteral("INSERT INTO Tiposcondpago (id, scondpago, sdescripcion, itipo, bactivo) VALUES ('t%1', '%2', '%3', %4, 'T')")
                .arg(i)
                .arg(QLatin1String(kCodigos[i]), QLatin1String(kMedios[i]))
                .arg(kTipos[i]);
  for (const char* v : {"1000", "500", "200", "100", "50"})
    lote << QStringLiteral("INSERT INTO Billetes (id, rvalor, bactivo) VALUES ('b%1', %1, 'T')").arg(QLatin1String(v));
  for (int i = 0; i < kMovimientos; ++i) {
    // Spreads the movements evenly, 2000 for each medium. Their amounts run from 1 to 97, and one
    // in fifty has a NULL idventa.
    const int m = i % 10;
    lote << QStringLiteral("INSERT INTO Movcaja (id, idcaja, idpv, fmovimiento, rimporte, idventa, scondpago, banulado) "
                           "VALUES ('m%1', 'caja', 1, '2026-01-01T10:00:00.000Z', %2, %3, '%4', 'F')")
                .arg(i)
                .arg(1 + i % 97)
                .arg(i % 50 == 0 ? QStringLiteral("NULL") : QStringLiteral("'v%1'").arg(i / 3))
                .arg(QLatin1String(kMedios[m]));
    // One sale for every three movements: 3, 4 and 5 all point to v1, which is inserted at i = 3.
    // Every tenth sale is CRE (i = 0, 30, 60) and the others are CDO, which makes 6667 sales in
    // all.
    if (i % 3 == 0)
      lote << QStringLiteral("INSERT INTO Ventas (id, idpv, fcarga, scondventa, rtotbruto, iaplicstock, banulado) VALUES "
                             "('v%1', 1, '2026-01-01T10:00:00.000Z', '%2', 10, -1, 'F')")
                  .arg(i / 3)
                  .arg(i % 30 == 0 ? QStringLiteral("CRE") : QStringLiteral("CDO"));
  }
  EjecutarLoteBench(QStringLiteral("Movcaja"), lote);
}

// Builds a new TCierreCaja in each iteration, so its construction is part of the time and no
// totals carry over from the previous refresh.
void BM_ActualizarTotales(benchmark::State& estado) {
  for (auto _ : estado) {
    TCierreCaja c;
    c.ActualizarTotales();
    benchmark::DoNotOptimize(c.SaldoCaja);
  }
}

// The totals are computed once, before the timed loop, so the figure covers only ArmarCajaPorPOS
// working on totals that are already there.
void BM_TicketDeCierre(benchmark::State& estado) {
  TCierreCaja c;
  c.ActualizarTotales();
  iTipo = 1;
  for (auto _ : estado) benchmark::DoNotOptimize(c.ArmarCajaPorPOS());
}

BENCHMARK(BM_ActualizarTotales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TicketDeCierre)->Unit(benchmark::kMillisecond);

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
  // Releases the database connection before raiz goes out of scope and deletes the folder that
  // holds the file.
  LiberarConexionGlobal();
  return 0;
}
