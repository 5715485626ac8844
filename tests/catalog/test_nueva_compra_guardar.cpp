// Saving a purchase on an encrypted database holding the demo account downloaded from the cloud's
// stand-in: the rows each kind of document stores, the stock it moves (and that a recalculation
// agrees with), the cost and price that go through the cloud and survive the next download, a
// cloud refusal after the commit, the write-failure loop over every statement, and the upload.
#include "catalog/unuevacompra_logica.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "sync/usubida.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QUrl>

namespace {

// The instant the test clock is set to, converted to local time in SetUp. The check on fCarga
// compares the stored load time with AhoraFH() for equality, which needs a clock that does not
// advance between the save and the check.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(18, 0), Qt::UTC);
const QString kProveedor = "DISTRIBUIDORA DEL SUR S.A.";

// Fixture with the tables GuardarCompra works on, plus the lists of taxes and cash movement types
// the header and the tax rows are built from. A test normally calls Preparar for the product,
// Linea for every line, Cabecera once the lines are in, and then Guardar. Saved values are read
// back from the file with Columna, DeCompra, DeMovCaja and Contar, from the memory table with
// EnMemoria, and from the cloud with EnNube.
class NuevaCompraGuardar : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    reloj = std::make_unique<TRelojFijo>(kAhora.toLocalTime());
    // A fatal assertion inside a helper ends just that helper, so the macro is what stops SetUp
    // when the demo database or the download fails.
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    ASSERT_NO_FATAL_FAILURE(DescargarTablas(
        {"Productos", "ProductosExtendido", "Proveedores", "Impuestos", "TiposMovCaja", "Cajas", "MovCaja"}));
    // Must run before the assignments below overwrite these globals; TearDown puts the saved
    // values back so that the next test starts from them.
    guardados = {idEmpresa, idPV, idDeposito, idSucursal, bActualizarPrecioDesdeElCosto, rPoliticaDeRedondeoCompras};
    idEmpresa = "empresa-demo";
    idPV = 1;
    idDeposito = 1;
    idSucursal = 1;
    bActualizarPrecioDesdeElCosto = true;
    rPoliticaDeRedondeoCompras = 0.1;
    // The count the demo starts from, so that a recalculation only reads what the purchases add.
    ASSERT_TRUE(RecalcularStock());
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    EstructuraCompras(compras);
    EstructuraComprasItems(items);
    EstructuraImpuestosXCompra(tx);
    // Structure only, with no stored movements loaded. The tests therefore compare RecordCount
    // before and after a save and do not expect a fixed figure.
    CreaEstructuraEnDataSet("MovCaja", movCaja);
    movCaja.Open();
    ASSERT_TRUE(
        CargarQueryDesdeFS("SELECT * FROM Impuestos where bActivo='T' AND DeletedOn IS NULL ORDER BY "
                           "idTipoImpuesto, sImpuesto",
                           impuestos));
    ASSERT_TRUE(CargarQueryDesdeFS(
        "SELECT * FROM TiposMovCaja where iTipo=0 AND DeletedOn IS NULL order by sTipoMovCaja", tipos));
    // Cabecera takes the first row of this list as the cash movement type, so an empty list has to
    // stop the test here.
    ASSERT_FALSE(tipos.IsEmpty());
    NuevoDocumento();
  }
  void TearDown() override {
    // Disarmed first, so that a failure still armed when a test body ends early cannot hit the
    // writes that come after it.
    PruebasSQL::DesarmarFalloEscritura();
    idEmpresa = guardados.empresa;
    idPV = guardados.pv;
    idDeposito = guardados.deposito;
    idSucursal = guardados.sucursal;
    bActualizarPrecioDesdeElCosto = guardados.actualizar;
    rPoliticaDeRedondeoCompras = guardados.paso;
    reloj.reset();
    EntornoNube::TearDown();
  }
  // Starts another purchase without touching the headers already in compras. The id has to be
  // taken before CargarImpuestos, which writes it into the fresh tax rows, and before Linea, which
  // writes it into the lines.
  void NuevoDocumento() {
    items.EmptyTable();
    tx.EmptyTable();
    idCompra = IdNuevoEn(compras);
    CargarImpuestos(impuestos, tx, idCompra, VersionParametros);
  }
  // Counts from 0 in product code order. A test that needs two products that do not disturb each
  // other asks for two positions.
  QString IdProducto(int n) {
    return Local("SELECT id FROM Productos ORDER BY sCodProducto LIMIT 1 OFFSET " + QString::number(n));
  }
  QString Local(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }
  // The column name goes into the SQL as it is, so it must be a literal from the test. IFNULL
  // makes a null column read as 0, and the two cannot be told apart here.
  double Columna(const QString& IdProducto, const char* c) {
    return ObtenerValorQueryDesdeFS(QString("SELECT IFNULL(%1,0) FROM Productos WHERE id=").arg(c) +
                                    QuotedStr(IdProducto))
        .toDouble();
  }
  // Moves the cursor of productos to the product. The -1 for a row that is not found differs from
  // the stock, cost and price figures the tests expect, so a lost row fails the comparison.
  double EnMemoria(const QString& IdProducto, const char* c) {
    return productos.Locate("id", IdProducto) ? productos.FieldByName(c).AsFloat() : -1;
  }
  // The product's cost, margin and stock set in the file and the main window's table.
  void Preparar(const QString& Id, double Costo, double Margen, double Stock = 10) {
    // VAT is fixed at 21 and DGR at 0 so the expected amounts can be worked out by hand: 100 net
    // is 121 with taxes. The price is left alone, and tests that need it read it after this call.
    Ejecutar(
        QString("UPDATE Productos SET rCostoU=%1, rMargenGanancia=%2, rStock=%3, rPorcIVA=21, rPorcDGR=0 WHERE id=")
            .arg(Costo)
            .arg(Margen)
            .arg(Stock) +
        QuotedStr(Id));
    // Edit works on the current row, so the product has to be located first. File and memory must
    // get the same figures: Linea reads the product from memory, while Columna reads the file.
    ASSERT_TRUE(productos.Locate("id", Id));
    productos.Edit();
    productos.FieldByName("rCostoU").SetValue(Costo);
    productos.FieldByName("rMargenGanancia").SetValue(Margen);
    productos.FieldByName("rStock").SetValue(Stock);
    productos.FieldByName("rPorcIVA").SetValue(21.0);
    productos.FieldByName("rPorcDGR").SetValue(0.0);
    productos.Post();
  }
  // A line of the product as the window enters it.
  void Linea(const QString& Id, double Cantidad, double Precio, bool Discrimina, bool AfectarStock = true) {
    ASSERT_TRUE(productos.Locate("id", Id));
    // Reads the current row, hence the Locate before it. Precio is the price typed for the line
    // and need not match the product's cost; a difference between them is what a cost update picks
    // up.
    const TProductoCompra p = LeerProductoCompra(productos);
    AgregarLineaCompra(items, idCompra, CalcularLinea(Cantidad, Precio, false, p, Discrimina, true), p, true, {},
                       AfectarStock);
  }
  TCabeceraCompra Cabecera(const QString& Tipo, bool Contado = true) {
    TCabeceraCompra c;
    c.IdCompra = idCompra;
    c.idProveedor = Local("SELECT id FROM Proveedores WHERE sRazonSocial=" + QuotedStr(kProveedor));
    c.RazonSocialProveedor = kProveedor;
    c.TextoTipo = Tipo;
    // Padded as the window shows them, "0003" and "00001234"; the save stores them as the numbers
    // 3 and 1234.
    c.Sucursal = RellenarNumero("3", 4);
    c.Numero = RellenarNumero("1234", 8);
    c.Fecha = c.Contable = QDate(2026, 3, 10);
    c.VtoCae = QDate(2026, 4, 9);
    c.Contado = Contado;
    c.AfectarStock = true;
    c.ActualizarCosto = false;
    // The totals come from the lines already in items, so the header has to be built after them.
    // For a kind that itemises its taxes this call also rewrites the amounts in tx, so an amount
    // typed by hand must be set after Cabecera.
    const TTotalesCompra t = CalcularImpuestos(items, tx, DiscriminaImpuestosCompra(Tipo), VersionParametros);
    c.TotNeto = t.Neto;
    c.TotDescuento = t.Descuentos;
    c.TotImpuestos = t.Impuestos;
    c.TotBruto = t.Total;
    // Back to the first row, because the fields below are read from wherever the cursor stands.
    tipos.First();
    c.idTipoMovCaja = tipos.FieldByName("id").AsVariant();
    c.sTipoMovCaja = tipos.FieldByName("sTipoMovCaja").AsString();
    return c;
  }
  TResultadoCompra Guardar(const TCabeceraCompra& c) {
    return GuardarCompra(c, compras, items, tx, movCaja, &productos);
  }
  int Contar(const QString& Tabla, const QString& Id) {
    return ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM " + Tabla + " WHERE idCompra=" + QuotedStr(Id)).toInt();
  }
  QVariant DeCompra(const QString& Id, const char* c) {
    return ObtenerValorQueryDesdeFS(QString("SELECT %1 FROM Compras WHERE id=").arg(c) + QuotedStr(Id));
  }
  QVariant DeMovCaja(const QString& Id, const char* c) {
    return ObtenerValorQueryDesdeFS(QString("SELECT %1 FROM MovCaja WHERE idCompra=").arg(c) + QuotedStr(Id));
  }
  // The stock the file holds, and the same after a full recalculation from the documents.
  void StockRecalculado(const QString& Id, double Esperado) {
    // File and memory are compared before RecalcularStock, which may rewrite the stored figure and
    // would hide a save that left the wrong one.
    EXPECT_DOUBLE_EQ(Columna(Id, "rStock"), Esperado);
    EXPECT_DOUBLE_EQ(EnMemoria(Id, "rStock"), Esperado);
    ASSERT_TRUE(RecalcularStock());
    EXPECT_DOUBLE_EQ(Columna(Id, "rStock"), Esperado) << "the recalculation disagrees with the save";
  }
  // Reads one column of the first cloud row whose Campo equals Valor. The callers pass the cloud's
  // column names in lower case. A reply that is not an array, an empty array or a missing column
  // gives "?", which no test expects, so the comparison fails with a visible mark.
  QString EnNube(const QString& Recurso, const QString& Campo, const QString& Valor, const char* Columna) {
    QString datos;
    // The filter is JSON inside a query string, so its quotes and braces have to be
    // percent-encoded.
    ObtenerDatosDesdeApi(
        Recurso + "?filter=" + QUrl::toPercentEncoding("{\"where\":{\"" + Campo + "\":\"" + Valor + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return "?";
    const TJsonValor* v = JsonMiembro(d[0], Columna);
    return v ? JsonValorComoTexto(*v) : QString("?");
  }

  // SetUp fills this by position, so the order of the members has to match the list of globals
  // there; the three int members would swap without a compile error.
  struct {
    QString empresa;
    int pv, deposito, sucursal;
    bool actualizar;
    double paso;
  } guardados;
  std::unique_ptr<TRelojFijo> reloj;
  TMemTable productos, compras, items, tx, movCaja, impuestos, tipos;
  QString idCompra;
};

}  // namespace

