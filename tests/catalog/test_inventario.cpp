// The stock count over the demo account's database: the lines a count stores and what the
// recalculation then makes of them, the number it takes, the spreadsheet columns and rows it
// reads, the filter that limits the import, sales made while the count is open, and the save
// stored whole or not at all.
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/uinventario.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uexportar.h"
#include "settings/uimportar.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <memory>

namespace {

// Fixture that opens the demo database, adds two products and loads the count table each test
// works on. The usual path is Contar for every counted product, GenerarInventario to keep the rows
// that differ, GuardarInventario to store the move, and Recalcular before the products' stock is
// read again. The count table lives in memory while StockEnArchivo asks the database, so a test
// can tell what was typed from what was stored.
class Inventario : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    // The qualified call runs EntornoDatos' setup directly, bypassing any override between that
    // class and this one. The demo database is opened a few lines below, once the clock is in
    // place.
    EntornoDatos::SetUp();
    const QDateTime ahora = QDateTime::currentDateTime();
    // QTime built from hour and minute leaves seconds and milliseconds at zero, so 14:37:52
    // becomes 14:37:00. The current time is read once into ahora, so the date and the time cannot
    // fall on different sides of midnight.
    reloj = std::make_unique<TRelojFijo>(QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute())));
    // A fatal assertion inside a helper returns from that helper alone. The wrapper makes SetUp
    // stop too, instead of going on with a database that did not open.
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "Familias", "Proveedores", "MovStock", "MovStockItems",
                                                  "TiposMovStock", "Ventas", "VentasItems", "Compras", "ComprasItems",
                                                  "Stockenfecha"}));
    // Two products of the test's own with letters in their codes, one of them inactive.
    for (const auto& [codigo, activo] : {std::pair{"INV-A", "T"}, std::pair{"INV-B", "F"}})
      Ejecutar(QStringLiteral("INSERT INTO Productos (id, scodproducto, snombre, stipoproducto, bactivo, rstock) "
                              "VALUES (%1, %2, %3, 'P', %4, 0)")
                   .arg(QuotedStr(CrearGUID()), QuotedStr(QLatin1String(codigo)),
                        QuotedStr(QStringLiteral("Producto ") + QLatin1String(codigo)), QuotedStr(QLatin1String(activo))));
    // Has to run after the two inserts and before Cargar: the count table takes its Stock from
    // what is in the database at load time, and the first test requires that figure to equal the
    // product's own rStock.
    ASSERT_TRUE(ActualizarStock(TFechaHora()));
    Cargar();
    // Both move tables start with the structure and no rows. GuardarInventario gets pointers to
    // them, so their record counts show directly what a save added, or that a failed one added
    // nothing.
    CreaEstructuraEnDataSet("MovStock", movStock);
    movStock.Open();
    CreaEstructuraEnDataSet("MovStockItems", movStockItems);
    movStockItems.Open();
  }
  void TearDown() override {
    // The write fault and the message hook are set through calls that do not belong to this
    // object, so they would not go away with it. TearDown runs even when a test stops at a fatal
    // assertion, which makes it the place to clear them.
    PruebasSQL::DesarmarFalloEscritura();
    InstalarGanchoMensaje({});
    // Without the reset the clock would last until the fixture's destructor, which runs after the
    // base class has been torn down.
    reloj.reset();
    EntornoNube::TearDown();
  }

  // Loads the count table afresh and applies the default filter. SetUp needs it once; the import
  // test calls it again per format to discard the counts of the previous one.
  void Cargar() {
    QString error;
    ASSERT_TRUE(CargarInventario(inventario, error)) << error.toStdString();
    // Default filters still leave one condition, DeletedOn IS NULL, so the inactive INV-B is among
    // the rows shown until a test asks for active products.
    FiltrarInventario(inventario, TFiltrosInventario{});
  }
  // Gives the first column of the first row. An empty result is an invalid QVariant with no
  // failure recorded, which callers turn into 0 or an empty string; a query that fails does record
  // one. ADD_FAILURE is used because the ASSERT macros cannot appear in a function that returns a
  // value.
  QVariant Valor(const QString& Sql) {
    TMemTable t;
    QString error;
    if (!CargarQueryDesdeFS(Sql, t, &error)) {
      ADD_FAILURE() << error.toStdString();
      return {};
    }
    t.First();
    return t.IsEmpty() ? QVariant() : t.Valor(0);
  }
  QString Id(const QString& Codigo) {
    return Valor("SELECT id FROM Productos WHERE sCodProducto=" + QuotedStr(Codigo)).toString();
  }
  // Reads the product's row in the database, not the count table, so neither a typed count nor a
  // sale from Vender shows here until the stock is recalculated. A null stock reads as 0.
  double StockEnArchivo(const QString& Codigo) {
    return Valor("SELECT IFNULL(rStock,0) FROM Productos WHERE sCodProducto=" + QuotedStr(Codigo)).toDouble();
  }
  // The count table's row of a product, whatever the filter shows.
  QVariant Columna(const QString& Codigo, const char* Campo) {
    // The guard is a named local so that it lasts through the lookup and the field read; as an
    // unnamed temporary it would be gone before Locate. The value to return is built before the
    // guard is destroyed.
    TFiltroLevantado sinFiltro(inventario);
    if (!inventario.Locate("Codigo", Codigo)) return QStringLiteral("sin fila");
    return inventario.FieldByName(QLatin1String(Campo)).AsVariant();
  }
  // A count typed for a product the table shows.
  void Contar(const QString& Codigo, double Conteo) {
    // AsignarConteo is given no code and works on the current row, so the Locate must succeed
    // first. The filter stays in force here, unlike in Columna, and the table is left standing on
    // the counted product.
    ASSERT_TRUE(inventario.Locate("Codigo", Codigo)) << Codigo.toStdString();
    ASSERT_TRUE(AsignarConteo(inventario, Conteo));
  }
  // A cash sale of this station's deposit, stored now.
  void Vender(const QString& Codigo, double Cantidad) {
    // The id is kept because the item row has to name the same sale. Vender writes documents only
    // and leaves Productos.rStock as it was.
    const QString venta = CrearGUID();
    const QString ahora = FechaAISOUTCSQL(AhoraFH());
    // The date goes in without QuotedStr, so FechaAISOUTCSQL has to deliver it ready for SQL; %5
    // fills both date columns. The document number comes from a counter incremented first, so a
    // test's sales are 90001, 90002 and so on.
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idtipodoc, idpv, idnumdoc, iddeposito, banulado, iaplicstock, "
                            "fdocumento, insertedon) VALUES (%1, 'PSP', %2, %3, %4, 'F', -1, %5, %5)")
                 .arg(QuotedStr(venta), QString::number(idPV), QString::number(++ventas + 90000),
                      QString::number(idDeposito), ahora));
    Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idventa, idproducto, rcantidad, insertedon) "
                            "VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(venta), QuotedStr(Id(Codigo)), FormatearNumeroSQL(Cantidad),
                      ahora));
  }
  // The text is placed right after FROM, so a caller may pass a bare table name or a table
  // followed by its WHERE clause.
  int Filas(const QString& Sql) { return Valor("SELECT count(*) FROM " + Sql).toInt(); }
  // The stock the products have once the recalculation has run over every document.
  void Recalcular() { ASSERT_TRUE(RecalcularStock()); }

  // Held by pointer so that SetUp decides when the clock is created and TearDown when it goes,
  // rather than the fixture's own lifetime.
  std::unique_ptr<TRelojFijo> reloj;
  TMemTable inventario, movStock, movStockItems;
  int ventas = 0;
};

