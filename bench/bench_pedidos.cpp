// One line written into a table order that holds 100 items with options, through the order
// store (the sale line, its item and its option row), against the same statements run raw
// through sqlite3 on the same encrypted file in the same run: the order, its items and its option
// rows read, and the item and the option saved (a key lookup and an UPDATE each). Goal: within
// three times the raw statements.
#include "bench/entorno_bench.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/utabla.h"
#include "orders/upedidos_venta.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kItems = 100;
constexpr int kLinea = 50;
const QString kPedido = QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001");
// TReportero fills it while the benchmarks run and main reads it afterwards to work out the ratio.
std::map<std::string, double> g_microsegundos;  // per iteration, by benchmark function

// Builds a column list for CREATE TABLE, taking each type from the name's prefix: rtotal becomes
// REAL, imesa INTEGER, idpedido TEXT, and id TEXT PRIMARY KEY. The match is case sensitive and
// names are not trimmed, so the list must be lowercase and without spaces, and a literal split
// over several lines needs its comma at each join.
QString Columnas(const char* lista) {
  QStringList def;
  for (const QString& c : QString::fromLatin1(lista).split(QLatin1Char(','))) {
    const bool real = c.startsWith(QLatin1Char('r'));
    // Names starting with id are text keys, except idnumlinea and idrenglon, which hold line
    // numbers and would otherwise be declared TEXT.
    const bool entero = (c.startsWith(QLatin1Char('i')) && !c.startsWith(QLatin1String("id"))) || c == QLatin1String("idnumlinea") ||
                        c == QLatin1String("idrenglon");
    def << c + (real ? QStringLiteral(" REAL") : entero ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT")) +
               (c == QLatin1String("id") ? QStringLiteral(" PRIMARY KEY") : QString());
  }
  return def.join(QLatin1Char(','));
}

void PrepararDatos() {
  EjecutarBench("Pedidos", QStringLiteral("CREATE TABLE Pedidos (%1)").arg(Columnas(
      "id,idempresa,idcliente,imesa,fpedido,fcarga,fanulacion,rtotneto,rtotdescuento,rtotimpuestos,rtotbruto,scodvendedor,"
      "scondventa,scondpago,banulado,idvendedor,itipo,iestado,sobservacion,fpreparacion,soperadorcreacion,fcreacion,"
      "soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,snombre,sdomicilio,stelefono,iorigen,itipopago,"
      "iddelivery,idventa,icomensales,sreferencia")));
  EjecutarBench("PedidosItems", QStringLiteral("CREATE TABLE PedidosItems (%1)").arg(Columnas(
      "id,idpedido,idempresa,idnumlinea,idproducto,scodproducto,stipoproducto,snombre,rcantidad,rpreciou,rneto,"
      "rdescuentos,rimpuestos,rporciva,rporcdgr,rtotal,sconcepto,rcostou,idfamilia,bimpreso,icantidadimpreso,"
      "soperadorcreacion,fcreacion,soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,iestado,fcarga,"
      "icuenta,besadicional,sidrenglonpadre")));
  EjecutarBench("PedidosStock", QStringLiteral("CREATE TABLE PedidosStock (%1)").arg(Columnas(
      "id,idpedido,idempresa,idnumlinea,idproducto,rcantidad,soperadorcreacion,fcreacion,soperadormodificacion,"
      "fmodificacion,insertedon,updatedon,deletedon")));
  // There is no plain id column in this list, so the table gets no primary key.
  EjecutarBench("Renglones", QStringLiteral("CREATE TABLE Renglones (%1)").arg(Columnas(
      "idrenglon,idproducto,idfamilia,scodproducto,sean,stipoproducto,snombre,rcantidad,rpreciou,rcostou,rneto,rimpuestos,"
      "rdescuentos,rpromociones,rporciva,rporcdgr,rvalorimpinterno,rtotal,rstock,idpromocion,sleyendaticket,"
      "bpromocionconimpuestos,bimpreso")));
  EjecutarBench("Productosextendido", QStringLiteral("CREATE TABLE Productosextendido (%1)").arg(Columnas(
      "id,idempresa,stipoextendido,idproducto,idproductoextendido,rcantidad,bactivo,deletedon")));
  // Both tables are read by idpedido, and id is their only other key.
  EjecutarBench("PedidosItems", QStringLiteral("CREATE INDEX ixPIPedido ON PedidosItems (idpedido)"));
  EjecutarBench("PedidosStock", QStringLiteral("CREATE INDEX ixPSPedido ON PedidosStock (idpedido)"));
  QStringList s;
  // Table 5 is the link between the two paths: the order store is called with 5 and the raw query
  // filters on iMesa=5.
  s << QStringLiteral("INSERT INTO Pedidos (id, idempresa, imesa, itipo, iestado, iorigen, itipopago) VALUES (%1, 'e', 5, 1, 4, 0, 0)")
           .arg(QuotedStr(kPedido));
  for (int i = 1; i <= kItems; ++i) {
    s << QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idempresa, idnumlinea, idproducto, stipoproducto, snombre, "
                        "rcantidad, rpreciou, rneto, rtotal, rimpuestos, rdescuentos, iestado, icuenta, icantidadimpreso) "
                        "VALUES ('item-%1', %2, 'e', %1, 'prod-%1', 'P', 'PRODUCTO %1', 1, 10, 8.2645, 10, 1.7355, 0, 4, 0, 0)")
             .arg(i)
             .arg(QuotedStr(kPedido));
    s << QStringLiteral("INSERT INTO PedidosStock (id, idpedido, idempresa, idnumlinea, idproducto, rcantidad) VALUES "
                        "('opc-%1', %2, 'e', %1, 'opcion-%1', 1)")
             .arg(i)
             .arg(QuotedStr(kPedido));
  }
  EjecutarLoteBench("PedidosItems", s);
}