TEST_F(NuevaCompraGuardar, ContadoYCreditoGuardanCabeceraLineasCajaYStock) {
  const QString p = IdProducto(0);
  Preparar(p, 100, 0);
  // Both rounds buy the same product and the stock accumulates, 10 to 12 and then 12 to 14, which
  // is why the starting stock is read again in each round.
  for (bool contado : {true, false}) {
    SCOPED_TRACE(contado ? "contado" : "credito");
    NuevoDocumento();
    const double antes = Columna(p, "rStock");
    Linea(p, 2, 100, true);
    const TCabeceraCompra c = Cabecera("Factura de Compra A", contado);
    const int movAntes = movCaja.RecordCount();
    const TResultadoCompra r = Guardar(c);
    ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
    EXPECT_EQ(DeCompra(c.IdCompra, "idTipoDoc").toString(), "CCA");
    // The point of sale is the one printed on the supplier's document, 0003, and not the global
    // idPV, which SetUp leaves at 1.
    EXPECT_EQ(DeCompra(c.IdCompra, "idPV").toLongLong(), 3);
    EXPECT_EQ(DeCompra(c.IdCompra, "idNumDoc").toLongLong(), 1234);
    EXPECT_EQ(DeCompra(c.IdCompra, "iAplicStock").toInt(), 1);
    EXPECT_EQ(DeCompra(c.IdCompra, "bAfectarStock").toString(), "T");
    EXPECT_EQ(DeCompra(c.IdCompra, "sCondVenta").toString(), contado ? "CDO" : "CRE");
    // 2 × 100 net is 200, and 21 % VAT adds 42, so the total is 242. Paid in cash nothing is left
    // owing; on credit the whole 242 stays as the balance.
    EXPECT_DOUBLE_EQ(DeCompra(c.IdCompra, "rTotBruto").toDouble(), 242);
    EXPECT_DOUBLE_EQ(DeCompra(c.IdCompra, "rTotSaldo").toDouble(), contado ? 0 : 242);
    // The document's date is the local midnight of its day.
    EXPECT_EQ(DeCompra(c.IdCompra, "fDocumento").toString(), FechaAISOUTC(TFechaHora::Desde(QDate(2026, 3, 10))));
    EXPECT_EQ(DeCompra(c.IdCompra, "fCarga").toString(), FechaAISOUTC(AhoraFH()));
    EXPECT_EQ(Contar("ComprasItems", c.IdCompra), 1);
    EXPECT_EQ(
        ObtenerValorQueryDesdeFS("SELECT idDeposito FROM ComprasItems WHERE idCompra=" + QuotedStr(c.IdCompra)).toInt(),
        1);
    EXPECT_EQ(Contar("MovCaja", c.IdCompra), contado ? 1 : 0);
    // The memory table has to follow the file: one row more for the cash purchase and none for the
    // credit one.
    EXPECT_EQ(movCaja.RecordCount(), movAntes + (contado ? 1 : 0));
    if (contado) {
      // Money leaves the cash box on a purchase, so the amount is the total with its sign turned.
      EXPECT_DOUBLE_EQ(DeMovCaja(c.IdCompra, "rImporte").toDouble(), -242);
      EXPECT_EQ(DeMovCaja(c.IdCompra, "sObservacion").toString(),
                "(DISTRIBUIDORA DEL SUR S.A.) Factura de Compra A 0003-00001234");
      EXPECT_EQ(DeMovCaja(c.IdCompra, "sCondPago").toString(), "EFECTIVO");
      EXPECT_FALSE(DeMovCaja(c.IdCompra, "idCaja").toString().isEmpty());
    }
    // One tax amount stores a row for every active tax, the zero ones too.
    EXPECT_EQ(Contar("ImpuestosXCompra", c.IdCompra), impuestos.RecordCount());
    StockRecalculado(p, antes + 2);
  }
}

