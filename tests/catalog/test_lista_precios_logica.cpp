// The price list editor's rules on a real encrypted database: the new price from each base and
// margin with and without rounding, the conditions, the latest purchase, and what a ticked row
// writes into its product.
#include "catalog/ulistprecios_logica.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A fixed moment that the filters receive through Base, so "purchases in the last days" gives the
// same answer whatever day the tests run.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Gives a quoted SQL literal, ready to splice into a statement: Hace(3) is
// '2026-03-07T15:00:00.000Z'. The final Z is literal text in the format and is true because kAhora
// is in UTC.
QString Hace(qint64 Dias) {
  return QuotedStr(kAhora.addDays(-Dias).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
}

// Fixture with a small catalogue whose figures make each rule visible. List tests go from the
// filters through SentenciaListaPrecios to a query loaded in memory; CambioDePrecio and the
// rounding helpers are called with plain values and do not use these rows.
class ListaPreciosLogica : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Familias (id VARCHAR(50) PRIMARY KEY, sFamilia VARCHAR(50))");
    Ejecutar("INSERT INTO Familias VALUES ('f1', 'ALMACEN')");
    // Builds the columns rPrecioU2 to rPrecioU7, the six further price lists beside rPrecioU.
    QString precios;
    for (int i = 2; i <= 7; ++i) precios += QStringLiteral(", rPrecioU%1 DOUBLE").arg(i);
    Ejecutar("CREATE TABLE Productos (id VARCHAR(50) PRIMARY KEY, sCodProducto VARCHAR(20), sEAN VARCHAR(20), "
             "sNombre VARCHAR(100), rCostoU DOUBLE, rPorcIVA DOUBLE, rPrecioU DOUBLE" + precios +
             ", rMargenGanancia DOUBLE, idFamilia VARCHAR(50), sFamilia VARCHAR(50), idProveedor VARCHAR(50), "
             "bActivo CHAR(1), rStockMinimo DOUBLE, rStock DOUBLE, UpdatedOn VARCHAR(30), fModificacion VARCHAR(30), "
             "DeletedOn VARCHAR(30))");
    // code, name, cost, price, margin, supplier, active
    Producto("1", "ARROZ", 101, 120, 30, "p1", "T");
    // The stored margin of 66 differs on purpose from the real relation, 200 / 120 = 1.6667.
    // Applying 66 to the cost would give 199.2, so a result of 200 proves that the relation was
    // used.
    Producto("2", "FIDEOS", 120, 200, 66, "p1", "F");
    // The cost of 0 leaves no price-over-cost relation to compute; the next product has the
    // opposite case, a cost and a price of 0.
    Producto("3", "SAL", 0, 500, 10, "p2", "T");
    Producto("4", "SIN PRECIO", 50, 0, 10, "p2", "T");
    Ejecutar("CREATE TABLE Proveedores (id VARCHAR(50) PRIMARY KEY, sRazonSocial VARCHAR(100))");
    Ejecutar("INSERT INTO Proveedores VALUES ('p1', 'LA PLATENSE'), ('p2', 'DISTRIBUIDORA DEL SUR')");
    Ejecutar("CREATE TABLE Compras (id VARCHAR(50) PRIMARY KEY, idProveedor VARCHAR(50), fCarga VARCHAR(30), "
             "fDocumento VARCHAR(30))");
    Ejecutar("CREATE TABLE ComprasItems (id VARCHAR(50) PRIMARY KEY, idCompra VARCHAR(50), idProducto VARCHAR(50), "
             "rPrecioU DOUBLE)");
    // Product 1 bought twice: the later load (from the second supplier) is its last purchase.
    Ejecutar("INSERT INTO Compras VALUES ('c1', 'p1', " + Hace(20) + ", " + Hace(20) + "), ('c2', 'p2', " + Hace(3) +
             ", " + Hace(3) + ")");
    // Product 1 belongs to supplier p1 but was last bought from p2, at 110. That separates the
    // supplier shown in the list from the one stored in the product.
    Ejecutar("INSERT INTO ComprasItems VALUES ('ci1', 'c1', 'id1', 90), ('ci2', 'c2', 'id1', 110)");
  }
  void Producto(const char* codigo, const char* nombre, double costo, double precio, double margen, const char* proveedor,
                const char* activo) {
    // The first arg call fills %1 to %3 together. Each single arg after it replaces the lowest
    // marker left, so cost, price, double price and margin must stay in this order. Code and EAN
    // share %2. The product's own sFamilia is not filled, so the family name has to come from
    // Familias.
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, sCodProducto, sEAN, sNombre, rCostoU, rPorcIVA, rPrecioU, rPrecioU2, "
                            "rPrecioU6, rMargenGanancia, idFamilia, idProveedor, bActivo) VALUES (%1, %2, %2, %3, %4, 21, %5, "
                            "%6, %6, %7, 'f1', %8, %9)")
                 .arg(QuotedStr(QStringLiteral("id") + codigo), QuotedStr(codigo), QuotedStr(nombre))
                 .arg(costo)
                 .arg(precio)
                 .arg(precio * 2)
                 .arg(margen)
                 .arg(QuotedStr(proveedor), QuotedStr(activo)));
  }
  // Starting filters for every list test: the fixed clock and the data version are set, and the
  // rest keeps its defaults, which a case then changes.
  TFiltrosListaPrecios Base() {
    TFiltrosListaPrecios f;
    f.VersionDatos = 35;
    f.Ahora = kAhora;
    return f;
  }
  // The row of a code in the list the filters give.
  bool Fila(const TFiltrosListaPrecios& F, const char* Codigo, TMemTable& t) {
    // On success t is left on the wanted row, so the caller reads its fields straight away. False
    // means that the query failed, which is also recorded, or that the filters left the code out.
    const QString sql = SentenciaListaPrecios(F);
    if (!CargarQueryDesdeFS(sql, t)) {
      ADD_FAILURE() << sql.toStdString();
      return false;
    }
    return t.Locate("Codigo", QString::fromLatin1(Codigo));
  }
  std::set<QString> Codigos(const TFiltrosListaPrecios& F) {
    TMemTable t;
    // EXPECT is used because a function that returns a value cannot use ASSERT. The codes go into
    // a set, so the order of the list plays no part in the comparison.
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaListaPrecios(F), t));
    std::set<QString> r;
    for (t.First(); !t.Eof(); t.Next()) r.insert(t.FieldByName("Codigo").AsString());
    return r;
  }
};

}  // namespace