TEST_F(Inventario, CadaDiferenciaEsUnaLineaQueElRecalculoLlevaAlConteo) {
  // The last move of this point of sale is number 41; another point of sale's higher one does
  // not count.
  for (const auto& [pv, numero] : {std::pair{idPV, 41}, std::pair{idPV + 7, 99}})
    Ejecutar(QStringLiteral("INSERT INTO MovStock (id, idpv, idnumdoc, baplicado, banulado) VALUES (%1, %2, %3, 'F', 'F')")
                 .arg(QuotedStr(CrearGUID()), QString::number(pv), QString::number(numero)));
  // The starting stocks are read from the database and kept, since the demo data decides them;
  // every later expectation is relative to these three values.
  const double s1 = StockEnArchivo("1"), s2 = StockEnArchivo("2"), s3 = StockEnArchivo("3");
  ASSERT_EQ(Columna("1", "Stock").toDouble(), s1);
  // A loaded row begins with its physical stock equal to the recorded one, so a product nobody
  // counts has no difference.
  ASSERT_EQ(Columna("1", "Stock_Fisico").toDouble(), s1);
  Contar("1", s1 - 3);
  Contar("2", s2 + 2);
  Contar("3", s3);
  // Contar left the table on product "3", so RecNo is that product's row. Typing a count does not
  // by itself make a difference; the two figures have to differ.
  EXPECT_TRUE(ConteoDistinto(inventario, inventario.RecNo()) == false);  // "3", counted equal
  // Narrows the table to the rows with a difference: "1" and "2" stay, "3" drops out.
  // GuardarInventario is then called on that reduced table.
  ASSERT_TRUE(GenerarInventario(inventario));
  EXPECT_EQ(inventario.RecordCount(), 2);

  const TResultadoInventario r = GuardarInventario(inventario, &movStock, &movStockItems);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  // The next number is the highest of this point of sale plus one: 41 + 1 = 42. Had the other
  // point of sale's 99 been taken into account, it would be 100.
  EXPECT_EQ(r.NumeroDoc, 42);
  EXPECT_EQ(r.Lineas, 2);
  TMemTable cabecera;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM MovStock WHERE id=" + QuotedStr(r.IdMovStock), cabecera));
  ASSERT_EQ(cabecera.RecordCount(), 1);
  const QString tipo = Valor("SELECT id FROM TiposMovStock WHERE iTipo=3").toString();
  // Expected header fields. An invalid QVariant, as for updatedon, becomes an empty string, so
  // that entry asks for a column left without a value.
  const std::pair<const char*, QVariant> esperados[] = {
      {"idnumdoc", 42},          {"idpv", idPV},         {"stipomovstock", "Inventario"}, {"idtipomovstock", tipo},
      {"baplicado", "T"},        {"banulado", "F"},      {"iddeporigen", idDeposito},    {"iddepdestino", idDeposito},
      {"soperadorcreacion", "admin"}, {"idempresa", idEmpresa}, {"updatedon", QVariant()}};
  for (const auto& [campo, valor] : esperados) {
    SCOPED_TRACE(campo);
    // Both sides are compared as text, so an integer 42 matches whatever numeric type the database
    // column comes back as.
    EXPECT_EQ(cabecera.FieldByName(QLatin1String(campo)).AsVariant().toString(), valor.toString());
  }
  EXPECT_TRUE(cabecera.FieldByName("fmovimiento").AsString().endsWith('Z'));

  TMemTable lineas;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT P.sCodProducto, I.* FROM MovStockItems I JOIN Productos P ON P.id=I.idProducto "
                                 "WHERE idmovstock=" + QuotedStr(r.IdMovStock) + " ORDER BY P.sCodProducto",
                                 lineas));
  ASSERT_EQ(lineas.RecordCount(), 2);
  // The line's quantity is the count minus the stock, while rcantidadorig holds the count itself.
  // With a stock of 10 and a count of 7 they would be -3 and 7.
  const struct {
    const char* codigo;
    double cantidad, original;
  } casos[] = {{"1", -3, s1 - 3}, {"2", 2, s2 + 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    ASSERT_TRUE(lineas.Locate("sCodProducto", QString::fromLatin1(c.codigo)));
    EXPECT_DOUBLE_EQ(lineas.FieldByName("rcantidad").AsFloat(), c.cantidad);
    // The factor is 1 for the shortage as well as for the surplus: the direction is carried by the
    // sign of rcantidad, not by this column.
    EXPECT_EQ(lineas.FieldByName("isumaresta").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(lineas.FieldByName("rcantidadorig").AsFloat(), c.original);
    EXPECT_EQ(lineas.FieldByName("idnumdoc").AsInteger(), 42);
    EXPECT_EQ(lineas.FieldByName("iddeposito").AsInteger(), idDeposito);
  }
  // The frame's tables hold the same rows.
  EXPECT_EQ(movStock.RecordCount(), 1);
  EXPECT_TRUE(movStock.Locate("id", r.IdMovStock));
  EXPECT_EQ(movStockItems.RecordCount(), 2);

  // The products' stock is checked after a full recalculation, which has to reach the counted
  // figure by adding the stored lines: s1 plus -3, s2 plus 2, and s3 with no line at all.
  Recalcular();
  EXPECT_DOUBLE_EQ(StockEnArchivo("1"), s1 - 3);
  EXPECT_DOUBLE_EQ(StockEnArchivo("2"), s2 + 2);
  EXPECT_DOUBLE_EQ(StockEnArchivo("3"), s3);
}

TEST_F(Inventario, SinDiferenciasNoQuedaNadaParaGuardar) {
  // Nothing was counted, so every row still has equal figures. The call reports false and leaves
  // an empty table, which tells the caller there is no move to store.
  EXPECT_FALSE(GenerarInventario(inventario));
  EXPECT_EQ(inventario.RecordCount(), 0);
}

// Sales go on while the count is open: one made before a product is counted is both off the
// shelf and in the documents, one made after it still applies to the counted stock.
TEST_F(Inventario, LasVentasDuranteElConteoCuentanUnaVez) {
  // Taken before any sale. Suppose each stock is 10: "1" sells 2 and is counted at 8, "2" is
  // counted at 10 and then sells 2, and "3" is counted at 11. The final stocks must be 8, 8 and
  // 11.
  const double s1 = StockEnArchivo("1"), s2 = StockEnArchivo("2"), s3 = StockEnArchivo("3");
  Vender("1", 2);
  Contar("1", s1 - 2);  // the shelf after the sale
  // Vender did not touch the product's rStock, yet the row's Stock is now two lower: entering a
  // count brings the row's recorded stock up to date with the documents. With the old figure, the
  // sale would look like a shortage and be subtracted twice.
  EXPECT_DOUBLE_EQ(Columna("1", "Stock").toDouble(), s1 - 2);
  Contar("2", s2);      // counted as it was, then sold
  Vender("2", 2);
  Contar("3", s3 + 1);  // one real difference, so that the move is stored
  ASSERT_TRUE(GenerarInventario(inventario));
  const TResultadoInventario r = GuardarInventario(inventario, &movStock, &movStockItems);
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  EXPECT_EQ(r.Lineas, 1);
  // Neither sold product may have a line. For "2" the recorded stock stays as it was when counted,
  // so the later sale makes no difference here and is left to the recalculation.
  EXPECT_EQ(Filas("MovStockItems WHERE idmovstock=" + QuotedStr(r.IdMovStock) + " AND idproducto IN (" +
                  QuotedStr(Id("1")) + "," + QuotedStr(Id("2")) + ")"),
            0);
  Recalcular();
  EXPECT_DOUBLE_EQ(StockEnArchivo("1"), s1 - 2);
  EXPECT_DOUBLE_EQ(StockEnArchivo("2"), s2 - 2);
  EXPECT_DOUBLE_EQ(StockEnArchivo("3"), s3 + 1);
}

TEST_F(Inventario, LasColumnasDeLaPlanilla) {
  const struct {
    QStringList encabezados;
    // Expected zero-based positions, with -1 for a column that is not found. The headings vary in
    // case, leading asterisk, accent, and space or underscore, and must still match; "Stock" and
    // "Cantidad" do not count as the physical stock.
    int codigo, stock;
  } casos[] = {
      {{"* CODIGO", "Nombre", "stock fisico"}, 0, 2},
      {{"Nombre", "codigo", QString::fromUtf8("Stock_Físico")}, 1, 2},
      {{"*Codigo", "STOCK_FISICO", "Codigo", "Stock Fisico"}, 2, 3},  // the later match wins
      {{"Codigo", "Stock", "Cantidad"}, 0, -1},
      {{"Nombre", "Stock_Fisico"}, -1, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.encabezados.join(',').toStdString());
    const TColumnasInventario r = ColumnasInventario(c.encabezados);
    EXPECT_EQ(r.Codigo, c.codigo);
    EXPECT_EQ(r.StockFisico, c.stock);
    EXPECT_EQ(r.Completas(), c.codigo >= 0 && c.stock >= 0);
  }
  // Only the first 101 columns are looked at.
  QStringList anchos;
  // The 101 blanks take indexes 0 to 100. The code heading replaces the last of them, at 100, and
  // is found; the stock heading is appended at 101 and is not.
  for (int i = 0; i < 101; ++i) anchos << QString();
  anchos[100] = "codigo";
  anchos << "stock fisico";
  EXPECT_EQ(ColumnasInventario(anchos).Codigo, 100);
  EXPECT_EQ(ColumnasInventario(anchos).StockFisico, -1);
  EXPECT_EQ(MensajeColumnasInventario("/tmp/conteo.xlsx"),
            "No se encontro la columna \"Codigo\" y/o \"Stock_Fisico\" en la planilla. /tmp/conteo.xlsx");
}

// The same sheet in the three formats: codes matched ignoring case, a text count read as the
// operator types numbers, the rows after the first empty code left out.
TEST_F(Inventario, LaImportacionLeeLosTresFormatosHastaElPrimerCodigoVacio) {
  // Product "2" sits below the row with the empty code, so its physical stock has to end as it
  // began, not at the sheet's 77.
  const double s2 = StockEnArchivo("2");
  auto texto = [](const QString& t) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Texto;
    c.Texto = t;
    return c;
  };
  auto numero = [](double v) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Numero;
    c.Numero = v;
    return c;
  };
  TPlanilla hoja;
  hoja.Encabezados = {"Nombre", "* CODIGO", "stock fisico"};
  // Row by row: " inv-a " must match INV-A despite the spaces and the case; the numeric cell 1
  // must match the code "1"; the empty code ends the reading; and the last row, although valid, is
  // not reached.
  hoja.Filas = {{texto("a"), texto(" inv-a "), numero(4)},
                {texto("uno"), numero(1), texto(QLocale().toString(12.5))},
                {texto("vacio"), texto(""), numero(9)},
                {texto("dos"), numero(2), numero(77)}};
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  for (const char* extension : {"xls", "xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    // Reloading clears the counts left by the previous format. Otherwise a format that imported
    // nothing could still show 4 and 12.5.
    ASSERT_NO_FATAL_FAILURE(Cargar());
    const QString archivo = carpeta.filePath(QStringLiteral("conteo.") + QLatin1String(extension));
    EscribirPlanilla(hoja, archivo);
    const TPlanilla leida = LeerPlanillaDeArchivo(archivo);
    const TColumnasInventario columnas = ColumnasInventario(leida.Encabezados);
    ASSERT_TRUE(columnas.Completas());
    const QList<TConteoImportado> conteos = ConteosDePlanilla(leida, columnas);
    ASSERT_EQ(conteos.size(), 2);
    // The result is the number of products that received a count, here INV-A and "1".
    EXPECT_EQ(AplicarConteos(inventario, conteos), 2);
    EXPECT_DOUBLE_EQ(Columna("INV-A", "Stock_Fisico").toDouble(), 4);
    EXPECT_DOUBLE_EQ(Columna("1", "Stock_Fisico").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Columna("2", "Stock_Fisico").toDouble(), s2);
  }
}

