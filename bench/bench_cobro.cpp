// Saving a closed sale of 20 lines (five of them recipes of two components) paid by card and in
// cash through the checkout's three saving steps, beside sqlite3_exec of the same statements
// inside BEGIN/COMMIT on the same encrypted file. The steps add the rows' building (GUIDs, the
// lookups of the document number, the sale condition, the cash box and the movement type), the
// statement routine's lock and dataset, and the in-memory stock; the goal is to stay within 3x of
// the bare statements.
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "checkout/ucobrarventa.h"
#include "checkout/utarjetas.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "sale/umostradorventa.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRenglones = 20;
// The first five of the twenty products are recipes, so this must not exceed kRenglones.
// CrearDatos makes two components for each, ten in all.
constexpr int kRecetas = 5;
constexpr int kVentas = 200;

// Creates the tables of a sale and the least rows it needs: products, recipe components, one
// client, one seller, one sale condition, one movement type and one point of sale. The stock of
// 100,000 is far above what the run sells: the largest line has 3 units, at most 600 over 200
// sales.
void CrearDatos() {
  for (const char* t :
       {"Productos", "Renglones", "Productosextendido", "Clientes", "Vendedores", "Ventas", "Ventasitems",
        "Ventasstock", "Movcaja", "Cajas", "Tiposmovcaja", "Tiposcondventa", "Puntosventa", "Pedidos"})
    CrearTablaBench(QString::fromLatin1(t));
  QStringList lote;
  for (int i = 0; i < kRenglones; ++i)
    lote << QStringLiteral(
                "INSERT INTO Productos (id, scodproducto, sean, snombre, rpreciou, rporciva, rstock, "
                "stipoproducto, bactivo, besfraccionado, rtopedescuento, idecimales, rcantunidadesporbulto) "
                "VALUES ('p%1', 'C%1', '779%1', 'PRODUCTO %1', %2, 21, 100000, '%3', 'T', 'F', 100, 0, 1)")
                .arg(i)
                .arg(10 + i)
                .arg(i < kRecetas ? QStringLiteral("R") : QStringLiteral("P"));
  // Components go to recipes in pairs through i / 2: k6 and k7 both belong to p3. Each recipe unit
  // uses 0.5 of each component, so a line of 2 units of p3 needs 1 of k6 and 1 of k7.
  for (int i = 0; i < 2 * kRecetas; ++i) {
    lote << QStringLiteral(
                "INSERT INTO Productos (id, scodproducto, snombre, rpreciou, rporciva, rstock, stipoproducto, "
                "bactivo, besfraccionado) VALUES ('k%1', 'K%1', 'COMPONENTE %1', 1, 21, 100000, 'P', 'T', 'F')")
                .arg(i);
    lote << QStringLiteral(
                "INSERT INTO Productosextendido (id, stipoextendido, idproducto, idproductoextendido, rcantidad, "
                "bactivo) VALUES ('e%1', 'R', 'k%1', 'p%2', 0.5, 'T')")
                .arg(i)
                .arg(i / 2);
  }
  lote << QStringLiteral(
      "INSERT INTO Clientes (id, scodcliente, srazonsocial, scondicioniva, bactivo, rtopedescuento) "
      "VALUES ('c1', '1', 'CONSUMIDOR FINAL', 'Consumidor Final', 'T', 100)");
  lote << QStringLiteral(
      "INSERT INTO Vendedores (id, scodvendedor, sapellido, snombre, bactivo) VALUES ('v1', '1', 'GOMEZ', "
      "'ANA', 'T')");
  lote << QStringLiteral(
      "INSERT INTO Tiposcondventa (id, scondventa, bcontado, bactivo) VALUES ('cdo', 'CDO', 'T', 'T')");
  lote << QStringLiteral(
      "INSERT INTO Tiposmovcaja (id, stipomovcaja, isumaresta, itipo, bactivo) VALUES ('t1', 'Venta', 1, "
      "1, 'T')");
  lote << QStringLiteral("INSERT INTO Puntosventa (id, idpv, itipo) VALUES ('pv1', 1, 1)");
  EjecutarLoteBench(QStringLiteral("Productos"), lote);
}

