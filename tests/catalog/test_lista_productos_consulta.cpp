// The product list's statement run on a real encrypted database: each filter condition alone
// and all together, both data versions, the computed columns (the general promotion's price, the
// net price, the unit-price legend) and the search over the loaded rows. The time windows end at
// a fixed moment, in UTC as the rows are stamped.
#include "catalog/ulistproductos_consulta.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Base hands this moment to the statement as Ahora and Hace counts back from it, so a row has the
// same age for a filter whatever day the test runs.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Gives a finished SQL literal, quotes included: 3600 becomes '2026-03-10T14:00:00.000Z'. The
// parts run from year to millisecond with fixed widths, so such texts sort in time order.
QString Hace(qint64 Segundos) {
  return QuotedStr(kAhora.addSecs(-Segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
}

// Five products, one of them deleted, whose differences decide the expected sets: changing a
// stock, a date or a flag here shifts the results of several cases.
class ListaProductosConsulta : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Familias (id VARCHAR(50) PRIMARY KEY, sFamilia VARCHAR(50), bActivo CHAR(1), DeletedOn VARCHAR(30))");
    Ejecutar("INSERT INTO Familias VALUES ('f1', 'ALMACEN', 'T', NULL), ('f2', 'BEBIDAS', 'T', NULL)");
    QString precios;
    for (int i = 2; i <= 9; ++i) precios += QStringLiteral(", rPrecioU%1 DOUBLE").arg(i);
    Ejecutar("CREATE TABLE Productos (id VARCHAR(50) PRIMARY KEY, sCodProducto VARCHAR(20), sEAN VARCHAR(20), "
             "sEAN2 VARCHAR(20), sNombre VARCHAR(100), idFamilia VARCHAR(50), sFamilia VARCHAR(50), idProveedor VARCHAR(50), "
             "sTipoProducto CHAR(1), rStock DOUBLE, rStockMinimo DOUBLE, bActivo CHAR(1), bEsFraccionado CHAR(1), "
             "bOferta CHAR(1), rPrecioU DOUBLE" + precios + ", rPorcIVA DOUBLE, rCantidadUMX DOUBLE, sUnidadUMX VARCHAR(20), "
             "brg532923 CHAR(1), sColor VARCHAR(10), iDiasVencimiento INTEGER, iDiasConsumoPreferente INTEGER, "
             "bImprimirFechaEnvasado CHAR(1), sUrlImage1 VARCHAR(200), UpdatedOn VARCHAR(30), fModificacion VARCHAR(30), "
             "DeletedOn VARCHAR(30))");
    // code, EAN, name, family, supplier, type, stock, minimum, active, by weight, offer, price,
    // updated, modified
    Producto("1", "7790001000011", "YERBA MATE", "f1", "ALMACEN", "'p1'", "P", 0, 5, "T", "F", "T", 1000, Hace(5 * 3600), Hace(3 * 86400));
    // Product 2 is the inactive one sold by weight. Product 3 has an apostrophe in its name, no
    // supplier and a stock equal to its minimum. Product 10 is of type S, with a stock below the
    // minimum that the missing-stock filter must still ignore. The null dates show how an undated
    // row counts.
    Producto("2", "2", "GASEOSA COLA", "f2", "BEBIDAS", "'p2'", "P", 10, 5, "F", "T", "F", 2000, Hace(5 * 86400), Hace(3600));
    Producto("3", "3", "D'ALESSANDRO TE", "f1", "ALMACEN", "NULL", "P", 1, 1, "T", "F", "F", 999, "NULL", Hace(5 * 86400));
    Producto("10", "10", "FLETE", "f2", "BEBIDAS", "NULL", "S", 0, 5, "T", "F", "F", 300, Hace(3 * 86400), "NULL");
    Producto("11", "11", "BORRADO", "f1", "ALMACEN", "'p1'", "P", 0, 5, "T", "T", "T", 1, "NULL", "NULL");
    // Row 11 would meet the family, supplier, missing-stock, active, by-weight and offer filters,
    // so DeletedOn alone keeps it out of their results.
    Ejecutar("UPDATE Productos SET DeletedOn = " + Hace(10) + " WHERE sCodProducto = '11'");
    Ejecutar("UPDATE Productos SET rCantidadUMX = 500, sUnidadUMX = 'gramos' WHERE sCodProducto IN ('1', '3')");
    Ejecutar("UPDATE Productos SET rCantidadUMX = 2, sUnidadUMX = 'cm cúbicos' WHERE sCodProducto = '2'");

    Ejecutar("CREATE TABLE Ventas (id VARCHAR(50) PRIMARY KEY, fDocumento VARCHAR(30))");
    Ejecutar("CREATE TABLE VentasItems (id VARCHAR(50) PRIMARY KEY, idVenta VARCHAR(50), idProducto VARCHAR(50))");
    Ejecutar("CREATE TABLE MovStock (id VARCHAR(50) PRIMARY KEY, fMovimiento VARCHAR(30))");
    Ejecutar("CREATE TABLE MovStockItems (id VARCHAR(50) PRIMARY KEY, idMovStock VARCHAR(50), idProducto VARCHAR(50))");
    // Product 1 sold two hours ago, product 2 ten days ago; an open-amount line without a product
    // today; product 3 moved an hour ago.
    Ejecutar("INSERT INTO Ventas VALUES ('v1', " + Hace(2 * 3600) + "), ('v2', " + Hace(10 * 86400) + ")");
    // The line with a null product matters: in SQL, NOT IN over a set holding a null is never
    // true, so a plain subquery would return no unsold products at all.
    Ejecutar("INSERT INTO VentasItems VALUES ('i1', 'v1', 'id1'), ('i2', 'v2', 'id2'), ('i3', 'v1', NULL)");
    // Exactly one hour before kAhora, on the edge of the one-hour window. The case with Horas = 1
    // expects no rows, so the edge itself is outside.
    Ejecutar("INSERT INTO MovStock VALUES ('m1', " + Hace(3600) + ")");
    Ejecutar("INSERT INTO MovStockItems VALUES ('mi1', 'm1', 'id3')");
  }
  // proveedor, actualizado and modificado arrive as finished SQL, quoted or the bare word NULL;
  // the other texts are quoted here. The second price is twice the first and rPorcIVA is 21 for
  // every row, which the checks of the computed columns rely on.
  void Producto(const char* codigo, const char* ean, const char* nombre, const char* familia, const char* sFamilia,
                const char* proveedor, const char* tipo, double stock, double minimo, const char* activo,
                const char* fraccionado, const char* oferta, double precio, const QString& actualizado,
                const QString& modificado) {
    // Each arg call fills the lowest numbered places still open, so the calls must keep the order
    // of the VALUES list.
    Ejecutar(QStringLiteral("INSERT INTO Productos (id, sCodProducto, sEAN, sEAN2, sNombre, idFamilia, sFamilia, idProveedor, "
                            "sTipoProducto, rStock, rStockMinimo, bActivo, bEsFraccionado, bOferta, rPrecioU, rPrecioU2, "
                            "rPorcIVA, UpdatedOn, fModificacion) VALUES (%1, %2, %3, '', %4, %5, %6, %7, %8, %9, %10, %11, %12, "
                            "%13, %14, %15, 21, %16, %17)")
                 .arg(QuotedStr(QStringLiteral("id") + codigo), QuotedStr(codigo), QuotedStr(ean), QuotedStr(nombre),
                      QuotedStr(familia), QuotedStr(sFamilia), proveedor, QuotedStr(tipo))
                 .arg(stock)
                 .arg(minimo)
                 .arg(QuotedStr(activo), QuotedStr(fraccionado), QuotedStr(oferta))
                 .arg(precio)
                 .arg(precio * 2)
                 .arg(actualizado, modificado));
  }
  // Only the version, the columns and the moment are set. Cases that say nothing of Horas, UltDias
  // or Con run on the struct's defaults, so changing one there can change their results.
  TFiltrosListaProductos Base(int Version = 35) {
    TFiltrosListaProductos f;
    f.VersionDatos = Version;
    f.Columnas = {true, true, true, true, true, true, true};
    f.Ahora = kAhora;
    return f;
  }
  // A set, because the cases ask which rows come back, not in what order. The check is an EXPECT
  // since ASSERT needs a function returning void.
  std::set<QString> Codigos(const TFiltrosListaProductos& F) {
    TMemTable t;
    const QString sql = SentenciaListaProductos(F);
    EXPECT_TRUE(CargarQueryDesdeFS(sql, t)) << sql.toStdString();
    std::set<QString> r;
    for (t.First(); !t.Eof(); t.Next()) r.insert(t.FieldByName("Codigo").AsString());
    return r;
  }
};