TEST_F(ListaPreciosLogica, ElPrecioNuevoConYSinRedondeo) {
  const struct {
    const char* caso;
    TBasePrecio base;
    TMargenPrecio margen;
    double manual;
    // No value means no rounding. For 101 x 1.30 = 131.3, a step of 5 gives 26 whole steps, 130,
    // and a step of 0.25 gives 525 of them, 131.25.
    std::optional<double> paso;
    const char* codigo;
    double precioNuevo;
  } casos[] = {
      {"costo 101, margen 30", TBasePrecio::Costo, TMargenPrecio::DelProducto, 0, std::nullopt, "1", 131.3},
      {"paso 5", TBasePrecio::Costo, TMargenPrecio::DelProducto, 0, 5.0, "1", 130},
      {"paso 0,25", TBasePrecio::Costo, TMargenPrecio::DelProducto, 0, 0.25, "1", 131.25},
      {"manual 15 sobre venta 200", TBasePrecio::Venta, TMargenPrecio::Manual, 15, std::nullopt, "2", 230},
      {"venta sobre costo: la relación actual", TBasePrecio::Costo, TMargenPrecio::VentaSobreCosto, 0, std::nullopt, "2", 200},
      {"última compra 110 con margen 30", TBasePrecio::UltimaCompra, TMargenPrecio::DelProducto, 0, std::nullopt, "1", 143},
      {"sin compras: el costo", TBasePrecio::UltimaCompra, TMargenPrecio::Manual, 0, std::nullopt, "2", 120},
  };
  // The other cases: 200 x 1.15 = 230; 120 x (200 / 120) = 200; 110 x 1.30 = 143. Product 2 has no
  // purchases, so its base falls back to the cost, 120, and the manual margin of 0 leaves it
  // there.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TFiltrosListaPrecios f = Base();
    f.Base = c.base;
    f.Margen = c.margen;
    f.MargenManual = c.manual;
    f.Paso = c.paso;
    TMemTable t;
    ASSERT_TRUE(Fila(f, c.codigo, t));
    EXPECT_NEAR(t.FieldByName("PrecioNuevo").AsFloat(), c.precioNuevo, 1e-9);
  }
  // The cost of 0 under the price-over-cost margin: no factor and no new price.
  TFiltrosListaPrecios f = Base();
  TMemTable t;
  ASSERT_TRUE(Fila(f, "3", t));
  // The price must be null and not 0, because a null is what makes CambioDePrecio refuse to write
  // the row.
  EXPECT_TRUE(t.FieldByName("PrecioNuevo").IsNull());
  // The latest purchase and its supplier, the margins shown.
  f.Margen = TMargenPrecio::DelProducto;
  ASSERT_TRUE(Fila(f, "1", t));
  EXPECT_DOUBLE_EQ(t.FieldByName("UltCompra").AsFloat(), 110);
  EXPECT_EQ(t.FieldByName("Proveedor").AsString(), "DISTRIBUIDORA DEL SUR");
  EXPECT_NEAR(t.FieldByName("Margen").AsFloat(), 30, 1e-9);
  // The real margin belongs to the new price: 131.3 over 101 is 30 %. The present price of 120
  // would give about 18.8 %.
  EXPECT_NEAR(t.FieldByName("MargenReal").AsFloat(), 30, 1e-9);
  // The cost includes the 21 % tax, so it is divided by 1.21, which gives about 83.47.
  EXPECT_NEAR(t.FieldByName("CostoSinIVA").AsFloat(), 101 / 1.21, 1e-9);
  EXPECT_EQ(t.FieldByName("Familia").AsString(), "ALMACEN");
}