TEST_F(NuevaCompraGuardar, NotaDeCreditoDosLineasYStockTildadoDespuesDeLasLineas) {
  const QString p = IdProducto(1);
  Preparar(p, 100, 0, 20);
  {
    // A credit note B of 3 gives the units and the money back.
    Linea(p, 3, 124, false);
    const TCabeceraCompra c = Cabecera(QString::fromUtf8("Nota de Crédito Compra B"));
    const TResultadoCompra r = Guardar(c);
    ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
    EXPECT_EQ(DeCompra(c.IdCompra, "iAplicStock").toInt(), -1);
    EXPECT_EQ(DeCompra(c.IdCompra, "idTipoDoc").toString(), "CNB");
    // 3 × 124 with the taxes inside is 372, positive because the supplier returns the money. The
    // stock goes the other way, 20 - 3 = 17.
    EXPECT_DOUBLE_EQ(DeMovCaja(c.IdCompra, "rImporte").toDouble(), 372);
    // Taxes not itemised: nothing for the tax detail.
    EXPECT_EQ(Contar("ImpuestosXCompra", c.IdCompra), 0);
    StockRecalculado(p, 17);
  }
  {
    // Two lines of one product, entered before the stock box was ticked.
    NuevoDocumento();
    // The last argument enters the line as not moving stock, so it carries no warehouse. The
    // header below does move it, and the save has to settle the difference in the header's favour.
    Linea(p, 2, 100, false, false);
    Linea(p, 5, 100, false, false);
    const TCabeceraCompra c = Cabecera("Presupuesto de Compra", false);
    ASSERT_TRUE(c.AfectarStock);
    const TResultadoCompra r = Guardar(c);
    ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
    // Counts just the lines with warehouse 1. Both were entered without one, so a result of 2
    // shows that the save filled it in.
    EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM ComprasItems WHERE idDeposito=1 AND idCompra=" +
                                       QuotedStr(c.IdCompra))
                  .toInt(),
              2);
    // 17 + 2 + 5 = 24. Both lines have to add up on the same product; if the second replaced the
    // first, the stock would be 22.
    StockRecalculado(p, 24);
  }
}