// Opens a second connection to the database file, which must already exist because no create flag
// is passed. The caller owns the handle and closes it.
sqlite3* AbrirCruda() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(DataModule().ArchivoBaseDatos).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  const QByteArray clave = ClaveBaseDatos().toUtf8();
  sqlite3_key(db, clave.constData(), clave.size());
  // WAL is a property of the file, while synchronous and temp_store belong to each connection and
  // have to be set again on this one.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous = normal; PRAGMA temp_store = memory;", nullptr, nullptr,
               nullptr);
  return db;
}

// Every row and column of a query, read as text (what a working copy holds).
void Leer(sqlite3* db, const QString& sql) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
  qint64 bytes = 0;
  // Asking for the byte length of a number makes SQLite convert it to text first, so numeric
  // columns cost a conversion too; a NULL adds 0.
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c) bytes += sqlite3_column_bytes(st, c);
  // Without a visible use of the sum the compiler could drop the work of adding it up.
  benchmark::DoNotOptimize(bytes);
  sqlite3_finalize(st);
}

struct TVentaBench {
  TMemTable Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones;
  std::unique_ptr<TVentaEnCurso> venta;
  std::unique_ptr<TPedidosVenta> pedidos;
  TRengVentas* linea = nullptr;
  TVentaBench() {
    // These tables stay empty: the sale needs them open, and the line's data is written by hand
    // below.
    for (TMemTable* t : {&Productos, &Clientes, &Vendedores, &Operadores, &Promociones, &ProductosExtendido}) {
      t->AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
      t->AddFieldDef(QStringLiteral("sCodVendedor"), TTipoCampo::Texto, 20);
      t->CreateTable();
      t->Open();
    }
    if (!CreaEstructura(QStringLiteral("Renglones"), tblRenglones)) FalloPreparacionBench(QStringLiteral("Renglones"));
    tblRenglones.Open();
    venta = std::make_unique<TVentaEnCurso>(
        TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones});
    pedidos = std::make_unique<TPedidosVenta>(*venta);
    // The row and the line object describe the same line and must agree: RecordCurrent holds the
    // row's idRenglon, and both carry prod-50. The quantity is 2 where the stored item starts with
    // 1, so the first save changes the data.
    tblRenglones.Append();
    tblRenglones.FieldByName(QStringLiteral("idRenglon")).SetValue(kLinea);
    tblRenglones.FieldByName(QStringLiteral("idProducto")).SetValue(QStringLiteral("prod-%1").arg(kLinea));
    tblRenglones.FieldByName(QStringLiteral("sTipoProducto")).SetValue(QStringLiteral("P"));
    tblRenglones.FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("PRODUCTO %1").arg(kLinea));
    tblRenglones.FieldByName(QStringLiteral("rCantidad")).SetValue(2.0);
    tblRenglones.FieldByName(QStringLiteral("rPrecioU")).SetValue(10.0);
    tblRenglones.FieldByName(QStringLiteral("rPorcIVA")).SetValue(21.0);
    tblRenglones.Post();
    linea = venta->CrearRenglon(TVentaEnCurso::NombreRenglon(QString::number(kLinea)), true, false, true, true);
    linea->RecordCurrent = kLinea;
    linea->idProducto = QStringLiteral("prod-%1").arg(kLinea);
    linea->Opcionales.push_back(std::make_unique<TProductoOpcional>(QStringLiteral("OPCION"), QStringLiteral("opcion-%1").arg(kLinea),
                                                                    QString(), 2, QStringLiteral("P"), QString(), QString(),
                                                                    QString(), 0, 0));
    // Runs last, once the row, the line's identifiers and its option are in place.
    linea->Recalcular();
  }
};