TEST_F(ListaPreciosLogica, LasCondiciones) {
  const struct {
    const char* caso;
    // Each case changes a fresh copy of the base filters, so no condition carries over to the next
    // one.
    std::function<void(TFiltrosListaPrecios&)> poner;
    std::set<QString> esperado;
  } casos[] = {
      {"ninguna", [](TFiltrosListaPrecios&) {}, {"1", "2", "3", "4"}},
      {"solo activos", [](TFiltrosListaPrecios& f) { f.SoloActivos = true; }, {"1", "3", "4"}},
      {"proveedor solo no filtra por actividad", [](TFiltrosListaPrecios& f) { f.Proveedor = true; f.IdProveedor = "p1"; },
       {"1", "2"}},
      {"familia", [](TFiltrosListaPrecios& f) { f.Familia = true; f.IdFamilia = "f1"; }, {"1", "2", "3", "4"}},
      {"familia sin elegir", [](TFiltrosListaPrecios& f) { f.Familia = true; }, {}},
      {"sin precio cero", [](TFiltrosListaPrecios& f) { f.SinPrecioCero = true; }, {"1", "2", "3"}},
      {"con compras en 5 días", [](TFiltrosListaPrecios& f) { f.ConCompras = true; f.DiasCompras = 5; }, {"1"}},
      {"con compras en 1 día", [](TFiltrosListaPrecios& f) { f.ConCompras = true; }, {}},
      {"búsqueda por nombre", [](TFiltrosListaPrecios& f) { f.Busqueda = "fid"; }, {"2"}},
      {"búsqueda con comilla", [](TFiltrosListaPrecios& f) { f.Busqueda = "o'"; }, {}},
      {"búsqueda por otra columna", [](TFiltrosListaPrecios& f) { f.CampoBusqueda = "Codigo"; f.Busqueda = "3"; }, {"3"}},
      {"columna que no es un nombre", [](TFiltrosListaPrecios& f) { f.CampoBusqueda = "x; DROP"; f.Busqueda = "sal"; },
       {"3"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TFiltrosListaPrecios f = Base();
    c.poner(f);
    // Some less obvious results: supplier p1 gives product 1 although p2 sold it last, because the
    // filter looks at the product's own supplier; a family ticked with none chosen gives nothing;
    // the purchase of three days ago is inside 5 days and outside the default period; and a search
    // column that is not a plain name falls back to the product name, so "sal" finds SAL.
    EXPECT_EQ(Codigos(f), c.esperado);
  }
}

TEST_F(ListaPreciosLogica, LoQueEscribeCadaFila) {
  // "Margen Manual" 15 on the price of 200 with the cost rewritten: 230 and 138, no margin.
  TCambioPrecio c = CambioDePrecio({230.0, 15.0, 120.0, 120.0}, 1, TBasePrecio::Venta, true, 120);
  // The row's four values are the new price, the margin, the listed cost and the last purchase.
  // After them come the list number, the base, whether the cost is rewritten, and the product's
  // current cost.
  EXPECT_TRUE(c.Escribir);
  EXPECT_DOUBLE_EQ(c.Precio, 230);
  // Fatal on purpose: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(c.Costo);
  // With the sale price as base, the cost is raised by the same margin: 120 x 1.15 = 138.
  EXPECT_NEAR(*c.Costo, 138, 1e-9);
  EXPECT_FALSE(c.Margen);
  // List 1 without the cost: the margin goes with it; another list leaves the margin alone.
  c = CambioDePrecio({131.3, 30.0, 101.0, 110.0}, 1, TBasePrecio::Costo, false, 101);
  ASSERT_TRUE(c.Margen);
  EXPECT_DOUBLE_EQ(*c.Margen, 30);
  EXPECT_FALSE(c.Costo);
  c = CambioDePrecio({131.3, 30.0, 101.0, 110.0}, 2, TBasePrecio::Costo, false, 101);
  EXPECT_FALSE(c.Margen);
  EXPECT_EQ(CampoListaPrecios(2), "rPrecioU2");
  EXPECT_EQ(CampoListaPrecios(6), "rPrecioU6");
  // The cost rewritten from the base: the listed cost, or the last purchase.
  c = CambioDePrecio({131.3, 30.0, 101.0, 110.0}, 1, TBasePrecio::UltimaCompra, true, 101);
  // An empty optional never equals a number, so this checks both that a cost is written and that
  // it is the last purchase, 110, not the listed 101.
  EXPECT_EQ(c.Costo, 110.0);
  c = CambioDePrecio({131.3, 30.0, 101.0, 110.0}, 1, TBasePrecio::Costo, true, 90);
  // The listed cost of 101 is written, not the 90 passed as the product's current cost.
  EXPECT_EQ(c.Costo, 101.0);
  // No new price: nothing is written (the price would be wiped).
  c = CambioDePrecio({QVariant(), QVariant(), 0.0, 0.0}, 1, TBasePrecio::Costo, false, 0);
  // The invalid QVariants stand for the null price and margin of a row like product 3's, where no
  // price could be worked out.
  EXPECT_FALSE(c.Escribir);
}

TEST_F(ListaPreciosLogica, LosPasosDeRedondeo) {
  // The flag chooses between whole steps and steps with decimals; the whole ones carry no
  // separator, so the second argument does not show in them.
  EXPECT_EQ(PasosRedondeo(false, ','), (QStringList{"10", "100", "1000", "10000"}));
  EXPECT_EQ(PasosRedondeo(true, ','),
            (QStringList{"0,10", "0,25", "0,50", "1,00", "2,00", "5,00", "10,00", "100,00"}));
  EXPECT_EQ(PasosRedondeo(true, '.').first(), "0.10");
  // Comma and point are both read as the decimal mark, whatever separator the list was built with.
  // Unreadable text, empty text and 0 all give 0.1, so none of them yields a step of zero.
  const struct {
    const char* texto;
    double valor;
  } casos[] = {{"0,25", 0.25}, {"0.25", 0.25}, {"100,00", 100}, {"10000", 10000}, {"x", 0.1}, {"", 0.1}, {"0", 0.1}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(ValorPasoRedondeo(c.texto), c.valor) << c.texto;
}
