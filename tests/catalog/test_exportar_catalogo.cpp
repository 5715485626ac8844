// What the product list writes out: the catalogue export's statement run on a real encrypted
// database (its columns, the join that leaves out products without family or supplier, each list
// condition and the fixed modification window), the Rotulex label file's ids, and the two scale
// files byte for byte under a decimal comma and a decimal point.
#include "catalog/ulistproductos_exportar.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>
#include <set>

namespace {

// Each stamp in the fixture and the filter's own Ahora are derived from this one moment, so the
// hour windows give the same rows whatever the clock of the machine says.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// Gives the moment that many seconds before kAhora as a quoted SQL text, ready to be joined into a
// statement: Hace(3600) is '2026-03-10T14:00:00.000Z'. The fixed width and the closing Z keep text
// order equal to time order, which matters because the stamp columns are VARCHAR.
QString Hace(qint64 Segundos) {
  return QuotedStr(kAhora.addSecs(-Segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
}

using Conjunto = std::set<QString>;

// Builds a small catalogue for each test. A test changes a filter from Base(), then Cargar runs
// the export statement into a memory table, or Codigos reduces the result to its product codes.
class ExportarCatalogo : public EntornoDatos {
protected:
  // The order matters: the base fixture and the database come first, then the tables, then the
  // rows, and last the updates that need those rows to exist.
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Familias (id VARCHAR(50) PRIMARY KEY, sFamilia VARCHAR(50))");
    Ejecutar("INSERT INTO Familias VALUES ('f1', 'ALMACEN'), ('f2', 'BEBIDAS')");
    Ejecutar("CREATE TABLE Proveedores (id VARCHAR(50) PRIMARY KEY, sRazonSocial VARCHAR(50))");
    // The second supplier shares a word with the family BEBIDAS on purpose. Product 3 has that
    // supplier but another family, so a search for "bebid" that gives only 2 and 10 shows that the
    // supplier's name is not searched.
    Ejecutar("INSERT INTO Proveedores VALUES ('p1', 'DISTRIBUIDORA SUR'), ('p2', 'BEBIDAS DEL OESTE')");
    QString precios;
    // Adds the columns rPrecioU2 to rPrecioU9. Producto runs the same 2 to 9 loop for the values,
    // so both ranges must change together.
    for (int i = 2; i <= 9; ++i) precios += QStringLiteral(", rPrecioU%1 DOUBLE").arg(i);
    Ejecutar(
        "CREATE TABLE Productos (id VARCHAR(50) PRIMARY KEY, sCodProducto VARCHAR(20), sEAN VARCHAR(20), "
        "sEAN2 VARCHAR(20), sNombre VARCHAR(100), idFamilia VARCHAR(50), idProveedor VARCHAR(50), "
        "rCostoU DOUBLE, rPrecioU DOUBLE" +
        precios +
        ", rStock DOUBLE, rStockMinimo DOUBLE, "
        "rTopeDescuento DOUBLE, rPorcIVA DOUBLE, bEsFraccionado CHAR(1), sTipoProducto CHAR(1), bActivo CHAR(1), "
        "rValorImpInterno DOUBLE, bPublicarWeb CHAR(1), rCantUnidadesPorBulto DOUBLE, sAgruparPor VARCHAR(20), "
        "sUrlImage1 VARCHAR(200), bOferta CHAR(1), UpdatedOn VARCHAR(30), fModificacion VARCHAR(30), "
        "DeletedOn VARCHAR(30))");
    // code, name, family, supplier, stock, minimum, active, by weight, offer, updated
    Producto("1", "YERBA MATE", "'f1'", "'p1'", 0, 5, "T", "F", "T", Hace(5 * 3600));
    // The only inactive product and the only one sold by weight, so it alone tells apart the
    // conditions on those two flags. Its stamp of one hour ago falls inside both modification
    // windows tested below.
    Producto("2", "GASEOSA COLA", "'f2'", "'p2'", 10, 5, "F", "T", "F", Hace(3600));
    // Three edge cases in one row: the apostrophe in the name, a stock equal to its minimum (1 and
    // 1), which the list of missing products must include, and an UpdatedOn that was never set,
    // which every modification window must let through.
    Producto("3", "D'ALESSANDRO TE", "'f1'", "'p2'", 1, 1, "T", "F", "F", "NULL");
    // Recently stamped, active and under its minimum stock, so the missing supplier is the only
    // reason for this row to stay out. The next row does the same for the family.
    Producto("4", "SIN PROVEEDOR", "'f1'", "NULL", 0, 5, "T", "F", "F", Hace(60));
    Producto("5", "SIN FAMILIA", "NULL", "'p1'", 0, 5, "T", "F", "F", Hace(60));
    // Has a family and a supplier and would meet several conditions; only the DeletedOn set below
    // keeps it out.
    Producto("6", "BORRADO", "'f1'", "'p1'", 0, 5, "T", "F", "F", Hace(60));
    // Code 10 shows that the order is numeric, since as text it would come between 1 and 2. Its
    // UpdatedOn of three days ago is outside the 2 and 6 hour windows.
    Producto("10", "AGUA MINERAL", "'f2'", "'p1'", 50, 5, "T", "F", "F", Hace(3 * 86400));
    Ejecutar("UPDATE Productos SET DeletedOn = " + Hace(10) + " WHERE sCodProducto = '6'");
    // Modified an hour ago by the old stamp only: the export never reads fModificacion.
    Ejecutar("UPDATE Productos SET fModificacion = " + Hace(3600) + " WHERE sCodProducto = '10'");

    // The condition on movements looks at sales and at stock movements. In both, the date is in
    // the header table and the product in the items table, so each needs a pair of rows.
    Ejecutar("CREATE TABLE Ventas (id VARCHAR(50) PRIMARY KEY, fDocumento VARCHAR(30))");
    Ejecutar("CREATE TABLE VentasItems (id VARCHAR(50) PRIMARY KEY, idVenta VARCHAR(50), idProducto VARCHAR(50))");
    Ejecutar("CREATE TABLE MovStock (id VARCHAR(50) PRIMARY KEY, fMovimiento VARCHAR(30))");
    Ejecutar("CREATE TABLE MovStockItems (id VARCHAR(50) PRIMARY KEY, idMovStock VARCHAR(50), idProducto VARCHAR(50))");
    // Product 1 sold two hours ago, product 10 moved an hour ago.
    Ejecutar("INSERT INTO Ventas VALUES ('v1', " + Hace(2 * 3600) + ")");
    // The product is named by its id, which Producto makes by putting "id" before the code.
    Ejecutar("INSERT INTO VentasItems VALUES ('i1', 'v1', 'id1')");
    Ejecutar("INSERT INTO MovStock VALUES ('m1', " + Hace(3600) + ")");
    Ejecutar("INSERT INTO MovStockItems VALUES ('mi1', 'm1', 'id10')");
  }
  // The family, the supplier and the update stamp go into the statement as they come, so the
  // caller writes the quotes or passes NULL. The code, the name and the flags are quoted here.
  // Cost, first price and the remaining columns are the same for all the products.
  void Producto(const char* codigo, const char* nombre, const char* familia, const char* proveedor, double stock,
                double minimo, const char* activo, const char* fraccionado, const char* oferta,
                const QString& actualizado) {
    const QString c = QString::fromLatin1(codigo);
    QString precios;
    // Gives each product and price list its own number, code * 100 + list: product 2 has 202 in
    // list 2 and 209 in list 9, so swapped price columns would show. Each value brings its own
    // leading comma, which is why the statement has none before %8.
    for (int i = 2; i <= 9; ++i) precios += QStringLiteral(", %1").arg(c.toInt() * 100 + i);
    // The first arg call fills %1 to %8 at once, the two single calls take the lowest markers
    // left, %9 and %10, and the last one fills %11 to %15. Later calls also scan the text already
    // put in, so the test values must not hold a percent sign followed by a digit.
    Ejecutar(QStringLiteral(
                 "INSERT INTO Productos (id, sCodProducto, sEAN, sEAN2, sNombre, idFamilia, idProveedor, rCostoU, "
                 "rPrecioU, rPrecioU2, rPrecioU3, rPrecioU4, rPrecioU5, rPrecioU6, rPrecioU7, rPrecioU8, rPrecioU9, "
                 "rStock, rStockMinimo, rTopeDescuento, rPorcIVA, bEsFraccionado, sTipoProducto, bActivo, "
                 "rValorImpInterno, bPublicarWeb, rCantUnidadesPorBulto, sAgruparPor, sUrlImage1, bOferta, UpdatedOn) "
                 "VALUES (%1, %2, %3, %4, %5, %6, %7, 600.25, 1234.5%8, %9, %10, 100, 21, %11, 'P', %12, 0, 'F', 6, "
                 "'', 'http://imagenes/%13.png', %14, %15)")
                 .arg(QuotedStr(QStringLiteral("id") + c), QuotedStr(c),
                      QuotedStr(QStringLiteral("779000000%1").arg(c)), QuotedStr(QString()),
                      QuotedStr(QString::fromUtf8(nombre)), QString::fromLatin1(familia),
                      QString::fromLatin1(proveedor), precios)
                 .arg(stock)
                 .arg(minimo)
                 .arg(QuotedStr(QString::fromLatin1(fraccionado)), QuotedStr(QString::fromLatin1(activo)), c,
                      QuotedStr(QString::fromLatin1(oferta)), actualizado));
  }
  // A filter with no condition set, which gives all the exportable products: 1, 2, 3 and 10. Ahora
  // has to be the fixed moment, or the windows would be counted from a different time than the
  // stamps.
  TFiltrosListaProductos Base() {
    TFiltrosListaProductos f;
    f.VersionDatos = 35;
    f.Ahora = kAhora;
    return f;
  }
  // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends only
  // this function, not its caller; the message carries the database's error and the whole
  // statement.
  void Cargar(const TFiltrosListaProductos& F, TMemTable& t) {
    const QString sql = SentenciaExportarProductos(F);
    QString error;
    ASSERT_TRUE(CargarQueryDesdeFS(sql, t, &error)) << error.toStdString() << "\n" << sql.toStdString();
  }
  // A set compares which products came out and not their order, which the first test checks on its
  // own. Repeated codes would also collapse into one.
  Conjunto Codigos(const TFiltrosListaProductos& F) {
    TMemTable t;
    Cargar(F, t);
    Conjunto r;
    for (t.First(); !t.Eof(); t.Next()) r.insert(t.FieldByName("*Codigo").AsString());
    return r;
  }
};

}  // namespace

TEST_F(ExportarCatalogo, LasColumnasDeLaImportacionYSoloProductosConFamiliaYProveedor) {
  const QStringList encabezados = EncabezadosExportacionProductos();
  // The headings are spelled out at both ends only. Positions 8 to 13, the prices 3 to 8, are left
  // to the comparison with the table's fields further down.
  EXPECT_EQ(encabezados.mid(0, 8), (QStringList{"*Codigo", "*Descripcion", "Codigo de Barras", "Codigo de Barras 2",
                                                "Familia", "*Costo", "*Precio de Venta", "*Precio de Venta 2"}));
  EXPECT_EQ(encabezados.mid(14), (QStringList{"*Precio de Venta 9", "Stock Minimo", "Tope de Descuento", "IVA",
                                              "Pesable", "Tipo", "Activo", "Impuesto Interno", "Publicar en Web",
                                              "Unidades por bulto", "Agrupar Por", "URL de la imagen", "Proveedor"}));

  TMemTable t;
  // Without this wrapper a failed load would let the test go on with a table that was not filled.
  ASSERT_NO_FATAL_FAILURE(Cargar(Base(), t));
  QStringList campos;
  for (int i = 0; i < t.FieldCount(); ++i) campos << t.DefCampo(i).Nombre;
  // The statement's column names must match the headings one by one and in the same order, so a
  // column added to one has to be added to the other.
  EXPECT_EQ(campos, encabezados);
  // In code order as numbers; without a supplier or a family, or deleted: left out.
  QStringList orden;
  for (t.First(); !t.Eof(); t.Next()) orden << t.FieldByName("*Codigo").AsString();
  EXPECT_EQ(orden, (QStringList{"1", "2", "3", "10"}));

  // Locate moves the table's cursor, and the checks that follow read whatever row it stands on.
  ASSERT_TRUE(t.Locate("*Codigo", "2"));
  // Reads from the current row of t, so the same lambda serves product 1 after the second Locate.
  auto v = [&](const char* c) { return t.FieldByName(QString::fromUtf8(c)).AsString(); };
  EXPECT_EQ(v("*Descripcion"), "GASEOSA COLA");
  EXPECT_EQ(v("Codigo de Barras"), "7790000002");
  // The family and the supplier come out by name, taken through the join, and not as the ids f2
  // and p2 that the product row holds.
  EXPECT_EQ(v("Familia"), "BEBIDAS");
  EXPECT_DOUBLE_EQ(t.FieldByName("*Costo").AsFloat(), 600.25);
  EXPECT_DOUBLE_EQ(t.FieldByName("*Precio de Venta").AsFloat(), 1234.5);
  // 2 * 100 + 9, the value Producto gave to list 9 of product 2.
  EXPECT_DOUBLE_EQ(t.FieldByName("*Precio de Venta 9").AsFloat(), 209.0);
  // The flags are stored as T and F but exported as S and N. Product 2 is by weight and inactive,
  // product 1 the reverse, so each flag is seen with both values.
  EXPECT_EQ(v("Pesable"), "S");
  EXPECT_EQ(v("Activo"), "N");
  EXPECT_EQ(v("Publicar en Web"), "N");
  EXPECT_EQ(v("Tipo"), "P");
  EXPECT_DOUBLE_EQ(t.FieldByName("Unidades por bulto").AsFloat(), 6.0);
  EXPECT_EQ(v("URL de la imagen"), "http://imagenes/2.png");
  EXPECT_EQ(v("Proveedor"), "BEBIDAS DEL OESTE");
  ASSERT_TRUE(t.Locate("*Codigo", "1"));
  EXPECT_EQ(v("Pesable"), "N");
  EXPECT_EQ(v("Activo"), "S");
}

// Each case sets its fields on a new filter and compares the resulting set of codes, so a
// condition that is ignored or too wide shows up as extra products.
TEST_F(ExportarCatalogo, LasCondicionesDeLaListaYLaVentanaDeModificacionesEnHoras) {
  struct Caso {
    const char* nombre;
    std::function<void(TFiltrosListaProductos&)> poner;
    Conjunto esperado;
  };
  const std::vector<Caso> casos = {
      {"familia",
       [](TFiltrosListaProductos& f) {
         // Family f2 holds exactly products 2 and 10.
         f.Familia = true;
         f.IdFamilia = "f2";
       },
       {"2", "10"}},
      {"proveedor",
       [](TFiltrosListaProductos& f) {
         f.Proveedor = true;
         f.IdProveedor = "p2";
       },
       {"2", "3"}},
      {"faltantes", [](TFiltrosListaProductos& f) { f.Faltantes = true; }, {"1", "3"}},
      {"solo activos", [](TFiltrosListaProductos& f) { f.SoloActivos = true; }, {"1", "3", "10"}},
      {"solo fraccionables", [](TFiltrosListaProductos& f) { f.SoloFraccionables = true; }, {"2"}},
      {"la oferta y las ventas no cuentan",
       [](TFiltrosListaProductos& f) {
         // Only product 1 is on offer, and it also sold within the last day, so either condition
         // would change the result if it were applied. All four products still come out, and the
         // choice of price list removes none.
         f.SoloOferta = true;
         f.SinVentas = true;
         f.Dias = 1;
         f.ListaDePrecios = 3;
       },
       {"1", "2", "3", "10"}},
      {"con movimientos en 3 horas",
       [](TFiltrosListaProductos& f) {
         // Product 1 comes in by its sale of two hours ago and product 10 by its stock movement of
         // one hour ago: either kind is enough.
         f.ConMovimientos = true;
         f.Horas = 3;
       },
       {"1", "10"}},
      // The list would show what changed in the last 2 days by fModificacion (1, 2, 10 and the
      // never stamped 3); the export takes UpdatedOn in the last 2 hours, or never set.
      {"modificaciones 2 con días elegidos: las últimas 2 horas",
       [](TFiltrosListaProductos& f) {
         // Counting two hours back, product 2 (one hour) is in, product 1 (five hours) and product
         // 10 (three days) are out, and product 3 enters because it has no stamp.
         f.Modificaciones = true;
         f.UltDias = 2;
         f.EnHoras = false;
       },
       {"2", "3"}},
      {"modificaciones 6 en «Sin» y con la nube: igual, dentro de las 6 horas",
       [](TFiltrosListaProductos& f) {
         // Six hours now reach product 1, stamped five hours ago. Neither Con nor the cloud login
         // turns the condition round or changes the column it reads.
         f.Modificaciones = true;
         f.UltDias = 6;
         f.Con = false;
         f.LoginEnNube = true;
       },
       {"1", "2", "3"}},
      {"búsqueda con comilla", [](TFiltrosListaProductos& f) { f.Busqueda = "d'ale"; }, {"3"}},
      {"búsqueda por el nombre de la familia", [](TFiltrosListaProductos& f) { f.Busqueda = "bebid"; }, {"2", "10"}},
      {"una familia con comilla no rompe la sentencia",
       [](TFiltrosListaProductos& f) {
         // If the quote closed the SQL text, the OR would be true for every row. The empty result
         // shows that the whole string was compared as a family id.
         f.Familia = true;
         f.IdFamilia = "x' OR '1'='1";
       },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new filter for each case, so no condition carries over from the one before.
    TFiltrosListaProductos f = Base();
    c.poner(f);
    EXPECT_EQ(Codigos(f), c.esperado);
  }
  // The list's old data version still reads the family through the join.
  TFiltrosListaProductos v1 = Base();
  // Products 4 and 6 also belong to f1, yet they stay out here too: the missing supplier and the
  // deletion count under the old version as well.
  v1.VersionDatos = 1;
  v1.Familia = true;
  v1.IdFamilia = "f1";
  EXPECT_EQ(Codigos(v1), (Conjunto{"1", "3"}));
}

TEST_F(ExportarCatalogo, ElArchivoDeEtiquetas) {
  const QString archivo = Carpeta() + "/prueba_etiquetas.json";
  // Opening for writing empties the file first, and the local QFile closes it when the lambda
  // ends, so the reader finds the full text on disk.
  auto escribir = [&](const QByteArray& texto) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  };
  QStringList ids;
  QString error;
  // As the HTTP route leaves it (CR LF lines, a byte-order mark is tolerated); non-texts skipped.
  escribir("\xEF\xBB\xBF[\r\n\"id2\",\r\n 7, null, {\"id\": \"x\"}, \"id1\", \"\"]\r\n");
  ASSERT_TRUE(LeerIdsEtiquetas(archivo, ids, error)) << error.toStdString();
  // The order of the file is kept, id2 before id1. The number, the null and the object are
  // dropped, but the empty string is a text and stays in the list.
  EXPECT_EQ(ids, (QStringList{"id2", "id1", ""}));

  struct Caso {
    const char* nombre;
    const char* texto;  // nullptr: no file
    const char* error;
  };
  const Caso casos[] = {
      {"sin archivo", nullptr, "No se puede leer el archivo de etiquetas"},
      {"malformado", "[\"id1\", ", "JSON inválido en la posición"},
      {"vacío", "", "JSON inválido en la posición"},
      {"un objeto", "{\"ids\": [\"id1\"]}", "no es una lista JSON"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Removes what the step before left behind; otherwise the case without a file would read an
    // old one.
    QFile::remove(archivo);
    // Tests the pointer and not the length: the empty case still writes a file of zero bytes,
    // which must fail as bad JSON and not as an unreadable file.
    if (c.texto) escribir(c.texto);
    // The old id is there to be wiped: after a failure the caller must be left with an empty list,
    // not with the ids of an earlier read.
    ids = {"viejo"};
    error.clear();
    EXPECT_FALSE(LeerIdsEtiquetas(archivo, ids, error));
    EXPECT_TRUE(ids.isEmpty());
    // Only a fragment is compared, so the test does not depend on the exact position that the JSON
    // message reports.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
  }
}

// --- The scale files ------------------------------------------------------------------------------

namespace {

// Needs no database. The regional separators are global to the process, so they are put back after
// each test, even when one of its assertions fails.
class ArchivosBalanza : public ::testing::Test {
protected:
  void TearDown() override { RestablecerSeparadoresRegionales(); }
  // The thousands separator is set to the other sign so that the two can never be equal.
  void Separadores(char Decimal) {
    TSeparadoresRegionales s;
    s.Decimal = QLatin1Char(Decimal);
    s.Miles = QLatin1Char(Decimal == ',' ? '.' : ',');
    EstablecerSeparadoresRegionales(s);
  }
  // The values follow the member order of TProductoBalanza, as aggregate initialization requires.
  // The texts are copied into QStrings, so a pointer into a temporary is enough for the call.
  static TProductoBalanza P(const char* Familia, const char* Codigo, const char* Nombre, const char* EAN, double Precio,
                            bool Pesable) {
    return {QString::fromUtf8(Familia),
            QString::fromUtf8(Codigo),
            QString::fromUtf8(Nombre),
            QString::fromUtf8(EAN),
            Precio,
            Pesable};
  }
};

// The UTF-8 byte-order mark, three bytes long; the mid(3) calls in the tests skip exactly these.
const QByteArray kBOM("\xEF\xBB\xBF");

}  // namespace

TEST_F(ArchivosBalanza, CSVConElSeparadorDeLaConfiguracionRegional) {
  // The cheese's name holds both possible column separators and a line break, and its price has a
  // third decimal to round.
  const std::vector<TProductoBalanza> productos = {
      P("ALMACEN", "123", "YERBA MATE", "7790001", 1234.5, false),
      P("FIAMBRERIA", "7", "Queso; de campo, fresco\r\nx", "", 0.456, true)};
  struct Caso {
    char decimal;
    const char* esperado;
  };
  // With a decimal comma the columns are split by semicolons, with a point by commas. Only the
  // separator in use is blanked inside a name: "Queso; de campo, fresco" loses its semicolon in
  // the first case and its comma in the second. CR and LF become one blank each, 0.456 is rounded
  // to 0,46, and 1234.5 gets no thousands separator.
  const Caso casos[] = {
      {',',
       "Nombre de la sección:;Código de PLU;Descripción:;Número de PLU;Precio Lista 1;Precio Lista 2;Tipo de Venta;"
       "Vencimiento\r\n"
       "ALMACEN;123;YERBA MATE;123;1234,50;0,00;S   ;0\r\n"
       "FIAMBRERIA;7;Queso  de campo, fresco  x;7;0,46;0,00;S   ;0\r\n"},
      {'.',
       "Nombre de la sección:,Código de PLU,Descripción:,Número de PLU,Precio Lista 1,Precio Lista 2,Tipo de Venta,"
       "Vencimiento\r\n"
       "ALMACEN,123,YERBA MATE,123,1234.50,0.00,S   ,0\r\n"
       "FIAMBRERIA,7,Queso; de campo  fresco  x,7,0.46,0.00,S   ,0\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.decimal);
    Separadores(c.decimal);
    const QByteArray texto = TextoBalanzaCSV(productos);
    EXPECT_EQ(texto, kBOM + QByteArray(c.esperado));
    // Every line keeps its eight columns, whatever the names hold.
    const QChar s = c.decimal == ',' ? QLatin1Char(';') : QLatin1Char(',');
    // SkipEmptyParts drops the empty piece after the last CR LF, which would otherwise count as a
    // line of one column.
    for (const QString& linea : QString::fromUtf8(texto.mid(3)).split("\r\n", Qt::SkipEmptyParts))
      EXPECT_EQ(linea.split(s).size(), 8) << linea.toStdString();
    // Nothing ticked: the header alone.
    EXPECT_EQ(TextoBalanzaCSV({}), kBOM + QByteArray(c.esperado).left(QByteArray(c.esperado).indexOf("\r\n") + 2));
  }
}

TEST_F(ArchivosBalanza, TXTDeAnchoFijo) {
  const QString espacios50 = QString(50, QLatin1Char(' '));
  struct Caso {
    const char* nombre;
    char decimal;
    TProductoBalanza producto;
    QString esperado;  // the line without CR LF
  };
  // A line is the code in 15 characters, the same code again, the barcode in 15, the name filled
  // with blanks to 100, the price in 15 with three decimals, and P for by weight or U for the
  // rest. Numbers are filled with zeros on the left, and codes that are too long lose their first
  // characters. The name's width counts characters, not UTF-8 bytes, and a name over 100 pushes
  // the price to the right.
  const Caso casos[] = {
      {"código 123 a 1234,5 con coma decimal", ',', P("", "123", "YERBA", "7790001000011", 1234.5, false),
       "000000000000123000000000000123007790001000011YERBA" + QString(95, QLatin1Char(' ')) + "00000001234,500U"},
      {"con punto decimal, pesable, sin código de barras", '.', P("", "123", "QUESO", "", 1234.5, true),
       "000000000000123000000000000123000000000000000QUESO" + QString(95, QLatin1Char(' ')) + "00000001234.500P"},
      {"Á como A y solo las letras ASCII en mayúsculas", ',', P("", "9", "Ñandú Ámbar", "", 0.5, false),
       "000000000000009000000000000009000000000000000" + QString::fromUtf8("ÑANDú AMBAR") +
           QString(89, QLatin1Char(' ')) + "00000000000,500U"},
      {"un código de 17 caracteres conserva sus últimos 15", ',',
       P("", "12345678901234567", "X", "ABCDEFGHIJKLMNOPQ", 1, false),
       "345678901234567345678901234567CDEFGHIJKLMNOPQX" + QString(99, QLatin1Char(' ')) + "00000000001,000U"},
      {"los tabuladores pasan a blancos y un nombre largo va entero", ',',
       P("", "1", QString(QString("A\tB") + espacios50 + espacios50 + "FIN").toUtf8().constData(), "", 2, false),
       "000000000000001000000000000001000000000000000A B" + espacios50 + espacios50 + "FIN00000000002,000U"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Separadores(c.decimal);
    const QByteArray texto = TextoBalanzaTXT({c.producto});
    EXPECT_EQ(QString::fromUtf8(texto), QString::fromUtf8(kBOM) + c.esperado + "\r\n");
    // QString::fromUtf8 drops a leading byte-order mark, so the comparison above cannot tell
    // whether it is there. This one looks at the bytes.
    EXPECT_TRUE(texto.startsWith(kBOM));
  }
  // Two lines, in the order given; none gives an empty file.
  Separadores(',');
  const QByteArray dos = TextoBalanzaTXT({P("", "1", "A", "", 1, false), P("", "2", "B", "", 2, true)});
  const QStringList lineas = QString::fromUtf8(dos.mid(3)).split("\r\n");
  // Two lines give three pieces, because the second also ends in CR LF and leaves an empty one.
  // The size is asserted first since the checks below index the list.
  ASSERT_EQ(lineas.size(), 3);
  EXPECT_TRUE(lineas[0].startsWith("000000000000001") && lineas[0].endsWith("U"));
  EXPECT_TRUE(lineas[1].startsWith("000000000000002") && lineas[1].endsWith("P"));
  EXPECT_TRUE(lineas[2].isEmpty());
  // Unlike the CSV, which keeps its header, this file has not even the byte-order mark when there
  // are no products.
  EXPECT_TRUE(TextoBalanzaTXT({}).isEmpty());
}

TEST_F(ArchivosBalanza, LasFilasTildadasDeLaListaEnSuOrden) {
  TMemTable t;
  for (const char* c : {"Familia", "Codigo", "Nombre", "EAN", "bEsFraccionado"}) t.AddFieldDef(c, TTipoCampo::Texto);
  t.AddFieldDef("Seleccionado", TTipoCampo::Entero);
  t.AddFieldDef("Precio", TTipoCampo::Flotante);
  t.CreateTable();
  t.Open();
  t.AgregarFila({"BEBIDAS", "20", "AGUA", "779", "F", 1, 150.0});
  t.AgregarFila({"ALMACEN", "3", "ARROZ", "", "F", 0, 90.0});
  t.AgregarFila({"FIAMBRES", "5", "JAMON", "", "T", 1, 4200.75});
  // Leaves the cursor on the unticked second row, neither the first nor the last, so the RecNo
  // check below can tell that the walk over the table put it back where it was.
  t.MoverA(1);
  const std::vector<TProductoBalanza> p = ProductosMarcadosBalanza(t);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].Codigo, "20");
  EXPECT_EQ(p[0].Familia, "BEBIDAS");
  // The text flag bEsFraccionado becomes a bool: F here, T for the ham.
  EXPECT_FALSE(p[0].Pesable);
  EXPECT_EQ(p[1].Nombre, "JAMON");
  EXPECT_DOUBLE_EQ(p[1].Precio, 4200.75);
  EXPECT_TRUE(p[1].Pesable);
  EXPECT_EQ(t.RecNo(), 1);
  // Nothing ticked: no product.
  for (int i = 0; i < 3; ++i) {
    // MoverA counts rows from zero. Each change needs its own Edit and Post on the current row.
    t.MoverA(i);
    t.Edit();
    t.FieldByName("Seleccionado").SetAsInteger(0);
    t.Post();
  }
  EXPECT_TRUE(ProductosMarcadosBalanza(t).empty());
}