// The sale is built before the loop, so its cost stays out of the timing.
void BM_LineaEnPedidoDeMesa(benchmark::State& state) {
  TVentaBench v;
  for (auto _ : state) {
    (void)v.tblRenglones.Locate(QStringLiteral("idRenglon"), kLinea);
    v.pedidos->CrearPedidoItemDeMesa(v.linea->idProducto, kLinea, 5);
  }
}

void BM_SentenciasCrudas(benchmark::State& state) {
  sqlite3* db = AbrirCruda();
  const QString id = QuotedStr(kPedido);
  // Three reads of the whole order, then a lookup and an UPDATE for the item and for its option.
  // No transaction is opened, so each UPDATE commits on its own.
  for (auto _ : state) {
    Leer(db, QStringLiteral("Select * from Pedidos where iMesa=5"));
    Leer(db, QStringLiteral("Select * From PedidosItems where idPedido=") + id);
    Leer(db, QStringLiteral("Select * From PedidosStock where idPedido=") + id);
    Leer(db, QStringLiteral("SELECT 1 FROM PedidosItems WHERE id='item-50'"));
    // The figures are those of 2 units at 10 with 21% tax included: 20 / 1.21 = 16.5289 net and
    // 3.4711 tax. Later passes write the same values, so the table does not grow.
    sqlite3_exec(db,
                 "UPDATE PedidosItems SET idnumlinea=50, idproducto='prod-50', rcantidad=2, scodproducto=NULL, stipoproducto='P', "
                 "snombre='PRODUCTO 50', rpreciou=10, rneto=16.5289, idfamilia=NULL, rporciva=21, rporcdgr=0, rdescuentos=0, "
                 "rtotal=20, rimpuestos=3.4711, rcostou=0, soperadormodificacion='bench', "
                 "fmodificacion='2026-12-27T10:00:00.000Z' WHERE id='item-50'",
                 nullptr, nullptr, nullptr);
    Leer(db, QStringLiteral("SELECT 1 FROM PedidosStock WHERE id='opc-50'"));
    sqlite3_exec(db,
                 "UPDATE PedidosStock SET idproducto='opcion-50', idnumlinea=50, rcantidad=2, soperadormodificacion='bench', "
                 "fmodificacion='2026-12-27T10:00:00.000Z' WHERE id='opc-50'",
                 nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

// Keeps each benchmark's time for main's summary and still prints the usual console report through
// the base class.
class TReportero : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time comes in the unit set at registration, so the two benchmarks must keep the
    // same unit for the ratio to hold, and microseconds for the printed text. A later run of the
    // same function overwrites the earlier one.
    for (const Run& r : runs) g_microsegundos[r.run_name.function_name] = r.GetAdjustedRealTime();  // in the unit: µs
    ConsoleReporter::ReportRuns(runs);
  }
};

// With a minimum time the library picks the iteration count and may enter the function several
// times while doing so, so the setup inside each benchmark has to work on rows already updated by
// an earlier entry.
BENCHMARK(BM_LineaEnPedidoDeMesa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SentenciasCrudas)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  PrepararDatos();
  VersionParametros = 35;
  bAgruparProductosIdenticos = false;
  HacerPedidosEnLAN = false;
  // Matches the idempresa 'e' of the rows inserted by PrepararDatos.
  idEmpresa = QStringLiteral("e");

  benchmark::Initialize(&argc, argv);
  TReportero reportero;
  // The reporter has to be passed here, or g_microsegundos stays empty.
  benchmark::RunSpecifiedBenchmarks(&reportero);
  benchmark::Shutdown();

  // A benchmark left out by a command line filter has no entry, and operator[] then yields 0; the
  // check on crudo below avoids dividing by it.
  const double almacen = g_microsegundos["BM_LineaEnPedidoDeMesa"];
  const double crudo = g_microsegundos["BM_SentenciasCrudas"];
  std::printf("\nUna línea en un pedido de mesa de %d ítems con opcionales: %.1f µs\n", kItems, almacen);
  std::printf("Las mismas sentencias crudas con sqlite3: %.1f µs\n", crudo);
  if (crudo > 0) std::printf("Proporción: %.2f (objetivo: 3 o menos)\n", almacen / crudo);
  // The connection is released while the temporary folder still exists; raiz removes it when main
  // returns.
  LiberarConexionGlobal();
  return 0;
}