using Conjunto = std::set<QString>;

}  // namespace

TEST_F(ListaProductosConsulta, CadaCondicionSolaYTodasJuntas) {
  struct Caso {
    const char* nombre;
    std::function<void(TFiltrosListaProductos&)> poner;
    Conjunto esperado;
  };
  // Product 3, with stock 1 and minimum 1, counts as missing. In the cloud cases product 1 was
  // updated 5 hours ago, so it is in for 1 day and out for 2 hours, while 3 has a null UpdatedOn
  // and counts as changed both times. Without the cloud the date is fModificacion, and the null
  // one is product 10. Product 2, sold 10 days ago, is unsold for 7 days but not for 30. A family
  // filter with no family chosen is ignored.
  const std::vector<Caso> casos = {
      {"ninguna: los borrados nunca", [](TFiltrosListaProductos&) {}, {"1", "2", "3", "10"}},
      {"familia", [](TFiltrosListaProductos& f) { f.Familia = true; f.IdFamilia = "f1"; }, {"1", "3"}},
      {"familia sin elegir", [](TFiltrosListaProductos& f) { f.Familia = true; }, {"1", "2", "3", "10"}},
      {"proveedor", [](TFiltrosListaProductos& f) { f.Proveedor = true; f.IdProveedor = "p1"; }, {"1"}},
      {"faltantes (no los servicios)", [](TFiltrosListaProductos& f) { f.Faltantes = true; }, {"1", "3"}},
      {"solo activos", [](TFiltrosListaProductos& f) { f.SoloActivos = true; }, {"1", "3", "10"}},
      {"solo fraccionables", [](TFiltrosListaProductos& f) { f.SoloFraccionables = true; }, {"2"}},
      {"solo en oferta", [](TFiltrosListaProductos& f) { f.SoloOferta = true; }, {"1"}},
      {"con movimientos en 24 horas", [](TFiltrosListaProductos& f) { f.ConMovimientos = true; }, {"1", "3"}},
      {"con movimientos en 1 hora", [](TFiltrosListaProductos& f) { f.ConMovimientos = true; f.Horas = 1; }, {}},
      {"sin ventas en 7 días (una línea sin producto no anula)",
       [](TFiltrosListaProductos& f) { f.SinVentas = true; f.Dias = 7; }, {"2", "3", "10"}},
      {"sin ventas en 30 días", [](TFiltrosListaProductos& f) { f.SinVentas = true; f.Dias = 30; }, {"3", "10"}},
      {"con cambios en 1 día, nube: UpdatedOn o nulo",
       [](TFiltrosListaProductos& f) { f.Modificaciones = true; f.LoginEnNube = true; }, {"1", "3"}},
      {"sin cambios en 1 día, nube: los nulos no",
       [](TFiltrosListaProductos& f) { f.Modificaciones = true; f.LoginEnNube = true; f.Con = false; }, {"2", "10"}},
      {"con cambios en 2 horas, nube",
       [](TFiltrosListaProductos& f) { f.Modificaciones = true; f.LoginEnNube = true; f.UltDias = 2; f.EnHoras = true; },
       {"3"}},
      {"con cambios en 2 días, sin nube: fModificacion",
       [](TFiltrosListaProductos& f) { f.Modificaciones = true; f.UltDias = 2; }, {"2", "10"}},
      {"sin cambios en 2 días, sin nube",
       [](TFiltrosListaProductos& f) { f.Modificaciones = true; f.UltDias = 2; f.Con = false; }, {"1", "3"}},
      {"búsqueda con comilla", [](TFiltrosListaProductos& f) { f.Busqueda = "d'ale"; }, {"3"}},
      {"búsqueda por familia", [](TFiltrosListaProductos& f) { f.Busqueda = "bebid"; }, {"2", "10"}},
      {"búsqueda por código de barras", [](TFiltrosListaProductos& f) { f.Busqueda = "7790001"; }, {"1"}},
      {"todas juntas",
       [](TFiltrosListaProductos& f) {
         // Every condition must hold at once. Product 1 meets all but one: it was sold 2 hours
         // ago, which SinVentas over 1 day excludes, so nothing is left.
         f.Familia = true;
         f.IdFamilia = "f1";
         f.Proveedor = true;
         f.IdProveedor = "p1";
         f.Faltantes = true;
         f.SoloActivos = true;
         f.SoloOferta = true;
         f.ConMovimientos = true;
         f.SinVentas = true;
         f.Dias = 1;
         f.Busqueda = "yer";
       },
       {}},
      {"todas juntas menos sin ventas",
       [](TFiltrosListaProductos& f) {
         f.Familia = true;
         f.IdFamilia = "f1";
         f.Proveedor = true;
         f.IdProveedor = "p1";
         f.Faltantes = true;
         f.SoloActivos = true;
         f.SoloOferta = true;
         f.ConMovimientos = true;
         f.Modificaciones = true;
         f.LoginEnNube = true;
         f.Busqueda = "yer";
       },
       {"1"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFiltrosListaProductos f = Base();
    c.poner(f);
    EXPECT_EQ(Codigos(f), c.esperado);
  }
  // Data version 1: the family by its name in the product, no Familias link.
  TFiltrosListaProductos v1 = Base(1);
  v1.Familia = true;
  v1.IdFamilia = "f2";
  v1.TextoFamilia = "BEBI";
  EXPECT_EQ(Codigos(v1), (Conjunto{"2", "10"}));
  // IdFamilia and TextoFamilia stay filled, yet product 3 of ALMACEN comes back: with the flag off
  // they don't filter.
  v1.Familia = false;
  v1.Busqueda = "d'ale";
  EXPECT_EQ(Codigos(v1), (Conjunto{"3"}));
}

TEST_F(ListaProductosConsulta, ColumnasCalculadas) {
  TFiltrosListaProductos f = Base();
  f.PorcentajePromocion = 12.5;
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaProductos(f), t));
  ASSERT_TRUE(t.Locate("Codigo", "1"));
  // 12.5 % off 1000 leaves 875. The net price takes the 21 % out of a price that includes it: 1000
  // / 1.21, about 826.45.
  EXPECT_DOUBLE_EQ(t.FieldByName("PrecioBulto").AsFloat(), 875.0);
  EXPECT_NEAR(t.FieldByName("Neto").AsFloat(), 1000 / 1.21, 1e-9);
  EXPECT_NEAR(t.FieldByName("Neto2").AsFloat(), 2000 / 1.21, 1e-9);
  // 500 grams at 1000: the kilogram's price, and no code beside the legend.
  EXPECT_EQ(t.FieldByName("LeyendaPrecioPorUnidad").AsString(), "1 KG $2000.00");
  EXPECT_EQ(t.FieldByName("CodigoVisible").AsString(), "");
  EXPECT_EQ(t.FieldByName("Familia").AsString(), "ALMACEN");
  EXPECT_EQ(t.FieldByName("sColor").AsString(), "");  // no colour of its own: the grid's
  EXPECT_EQ(t.FieldByName("iDiasVencimiento").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("bImprimirFechaEnvasado").AsString(), "F");
  ASSERT_TRUE(t.Locate("Codigo", "3"));
  // 999 / 500 * 1000 = 1998, whereas dividing whole numbers would make it 1 * 1000.
  EXPECT_EQ(t.FieldByName("LeyendaPrecioPorUnidad").AsString(), "1 KG $1998.00");  // no whole-number division
  ASSERT_TRUE(t.Locate("Codigo", "2"));
  // 2 cubic centimetres at 2000 are 1000 each, and a litre has 1000 of them: 1000000.
  EXPECT_EQ(t.FieldByName("LeyendaPrecioPorUnidad").AsString(), "1 L $1000000.00");
  ASSERT_TRUE(t.Locate("Codigo", "10"));
  EXPECT_EQ(t.FieldByName("LeyendaPrecioPorUnidad").AsString(), "");
  EXPECT_EQ(t.FieldByName("CodigoVisible").AsString(), "10");

  // Another list's price; without the unit columns the code shows, a 13-digit barcode in its place.
  f.ListaDePrecios = 2;
  // With all the column flags off the columns count as absent and fixed values take their place:
  // product 1 is on offer in the table but reads F here.
  f.Columnas = {};
  TMemTable l2;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaProductos(f), l2));
  ASSERT_TRUE(l2.Locate("Codigo", "1"));
  EXPECT_DOUBLE_EQ(l2.FieldByName("Precio").AsFloat(), 2000.0);
  EXPECT_EQ(l2.FieldByName("CodigoVisible").AsString(), "7790001000011");
  EXPECT_EQ(l2.FieldByName("Oferta").AsString(), "F");
  EXPECT_EQ(l2.FieldByName("RG 5329/23").AsString(), "F");
  EXPECT_EQ(CampoPrecioLista(1), "rPrecioU");
  EXPECT_EQ(CampoPrecioLista(9), "rPrecioU9");

  // Version 1 reads only the products table, with its own columns.
  TMemTable v1;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaProductos(Base(1)), v1));
  ASSERT_TRUE(v1.Locate("Codigo", "2"));
  EXPECT_EQ(v1.FieldByName("Familia").AsString(), "BEBIDAS");
  EXPECT_EQ(v1.FieldByName("LeyendaPrecioPorUnidad").AsString(), "");
  EXPECT_LT(v1.IndiceCampo("Precio8"), 0);

  // The rows come in the code's numeric order.
  QStringList orden;
  for (v1.First(); !v1.Eof(); v1.Next()) orden << v1.FieldByName("Codigo").AsString();
  // Sorted as text, 10 would come before 2.
  EXPECT_EQ(orden, (QStringList{"1", "2", "3", "10"}));
}