TEST_F(NuevaCompraGuardar, ElCostoYElPrecioPasanPorLaNubeYLaDescargaNoLosDeshace) {
  const QString p = IdProducto(2), q = IdProducto(3);
  // The margin is 30 %. With a step of 0.1, a cost of 10 gives 13; with a step of 0 there is no
  // rounding and 10.37 gives 13.481.
  const struct {
    double paso;
    double precio;
  } casos[] = {{0.1, 13}, {0, 13.481}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.paso);
    rPoliticaDeRedondeoCompras = k.paso;
    // Returns the cost to 1 at the start of each round, so the second round has a real change to
    // make and cannot pass on what the first one stored.
    Preparar(p, 1, 30);
    NuevoDocumento();
    Linea(p, 1, k.paso > 0 ? 10 : 10.37, false);
    TCabeceraCompra c = Cabecera("Presupuesto de Compra");
    c.ActualizarCosto = true;
    const TResultadoCompra r = Guardar(c);
    ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
    EXPECT_TRUE(r.ProductosRechazados.isEmpty()) << r.ProductosRechazados.join(";").toStdString();
    EXPECT_NEAR(Columna(p, "rPrecioU"), k.precio, 1e-6);
    EXPECT_NEAR(EnMemoria(p, "rPrecioU"), k.precio, 1e-6);
    EXPECT_NEAR(TextoPuntoAFloat(EnNube("Productos", "id", p, "rpreciou")), k.precio, 1e-6);
    QString nota, ids;
    // Downloads the products again after the save. Had the new price stayed in the local file
    // alone, this is the step that could bring the old one back; a negative result means the
    // download itself failed.
    ASSERT_GE(Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString()), 0);
    EXPECT_NEAR(Columna(p, "rPrecioU"), k.precio, 1e-6) << "the download undid the price";
    EXPECT_NEAR(Columna(p, "rCostoU"), k.paso > 0 ? 10 : 10.37, 1e-6);
  }

  // A refusal after the commit keeps the document and the product's old cost and price.
  Preparar(q, 50, 30);
  // Read after Preparar, which sets cost and margin but not the price, so this is the figure that
  // has to survive the refusal.
  const double precioAntes = Columna(q, "rPrecioU");
  NuevoDocumento();
  Linea(q, 1, 80, false);
  TCabeceraCompra c = Cabecera("Presupuesto de Compra");
  c.ActualizarCosto = true;
  // Makes the cloud refuse one write to Productos. The document is already committed by then, so
  // the save still reports success and names the product in ProductosRechazados.
  nube->FallarEscrituras("Productos", 1);
  const TResultadoCompra r = Guardar(c);
  ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
  EXPECT_EQ(DeCompra(c.IdCompra, "id").toString(), c.IdCompra);
  ASSERT_EQ(r.ProductosRechazados.size(), 1);
  // The name is read from the current row, so the cursor has to be put on the product first.
  ASSERT_TRUE(productos.Locate("id", q));
  EXPECT_TRUE(r.ProductosRechazados[0].startsWith(productos.FieldByName("sNombre").AsString()));
  EXPECT_TRUE(MensajeProductosRechazados(r.ProductosRechazados).contains(productos.FieldByName("sNombre").AsString()));
  EXPECT_DOUBLE_EQ(Columna(q, "rCostoU"), 50);
  EXPECT_DOUBLE_EQ(EnMemoria(q, "rCostoU"), 50);
  EXPECT_DOUBLE_EQ(Columna(q, "rPrecioU"), precioAntes);
  EXPECT_DOUBLE_EQ(EnMemoria(q, "rPrecioU"), precioAntes);
  // The stock is the document's and moved anyway.
  EXPECT_DOUBLE_EQ(Columna(q, "rStock"), 11);
}