TEST_F(Inventario, ConSoloActivosLaImportacionNoTocaUnProductoInactivo) {
  TFiltrosInventario f;
  f.SoloActivos = true;
  FiltrarInventario(inventario, f);
  EXPECT_FALSE(inventario.Locate("Codigo", "INV-B"));
  // The import respects the filter in force: INV-B is hidden, so its 5 is skipped and the result
  // is 1, not 2. The check below can still read INV-B because Columna lifts the filter.
  EXPECT_EQ(AplicarConteos(inventario, {{"INV-B", 5}, {"INV-A", 6}}), 1);
  EXPECT_DOUBLE_EQ(Columna("INV-B", "Stock_Fisico").toDouble(), 0);
  EXPECT_DOUBLE_EQ(Columna("INV-A", "Stock_Fisico").toDouble(), 6);
}

TEST_F(Inventario, ElFiltroEnOrden) {
  TFiltrosInventario f;
  // With nothing selected the expression still excludes deleted products, and that condition stays
  // last however many others come before it.
  EXPECT_EQ(FiltroInventario(f), " DeletedOn IS NULL ");
  f.PorFamilia = true;
  f.Familia = "Bebidas";
  f.PorProveedor = true;
  f.Proveedor = "D'Angelo";
  f.SoloDiferencias = true;
  f.SoloActivos = true;
  f.ColumnaBusqueda = "Codigo";
  f.Busqueda = "inv";
  // The exact text is compared, so the order of the conditions matters as well as their content.
  // The apostrophe in D'Angelo is doubled to keep it inside the quoted literal, and the asterisks
  // let the text match anywhere in the column.
  EXPECT_EQ(FiltroInventario(f),
            " Familia LIKE '*Bebidas*' AND Proveedor LIKE '*D''Angelo*' AND Stock <> Stock_Fisico AND Activo = 'T' AND "
            "Codigo IS NOT NULL AND Codigo LIKE '*inv*' AND DeletedOn IS NULL ");
  // The search ignores case and reaches the test's products only.
  TFiltrosInventario b;
  b.ColumnaBusqueda = "Codigo";
  b.Busqueda = "inv-";
  FiltrarInventario(inventario, b);
  EXPECT_EQ(inventario.RecordCount(), 2);
}