// A bare connection to the same file with the same cipher and settings as the program's.
sqlite3* AbrirCruda() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(DataModule().ArchivoBaseDatos).constData(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  const QByteArray clave = ClaveBaseDatos().toUtf8();
  sqlite3_key(db, clave.constData(), clave.size());
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous = normal; PRAGMA temp_store = memory;"
               " PRAGMA mmap_size = 30000000000;",
               nullptr, nullptr, nullptr);
  return db;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  QCoreApplication app(argc, argv);
  AbrirBaseBench();
  // These globals are set before any row is built or any sale made. idPV has to match the idpv 1
  // that CrearDatos stores in Puntosventa.
  VersionParametros = 35;
  iCantidadDecimales = 2;
  idPV = 1;
  idEmpresa = QStringLiteral("empresa");
  sPais = QStringLiteral("Argentina");
  sCondicionIVA = QStringLiteral("Responsable Inscripto");
  CrearDatos();

  TMemTable productos, clientes, vendedores, operadores, promociones, extendido, renglones, ventas, items, stock,
      movcaja, pedidos;
  // Pairs each table with the in-memory copy it fills. Operadores and promociones are left out:
  // they are only opened further down, with no structure or rows from the database.
  const std::pair<const char*, TMemTable*> tablas[] = {{"Productos", &productos},   {"Clientes", &clientes},
                                                       {"Vendedores", &vendedores}, {"Productosextendido", &extendido},
                                                       {"Renglones", &renglones},   {"Ventas", &ventas},
                                                       {"Ventasitems", &items},     {"Ventasstock", &stock},
                                                       {"Movcaja", &movcaja},       {"Pedidos", &pedidos}};
  for (const auto& [tabla, destino] : tablas) {
    // Each dataset gets its fields before its rows are loaded. Renglones gets the fields only,
    // because the loop that adds products fills it with the lines of the sale.
    if (!CreaEstructura(QString::fromLatin1(tabla), *destino))
      FalloPreparacionBench(QStringLiteral("sin estructura de ") + QString::fromLatin1(tabla));
    if (destino != &renglones) CargarTablaEnMemoria(QString::fromLatin1(tabla), *destino);
  }
  renglones.Open();
  operadores.Open();
  promociones.Open();
  IndexarProductosEnMemoria(productos);
  // Places the client and seller tables on their first row, which is also the only one that
  // CrearDatos wrote.
  clientes.First();
  vendedores.First();

  TVentaEnCurso venta(TTablasVenta{productos, clientes, vendedores, operadores, promociones, extendido, renglones});
  TMostradorVenta mostrador(venta);
  for (int i = 0; i < kRenglones; ++i) {
    // AgregarProducto is given no product, so the search must first leave the products table on
    // the wanted row and CantidadAAgregar must hold the quantity. Quantities repeat 1, 2, 3 along
    // the lines.
    if (!productos.FindKey(QStringLiteral("ixsCodProducto"), QStringLiteral("C%1").arg(i)))
      FalloPreparacionBench(QStringLiteral("sin producto"));
    venta.CantidadAAgregar = Currency(1 + i % 3);
    (void)mostrador.AgregarProducto(false);
  }
  // Every product must have given a line of its own. With fewer than 20 the printed figures would
  // describe a smaller sale than the one announced.
  if (int(venta.Renglones().size()) != kRenglones) FalloPreparacionBench(QStringLiteral("faltan renglones"));
  // The totals are computed once all the lines are in, and before TotalVenta, TotalNeto and
  // TotalImpuestos are read below.
  venta.CalcularTotales();
  const Currency total = venta.TotalVenta;
  // The card takes half and the cash is the total minus that half, not a second halving, so the
  // two payments add up to the total even when it does not divide evenly.
  const Currency tarjeta = Currency::DesdeBruto(total.Bruto() / 2);
  // Adds a payment to the global list Tarjetas, which takes ownership of it. With a coefficient of
  // 1, the total with and without coefficient is the same amount. Both payments are added once,
  // before the loop, and serve all 200 sales.
  auto pago = [](const QString& Tipo, double Importe) {
    auto l = std::make_unique<TTarjetas>();
    l->Tipo = Tipo;
    l->Nombre = Tipo;
    l->Codigo = QStringLiteral("VISA");
    l->Coeficiente = 1;
    l->Total = l->TotalConCoeficiente = l->TotalBilletes = Importe;
    Tarjetas.Add(std::move(l));
  };
  pago(MedioPago::Tarjeta, tarjeta.ADouble());
  pago(MedioPago::Efectivo, (total - tarjeta).ADouble());
  (void)ObtenerIdCajaAbierta();

  // The three steps, each sale timed whole; its statements kept for the bare run.
  std::vector<QStringList> sentencias;
  double pasos = 1e9;
  for (int i = 0; i < kVentas; ++i) {
    // A new TCobrarVenta for each sale, all fed from the same sale in progress. The tables are
    // shared by pointer, so the in-memory ones carry over from one sale to the next. The clock
    // starts only after this wiring.
    TCobrarVenta m;
    m.Venta = &venta;
    m.Clientes = &clientes;
    m.Renglones = &renglones;
    m.Productos = &productos;
    m.ProductosExtendidos = &extendido;
    m.Vendedores = &vendedores;
    m.Ventas = &ventas;
    m.VentasItems = &items;
    m.Ventasstock = &stock;
    m.MovCaja = &movcaja;
    m.Pedidos = &pedidos;
    m.CondicionVenta = QStringLiteral("CDO");
    m.Total = total;
    m.TotalNeto = venta.TotalNeto;
    m.TotalImpuestos = venta.TotalImpuestos;
    m.TotalTarjeta = tarjeta;
    m.TotalEfectivoEntregado = total - tarjeta;
    const auto t0 = std::chrono::steady_clock::now();
    // The id and the document come first, then the sale, its items and the cash movements, as each
    // step adds to the sale that the earlier ones set up.
    m.GenerarIdVenta();
    m.InicializarComprobante();
    m.GuardarVentasMain();
    m.GuardarVentasItemsMain();
    m.AgregarMovimientosDeCaja(true);
    // Copies the statements while they are still pending, since the bare run replays these exact
    // texts. The copy falls inside the timed stretch.
    const QStringList lista = m.SentenciasPendientes();
    m.ConfirmarGuardado();
    pasos = std::min(pasos, SegundosDesde(t0));
    sentencias.push_back(lista);
  }
  const int porVenta = int(sentencias.front().size());

  // The same statements, bare, after the stored sales are taken out again.
  EjecutarLoteBench(QStringLiteral("Ventas"),
                    {QStringLiteral("DELETE FROM Ventas"), QStringLiteral("DELETE FROM Ventasitems"),
                     QStringLiteral("DELETE FROM Ventasstock"), QStringLiteral("DELETE FROM Movcaja")});
  // The stored sales were deleted because the replay inserts the same rows with the same ids. The
  // program's connection is then released, so the bare one works on the file alone.
  LiberarConexionGlobal();
  sqlite3* db = AbrirCruda();
  double crudo = 1e9;
  for (const QStringList& lista : sentencias) {
    // The conversion to UTF-8 is done before the clock starts, so the bare time holds only
    // SQLite's work.
    std::vector<QByteArray> utf8;
    for (const QString& s : lista) utf8.push_back(s.toUtf8());
    const auto t0 = std::chrono::steady_clock::now();
    // Once a call fails, rc keeps the error and the remaining statements and the COMMIT are
    // skipped. No later call then replaces the message that sqlite3_errmsg reads after the loop.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QByteArray& s : utf8)
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    crudo = std::min(crudo, SegundosDesde(t0));
    if (rc != SQLITE_OK) FalloPreparacionBench(QString::fromUtf8(sqlite3_errmsg(db)));
  }
  sqlite3_close_v2(db);

  // Compares the best sale with the best replay, both as seconds for one whole sale: 1.2 ms
  // against 0.5 ms gives 2.40x, within the goal.
  const double razon = crudo > 0 ? pasos / crudo : 0;
  std::printf("\nGuardar una venta de %d renglones (%d recetas), tarjeta y efectivo: %d sentencias\n", kRenglones,
              kRecetas, porVenta);
  std::printf("  los tres pasos del cobro: %.3f ms (mejor de %d)\n", pasos * 1e3, kVentas);
  std::printf("  sqlite3_exec de las mismas sentencias en BEGIN/COMMIT: %.3f ms\n", crudo * 1e3);
  std::printf("  razón %.2fx (meta <= 3x: %s)\n", razon, razon <= 3 ? "sí" : "no");
  return 0;
}
