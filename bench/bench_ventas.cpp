// The sales list over 100,000 stored sales of 2,000 customers, 3,000 of them in the listed days,
// with a search on the customer's name: the list's statement loaded into an in-memory table as the
// tab loads it, against the same SELECT stepped through sqlite3_exec reading every value, in one
// run. The goal is the loaded list within twice the raw statement.
#include "backoffice/uventas.h"
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/dmConexion.h"
#include "data/fechahora.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kVentas = 100000;
constexpr int kEnElPeriodo = 3000;
constexpr int kClientes = 2000;
constexpr int kRepeticiones = 7;
// Both ends belong to the period, which makes ten days.
const QDate kDesde(2026, 3, 1);
const QDate kHasta(2026, 3, 10);

// Customers with an odd number are SRL and the even ones SA, so the search text splits them in
// half. Sale v belongs to customer v % 2000, so odd sales have SRL customers.
void PrepararDatos() {
  for (const char* t : {"Ventas", "Clientes"}) CrearTablaBench(QString::fromLatin1(t));
  QStringList lote;
  for (int c = 0; c < kClientes; ++c)
    lote << QStringLiteral("INSERT INTO Clientes (id, scodcliente, srazonsocial, scuit, scondicioniva, semail, sdomicilio, "
                           "slocalidad) VALUES ('c%1', '%1', 'CLIENTE %1 %2', '20-%1-3', 'Consumidor Final', 'c%1@correo.com', "
                           "'CALLE %1', 'LOCALIDAD')")
                .arg(c)
                .arg(c % 2 ? QStringLiteral("SRL") : QStringLiteral("SA"));
  // The period's sales spread over its ten days; the rest over the two years before it.
  const TFechaHora inicio = TFechaHora::Desde(kDesde, QTime(8, 0));
  // The first 3,000 sales are four minutes apart from 08:00 on the first day; the last, v = 2999,
  // falls at 15:56 on the ninth. Older ones go back at least one day, and the added minutes stay
  // under ten hours, so none can slip into the period: v = 3000 lands 81 days earlier at 08:00.
  for (int v = 0; v < kVentas; ++v) {
    const bool enPeriodo = v < kEnElPeriodo;
    const TFechaHora f = enPeriodo ? inicio.SumarMinutos(int64_t(v) * 4) : inicio.SumarDias(-1 - (v % 730)).SumarMinutos(v % 600);
    // The cycles overlap: every multiple of 10 or 50 is also a multiple of 5 and so gets idpv 2.
    // The NCB and the annulled sales are therefore all outside idpv 1.
    const bool nc = v % 10 == 0;
    const bool credito = v % 7 == 0;
    // Qt reads %10 as the tenth marker, not as %1 followed by a zero. The date marker %5 has no
    // quotes around it, so FechaAISOUTCSQL has to supply a complete SQL literal.
    lote << QStringLiteral("INSERT INTO Ventas (id, idtipodoc, idpv, idpvcaea, idnumdoc, idcliente, fdocumento, fcarga, "
                           "scondventa, rtotneto, rtotimpuestos, rtotdescuento, rtotpromociones, rtotbruto, rtotsaldo, banulado, "
                           "iaplicstock, cae, caefchvto, sconcepto) VALUES ('v%1', '%2', %3, 0, %1, 'c%4', %5, %5, '%6', 82.6446, "
                           "17.3554, 0, 0, 100, %7, '%8', %9, '7123456789012%10', '20260320', NULL)")
                .arg(v)
                .arg(nc ? QStringLiteral("NCB") : QStringLiteral("FCB"))
                .arg(v % 5 == 0 ? 2 : 1)
                .arg(v % kClientes)
                .arg(FechaAISOUTCSQL(f))
                .arg(credito ? QStringLiteral("CRE") : QStringLiteral("CDO"))
                .arg(credito ? QStringLiteral("40") : QStringLiteral("NULL"))
                .arg(v % 50 == 0 ? QStringLiteral("T") : QStringLiteral("F"))
                .arg(nc ? 1 : -1)
                .arg(v % 10);
  }
  EjecutarLoteBench(QStringLiteral("Ventas"), lote);
}