TEST_F(Inventario, ElConteoEscritoSeLeeComoNumero) {
  // The text is written with the default locale's decimal separator, so the case holds on a
  // machine that uses a comma and on one that uses a point.
  const QString coma = QLocale().toString(12.5);
  const struct {
    QString texto;
    bool valido;
    double valor;
  } casos[] = {{coma, true, 12.5}, {"7", true, 7}, {"-3", true, -3}, {"abc", false, 0}, {"", false, 0}, {"12x", false, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    // The value is compared for readable texts alone; for the others the test makes no demand on
    // what LeerConteo leaves in v.
    double v = -1;
    EXPECT_EQ(LeerConteo(c.texto, v), c.valido);
    if (c.valido) {
      EXPECT_DOUBLE_EQ(v, c.valor);
    }
  }
  EXPECT_EQ(MensajeConteoInvalido("abc"), QString::fromUtf8("abc NO es un número con un formato correcto."));
}

// Each write fails in turn: the inventory is then absent, with the frame's tables untouched,
// until the run where nothing fails stores it whole.
TEST_F(Inventario, UnaEscrituraFallidaNoDejaMedioInventario) {
  Contar("1", StockEnArchivo("1") + 5);
  Contar("2", StockEnArchivo("2") - 1);
  Contar("3", StockEnArchivo("3") + 0.5);
  ASSERT_TRUE(GenerarInventario(inventario));
  const int cabeceras = Filas("MovStock"), lineas = Filas("MovStockItems");
  TResultadoInventario r;
  // Declared outside the loop because the number of the first successful run is checked
  // afterwards.
  int n = 1;
  // The bound ends the loop if no save ever succeeds; the assertion after it then fails with the
  // last error.
  for (; n < 20; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    // The same count table is passed on each attempt, so a failed save must leave it fit for
    // another try.
    r = GuardarInventario(inventario, &movStock, &movStockItems);
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Hecho) break;
    EXPECT_TRUE(r.Error.contains(PruebasSQL::kFalloEscrituraProvocado)) << r.Error.toStdString();
    EXPECT_EQ(Filas("MovStock"), cabeceras);
    EXPECT_EQ(Filas("MovStockItems"), lineas);
    EXPECT_EQ(movStock.RecordCount(), 0);
    EXPECT_EQ(movStockItems.RecordCount(), 0);
  }
  ASSERT_TRUE(r.Hecho) << r.Error.toStdString();
  // Storing takes at least four writes, one header and three lines. Failures at n = 1 to 4 must
  // each undo everything, so 5 is the earliest n that can succeed; a higher one is accepted if the
  // save writes more.
  EXPECT_GE(n, 5);  // the header and three lines failed in turn
  // One header more than at the start, after several failed attempts, shows that none of them left
  // a row behind.
  EXPECT_EQ(Filas("MovStock"), cabeceras + 1);
  EXPECT_EQ(Filas("MovStockItems WHERE idmovstock=" + QuotedStr(r.IdMovStock)), 3);
  EXPECT_EQ(movStock.RecordCount(), 1);
  EXPECT_EQ(movStockItems.RecordCount(), 3);
}

}  // namespace