// A sale stored after the main window loaded its products counts in the file only: the cost
// update, which stores the whole product row again, keeps the file's stock plus the purchase, and
// the window's row takes that figure.
TEST_F(NuevaCompraGuardar, ActualizarElCostoNoPisaElStockDelArchivo) {
  const QString p = IdProducto(4);
  Preparar(p, 10, 30, 10);
  // Changes the file alone; the memory row still says 10, as in a window that loaded its products
  // earlier.
  Ejecutar("UPDATE Productos SET rStock=7 WHERE id=" + QuotedStr(p));  // three sold meanwhile
  NuevoDocumento();
  Linea(p, 2, 12, false);
  TCabeceraCompra c = Cabecera("Presupuesto de Compra");
  c.ActualizarCosto = true;
  const TResultadoCompra r = Guardar(c);
  ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
  ASSERT_TRUE(r.ProductosRechazados.isEmpty()) << r.ProductosRechazados.join(";").toStdString();
  EXPECT_DOUBLE_EQ(Columna(p, "rCostoU"), 12);
  // 7 in the file plus the 2 bought is 9. Starting from the window's 10 would give 12 and lose the
  // sale.
  EXPECT_DOUBLE_EQ(Columna(p, "rStock"), 9);
  EXPECT_DOUBLE_EQ(EnMemoria(p, "rStock"), 9);
}