TEST_F(ListaProductosConsulta, ElPorcentajeDeLaPromocionGeneral) {
  EXPECT_EQ(PorcentajePromocionGeneral(), 0.0);  // no table at all reads as none
  // Every day defaults to T, so a promotion inserted without naming its days applies all week.
  QString dias;
  for (const char* d : {"bLunes", "bMartes", "bMiercoles", "bJueves", "bViernes", "bSabado", "bDomingo"})
    dias += QStringLiteral(", %1 CHAR(1) DEFAULT 'T'").arg(d);
  Ejecutar("CREATE TABLE Promociones (id VARCHAR(50) PRIMARY KEY, iTipo INTEGER, bActivo CHAR(1), Cond1iTipoRef INTEGER, "
           "Cond1rCantidad DOUBLE, Bonif1iTipoRef INTEGER, Bonif1rPorcentaje DOUBLE" + dias + ")");
  EXPECT_EQ(PorcentajePromocionGeneral(), 0.0);
  // Only a and b qualify: c is inactive and d is of another type. Of those two, 12.5 is both the
  // first inserted and the largest, so the test doesn't settle which rule picks it.
  Ejecutar("INSERT INTO Promociones (id, iTipo, bActivo, Cond1iTipoRef, Cond1rCantidad, Bonif1iTipoRef, Bonif1rPorcentaje) "
           "VALUES ('a', 9, 'T', 6, 1.0, 6, 12.5), ('b', 9, 'T', 6, 1.0, 6, 5), ('c', 9, 'F', 6, 1.0, 6, 40), "
           "('d', 8, 'T', 6, 1.0, 6, 30)");
  // One day off is enough to leave e out, whatever weekday the test runs on; its 50 would
  // otherwise be the highest.
  Ejecutar("INSERT INTO Promociones (id, iTipo, bActivo, Cond1iTipoRef, Cond1rCantidad, Bonif1iTipoRef, Bonif1rPorcentaje, "
           "bDomingo) VALUES ('e', 9, 'T', 6, 1.0, 6, 50, 'F')");
  EXPECT_EQ(PorcentajePromocionGeneral(), 12.5);
}

TEST_F(ListaProductosConsulta, LaBusquedaSobreLasFilasCargadas) {
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaProductos(Base()), t));
  // The filter text carries no case rule of its own, so the table has to be told: "yerba" must
  // find YERBA MATE.
  t.SetFilterCaseInsensitive(true);
  const struct {
    const char* texto;
    int filas;
  } casos[] = {{"yerba", 1}, {"YERBA", 1}, {"d'ale", 1}, {"bebidas", 2}, {"779000100", 1}, {"nada", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    t.SetFilter(FiltroBusquedaEnMemoria(c.texto));
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), c.filas);
  }
  // The quote is doubled inside each literal so that it doesn't end it, and the asterisks on both
  // sides match the text anywhere in the five columns.
  EXPECT_EQ(FiltroBusquedaEnMemoria("a'b"),
            "(Codigo LIKE '*a''b*' OR EAN LIKE '*a''b*' OR EAN2 LIKE '*a''b*' OR Nombre LIKE '*a''b*' OR Familia LIKE '*a''b*')");
}