// Shared by both sides, so they run the same statement. In the stored data, 1,200 of the period's
// sales have idpv 1 and an SRL customer: the odd v not divisible by 5.
TFiltroVentas Filtro() {
  TFiltroVentas f;
  f.Desde = kDesde;
  f.Hasta = kHasta;
  f.SoloEstePV = true;
  f.PuntoVenta = 1;
  f.TextoBuscar = QStringLiteral("SRL");
  return f;
}

sqlite3* AbrirCruda() {
  sqlite3* db = nullptr;
  // Without the create flag, a wrong path fails to open instead of producing a new empty database.
  sqlite3_open_v2(QFile::encodeName(DataModule().ArchivoBaseDatos).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  const QByteArray clave = ClaveBaseDatos().toUtf8();
  sqlite3_key(db, clave.constData(), clave.size());
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous = normal; PRAGMA temp_store = memory;", nullptr, nullptr,
               nullptr);
  return db;
}

// Carries the callback's running counts. Adding up lengths forces a read of each value; only Filas
// is used afterwards.
struct TCrudo {
  int Filas = 0;
  size_t Bytes = 0;
};

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty; with
// seven times the result is the fourth smallest.
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararDatos();

  // Built once, outside the raw timing, while the list side builds its statement again inside its
  // own. The array must outlive the loop, which uses its constData pointer.
  const QByteArray sql = SentenciaListaVentas(Filtro()).toUtf8();
  sqlite3* db = AbrirCruda();
  std::vector<double> lista, crudo;
  int filasLista = 0, filasCrudo = 0;
  for (int i = 0; i < kRepeticiones; ++i) {
    // The tab: the statement built and loaded into the in-memory table the grid shows.
    auto t0 = std::chrono::steady_clock::now();
    // A new table each round, so every load starts from empty.
    TMemTable ventas;
    QString error;
    if (!CargarQueryDesdeFS(SentenciaListaVentas(Filtro()), ventas, &error)) FalloPreparacionBench(error);
    filasLista = ventas.RecordCount();
    lista.push_back(SegundosDesde(t0));

    // The same SELECT stepped by SQLite alone, every value of every row read.
    t0 = std::chrono::steady_clock::now();
    TCrudo c;
    char* mensaje = nullptr;
    // sqlite3_exec hands over every value as text, and a NULL as a null pointer, which the
    // callback skips because strlen can't take one.
    if (sqlite3_exec(
            db, sql.constData(),
            [](void* p, int n, char** valores, char**) {
              auto* c = static_cast<TCrudo*>(p);
              ++c->Filas;
              for (int k = 0; k < n; ++k)
                if (valores[k]) c->Bytes += std::strlen(valores[k]);
              return 0;
            },
            &c, &mensaje) != SQLITE_OK) {
      // SQLite may leave the message null, so a fixed text stands in.
      FalloPreparacionBench(QString::fromUtf8(mensaje ? mensaje : "sqlite3_exec"));
    }
    filasCrudo = c.Filas;
    crudo.push_back(SegundosDesde(t0));
  }
  sqlite3_close_v2(db);

  // Medians, so one slow round, such as the first with cold caches, doesn't move the ratio.
  const double l = Mediana(lista), k = Mediana(crudo);
  std::printf("Ventas: %d, en el periodo: %d, listadas con la búsqueda: %d (crudo: %d)\n", kVentas, kEnElPeriodo, filasLista,
              filasCrudo);
  std::printf("Lista en tabla en memoria (mediana de %d): %.4f s\n", kRepeticiones, l);
  std::printf("Mismo SELECT con sqlite3_exec (mediana de %d): %.4f s\n", kRepeticiones, k);
  std::printf("Razon: %.2f (objetivo: 2 o menos)\n", l / k);
  LiberarConexionGlobal();
  // Different row counts mean the two sides didn't do the same work, and the exit code reports it.
  // The time goal is only printed.
  return filasLista == filasCrudo ? 0 : 1;
}