TEST_F(NuevaCompraGuardar, ConceptosONingunaCasillaNoTocanProductosYSinImpuestosNoHayDetalle) {
  const QString p = IdProducto(4);
  Preparar(p, 50, 30);
  const double precio = Columna(p, "rPrecioU");
  // The first case ticks both boxes but marks the purchase as concepts, which has to win over
  // them. The second is a normal purchase with neither box ticked. Stock, cost and price stay put
  // in both.
  const struct { bool conceptos, stock, costo; } casos[] = {{true, true, true}, {false, false, false}};
  for (const auto& k : casos) {
    NuevoDocumento();
    Linea(p, 2, 80, true);
    TCabeceraCompra c = Cabecera("Factura de Compra A", false);
    c.Conceptos = k.conceptos;
    c.AfectarStock = k.stock;
    c.ActualizarCosto = k.costo;
    // Every tax amount typed down to 0.
    for (tx.First(); !tx.Eof(); tx.Next()) {
      // Has to come after Cabecera, which computes these amounts from the lines. With all of them
      // at 0 no tax row is stored, whereas a single amount above 0 stores the full set.
      tx.Edit();
      tx.FieldByName("rMonto").SetValue(0.0);
      tx.Post();
    }
    const TResultadoCompra r = Guardar(c);
    ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
    EXPECT_EQ(Contar("ImpuestosXCompra", c.IdCompra), 0);
    // The header keeps the box as it was ticked, even for a concepts purchase whose stock does not
    // move.
    EXPECT_EQ(DeCompra(c.IdCompra, "bAfectarStock").toString(), k.stock ? "T" : "F");
    EXPECT_DOUBLE_EQ(Columna(p, "rStock"), 10);
    EXPECT_DOUBLE_EQ(EnMemoria(p, "rStock"), 10);
    EXPECT_DOUBLE_EQ(Columna(p, "rCostoU"), 50);
    EXPECT_DOUBLE_EQ(Columna(p, "rPrecioU"), precio);
  }
  // The memory and file checks would miss a needless upload of an unchanged product, so the
  // cloud's PUT requests are searched too, in either letter case.
  EXPECT_TRUE(Puts().filter("Productos", Qt::CaseInsensitive).isEmpty());
}

TEST_F(NuevaCompraGuardar, CadaEscrituraQueFallaNoDejaNadaYLaSiguienteGuardaTodo) {
  const QString p = IdProducto(5);
  Preparar(p, 50, 30);
  Linea(p, 2, 100, true);
  Linea(p, 1, 100, true);
  bool guardada = false;
  int fallidas = 0;
  // Makes write number n fail, for n = 1, 2, 3 and so on, until a save finishes with fewer than n
  // writes and the armed failure is never reached. The limit of 40 keeps the loop finite if that
  // never happens.
  for (int n = 1; n < 40 && !guardada; ++n) {
    SCOPED_TRACE(n);
    TCabeceraCompra c = Cabecera("Factura de Compra A");
    c.ActualizarCosto = true;
    // Read again in each round, because the clean-up further down deletes a stored movement from
    // the file but not from this memory table.
    const int movAntes = movCaja.RecordCount();
    PruebasSQL::ArmarFalloEscritura(n);
    const TResultadoCompra r = Guardar(c);
    // Taken before disarming, while the count still belongs to this save.
    const int escrituras = PruebasSQL::EscriturasContadas();
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Guardada) {
      // The lines were entered once, under the first id, and are not entered again. Finding both
      // under the current header's id shows that the save stores them with that id.
      EXPECT_EQ(Contar("ComprasItems", c.IdCompra), 2);
      EXPECT_EQ(Contar("MovCaja", c.IdCompra), 1);
      EXPECT_EQ(Contar("ImpuestosXCompra", c.IdCompra), impuestos.RecordCount());
      EXPECT_DOUBLE_EQ(Columna(p, "rStock"), 13);
      EXPECT_DOUBLE_EQ(EnMemoria(p, "rStock"), 13);
      // A failure past the commit is the cost's alone: it stays as it was, and is named.
      const bool costo = r.ProductosRechazados.isEmpty();
      // 100 net with 21 % VAT is a final unit cost of 121. If the product is named as rejected,
      // file and memory must both keep 50.
      EXPECT_DOUBLE_EQ(Columna(p, "rCostoU"), costo ? 121 : 50);
      EXPECT_DOUBLE_EQ(EnMemoria(p, "rCostoU"), costo ? 121 : 50);
      // A save can succeed although its write n failed, when that write came after the commit.
      // Only a count below n proves that the failure was not reached and that there are no more
      // positions to try.
      guardada = escrituras < n;
      if (!guardada) {
        // Back to the state before, for the next position.
        Ejecutar("DELETE FROM ComprasItems WHERE idCompra=" + QuotedStr(c.IdCompra));
        Ejecutar("DELETE FROM ImpuestosXCompra WHERE idCompra=" + QuotedStr(c.IdCompra));
        Ejecutar("DELETE FROM MovCaja WHERE idCompra=" + QuotedStr(c.IdCompra));
        Ejecutar("DELETE FROM Compras WHERE id=" + QuotedStr(c.IdCompra));
        Preparar(p, 50, 30);
        idCompra = IdNuevoEn(compras);
      }
      continue;
    }
    ++fallidas;
    EXPECT_TRUE(r.Error.startsWith("Error guardando Compra: \r\n")) << r.Error.toStdString();
    // The checks from here to the end of the round cover the file and the memory tables alike: a
    // rollback that cleared one of them would leave the window showing a purchase that does not
    // exist.
    EXPECT_TRUE(DeCompra(c.IdCompra, "id").isNull());
    EXPECT_EQ(Contar("ComprasItems", c.IdCompra), 0);
    EXPECT_EQ(Contar("MovCaja", c.IdCompra), 0);
    EXPECT_EQ(Contar("ImpuestosXCompra", c.IdCompra), 0);
    EXPECT_FALSE(compras.Locate("id", c.IdCompra));
    EXPECT_EQ(movCaja.RecordCount(), movAntes);
    for (const char* col : {"rStock", "rCostoU"}) {
      // The second letter tells the two columns apart: rStock expects 10 and rCostoU expects 50,
      // the values from Preparar.
      EXPECT_DOUBLE_EQ(Columna(p, col), col[1] == 'S' ? 10 : 50) << col;
      EXPECT_DOUBLE_EQ(EnMemoria(p, col), col[1] == 'S' ? 10 : 50) << col;
    }
    // The window keeps the document and tries again under a new id.
    idCompra = IdNuevoEn(compras);
  }
  // Fails if the loop used up its 39 rounds without one save running clear of the armed failure.
  EXPECT_TRUE(guardada);
  // The header, two lines, two stock statements, the cash movement and the tax rows each failed once.
  EXPECT_GE(fallidas, 7);
}

TEST_F(NuevaCompraGuardar, LaSincronizacionSubeLasCuatroClasesDeFila) {
  const QString p = IdProducto(0);
  Preparar(p, 50, 0);
  Linea(p, 2, 100, true);
  const TCabeceraCompra c = Cabecera("Factura de Compra A");
  const TResultadoCompra r = Guardar(c);
  ASSERT_TRUE(r.Guardada) << r.Error.toStdString();
  // Uploads one table at a time; the ASSERT stops at the first that fails and prints its name.
  for (const char* t : {"Compras", "ComprasItems", "MovCaja", "ImpuestosXCompra"})
    ASSERT_TRUE(CargarTablaEnApi(t)) << t;
  EXPECT_EQ(EnNube("Compras", "id", c.IdCompra, "idtipodoc"), "CCA");
  // Asks for the same column it filters by, so the answer can only be the id or "?". It proves
  // that a row arrived under this purchase, not what its other columns hold.
  EXPECT_EQ(EnNube("ComprasItems", "idcompra", c.IdCompra, "idcompra"), c.IdCompra);
  EXPECT_EQ(EnNube("MovCaja", "idcompra", c.IdCompra, "idcompra"), c.IdCompra);
  EXPECT_EQ(EnNube("ImpuestosXCompra", "idcompra", c.IdCompra, "idcompra"), c.IdCompra);
}
