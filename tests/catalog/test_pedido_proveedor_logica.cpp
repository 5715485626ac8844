// The replenishment order's rules without its window, on an encrypted database holding the demo
// account's suppliers, supplier catalogue, products and taxes, with the cloud's stand-in as the
// cloud: the supplier product list, line values and tax rows, the saving checks, the save as one
// batch under a failing write at every position, and the upload of the stored order.
#include "catalog/upedidoxproveedor_logica.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include <gtest/gtest.h>
#include <QTimeZone>
#include <atomic>
#include <memory>

namespace {

// Half past one at night in UTC, so in a zone behind UTC the local date is still the day before:
// at UTC-3 it is 22:30 on 9 March. A date taken from the wrong clock therefore shows up as a
// different day.
const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(1, 30), QTimeZone::utc());

// The tests share three in-memory tables tied together by idPedido: pedidos (header), detalle
// (lines) and impuestosXCompra (one row for each tax in impuestos). A test adds lines to detalle,
// has CalcularImpuestos spread their taxes over the tax rows, and only then builds the header with
// Pedido(), which sums what the two tables hold at that moment.
class PedidoProveedorLogica : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // A fatal assertion inside a helper only leaves that helper. The wrapper also ends SetUp, so
    // the steps below never run on a half-opened database.
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    ASSERT_NO_FATAL_FAILURE(
        DescargarTablas({"Proveedores", "ProductosXProveedor", "Productos", "Impuestos", "Familias"}));
    // The data version is a process-wide value. It is kept here and put back in TearDown so that
    // tests run later do not inherit 35.
    version = VersionParametros;
    VersionParametros = 35;
    // From here on "now" stands still, which lets the tests compare creation stamps for equality
    // and count days exactly.
    reloj = std::make_unique<TRelojFijo>(kAhora.toLocalTime());
    ASSERT_TRUE(CargarQueryDesdeFS(ConsultaImpuestosPedido(), impuestos));
    ASSERT_NO_THROW(PrepararTablaPedidos(pedidos));
    ASSERT_NO_THROW(PrepararTablaDetalle(detalle));
    ASSERT_NO_THROW(PrepararTablaImpuestos(impuestosXCompra));
    idPedido = CrearGUID();
    // Comes last because it needs the rates loaded, the target table prepared and the order id
    // already made.
    CargarImpuestos(impuestos, impuestosXCompra, idPedido, VersionParametros);
  }
  void TearDown() override {
    // A test that ends between arming and disarming would otherwise leave a write failure waiting
    // for whatever writes next.
    PruebasSQL::DesarmarFalloEscritura();
    reloj.reset();
    VersionParametros = version;
    EntornoNube::TearDown();
  }
  // Ids are looked up by the exact business name, so the tests depend on the demo data's names and
  // not on its keys.
  QString IdProveedor(const QString& RazonSocial) {
    return ObtenerValorQueryDesdeFS("SELECT id FROM Proveedores WHERE sRazonSocial=" + QuotedStr(RazonSocial)).toString();
  }
  // The supplier's product list as the window loads it.
  QStringList Lista(const TFiltrosProductosProveedor& F, TMemTable& Destino) {
    // The same table is filled several times in one test, so the previous result is closed first.
    // The check below is an EXPECT because gtest's fatal assertions cannot be used in a function
    // that returns a value.
    Destino.Close();
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaProductosProveedor(F), Destino));
    QStringList r;
    // Rows are gathered in cursor order as "name|code", so comparing the result with a list checks
    // the sorting too. The cursor ends past the last row; a caller that wants a field must locate
    // a row again.
    for (Destino.First(); !Destino.Eof(); Destino.Next())
      r << Destino.FieldByName("sNombreProducto").AsString() + "|" + Destino.FieldByName("sCodProducto").AsString();
    return r;
  }
  // A product-list row with a final price and rates.
  void Producto(TMemTable& T, double Costo, QVariant Iva, double Dgr, double Interno) {
    // Dropping the old definitions lets one test rebuild the same table with other rates. The VAT
    // rate comes in as a QVariant, unlike the other figures, so that a null rate can be stored.
    T.Close();
    T.ClearFieldDefs();
    T.AddFieldDef("id", TTipoCampo::Texto, 36);
    T.AddFieldDef("sCodProducto", TTipoCampo::Texto, 50);
    T.AddFieldDef("sNombreSimple", TTipoCampo::Texto, 100);
    for (const char* c : {"rCostoU", "rPorcIVA", "rPorcDGR", "rValorImpInterno"}) T.AddFieldDef(c, TTipoCampo::Flotante);
    T.CreateTable();
    T.Open();
    T.Append();
    T.FieldByName("id").SetValue("pxp-1");
    T.FieldByName("sCodProducto").SetValue("779");
    T.FieldByName("sNombreSimple").SetValue("YERBA");
    T.FieldByName("rCostoU").SetValue(Costo);
    T.FieldByName("rPorcIVA").SetValue(Iva);
    T.FieldByName("rPorcDGR").SetValue(Dgr);
    T.FieldByName("rValorImpInterno").SetValue(Interno);
    T.Post();
  }
  // Moves the cursor of impuestosXCompra to the row it reads. A missing tax name is recorded as a
  // failure, but the reading goes on, so the number returned then means nothing.
  double Monto(const QString& Impuesto) {
    EXPECT_TRUE(impuestosXCompra.Locate("__sImpuesto", Impuesto)) << Impuesto.toStdString();
    return impuestosXCompra.FieldByName("rMonto").AsFloat();
  }
  // Counts in the database, not in the in-memory tables, so it tells what a save really left
  // behind.
  int Contar(const QString& Tabla, const QString& Columna, const QString& Id) {
    return int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM " + Tabla + " WHERE " + Columna + "=" + QuotedStr(Id))
                   .toLongLong());
  }
  // Reads idPedido at the moment of the call, so a test that wants another order changes the id
  // first. The totals are summed from the tax rows as they stand; nothing is recalculated here,
  // hence CalcularImpuestos has to run before.
  TPedidoAGuardar Pedido(const QString& Proveedor) {
    const TTotalesCompra t = CalcularTotales(detalle, impuestosXCompra);
    return {idPedido, Proveedor, t.Neto, t.Descuentos, t.Impuestos, t.Total};
  }

  // Held by pointer so that the clock can be set after the demo database is open and released
  // before the base class tears down.
  std::unique_ptr<TRelojFijo> reloj;
  int version = 0;
  QString idPedido;
  // impuestos is the source of the rates and also gives the expected number of stored tax rows;
  // the other three are what GuardarPedidoProveedor receives.
  TMemTable impuestos, pedidos, detalle, impuestosXCompra;
};

// With no suppliers the company's own status decides alone. Once there are suppliers, both sides
// must be registered, and the supplier's condition is compared letter for letter: the same words
// in capitals give false.
TEST_F(PedidoProveedorLogica, ImpuestosDiscriminadosSoloEntreInscriptos) {
  struct Caso {
    bool empresaRI, hayProveedores;
    const char* condicion;
    bool discrimina;
  } casos[] = {{true, false, "", true},
               {false, false, "", false},
               {true, true, "Responsable Inscripto", true},
               {true, true, "Monotributista", false},
               {true, true, "RESPONSABLE INSCRIPTO", false},
               {false, true, "Responsable Inscripto", false}};
  for (const Caso& c : casos)
    EXPECT_EQ(ImpuestosDiscriminados(c.empresaRI, c.hayProveedores, c.condicion), c.discrimina)
        << c.empresaRI << c.hayProveedores << c.condicion;
}

// Two units at net 100, VAT 21 and DGR 3: with taxes apart the VAT and DGR rows get their part;
// without (a "Monotributista" supplier) the unit price is the net one and no tax row gets an amount.
TEST_F(PedidoProveedorLogica, LineaYFilasDeImpuestos) {
  TMemTable producto;
  // A final price of 124 holds 21 % and 3 % over a net 100: 124 / 1.24 = 100. With taxes apart the
  // cost is that net price, otherwise the final price is left as it is.
  Producto(producto, 124, 21.0, 3, 0);
  EXPECT_DOUBLE_EQ(PrecioDeCosto(producto, true), 100);
  EXPECT_DOUBLE_EQ(PrecioDeCosto(producto, false), 124);

  AgregarLineaPedido(detalle, idPedido, "prov", 2, 100, &producto, true);
  detalle.First();
  // The caller passes the net price and the line stores the taxed one: 100 x 1.24 = 124. Net is 2
  // x 100 = 200, taxes are 24 % of it, 48, and the total is 248.
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rPrecioU").AsFloat(), 124);
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rNeto").AsFloat(), 200);
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rImpuestos").AsFloat(), 48);
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rTotal").AsFloat(), 248);
  EXPECT_EQ(detalle.FieldByName("idNumLinea").AsInteger(), 1);
  EXPECT_EQ(detalle.FieldByName("idProducto").AsString(), "pxp-1");
  EXPECT_EQ(detalle.FieldByName("__sNombre").AsString(), "YERBA");
  TTotalesCompra t = CalcularImpuestos(detalle, impuestosXCompra, true, VersionParametros);
  // 21 % of 200 is 42 and 3 % is 6, which add up to the line's 48. The 10.5 % row exists as well
  // but stays at 0, since no line carries that rate.
  EXPECT_DOUBLE_EQ(Monto("IVA 21%"), 42);
  EXPECT_DOUBLE_EQ(Monto("DGR 3%"), 6);
  EXPECT_DOUBLE_EQ(Monto("IVA 10.5%"), 0);
  EXPECT_DOUBLE_EQ(t.Neto, 200);
  EXPECT_DOUBLE_EQ(t.Impuestos, 48);
  EXPECT_DOUBLE_EQ(t.Total, 248);

  // A hand-typed amount stays in the totals until the lines change again.
  ASSERT_TRUE(impuestosXCompra.Locate("__sImpuesto", "IVA 21%"));
  impuestosXCompra.Edit();
  impuestosXCompra.FieldByName("rMonto").SetAsFloat(50);
  impuestosXCompra.Post();
  // CalcularTotales only adds up the rows: 200 + 50 + 6 = 256. CalcularImpuestos rewrites their
  // amounts from the lines, so the typed 50 goes back to 42 and the total to 248.
  EXPECT_DOUBLE_EQ(CalcularTotales(detalle, impuestosXCompra).Total, 256);
  EXPECT_DOUBLE_EQ(CalcularImpuestos(detalle, impuestosXCompra, true, VersionParametros).Total, 248);

  // Starts over with a single line; the line from the first half would otherwise be added to the
  // totals.
  detalle.EmptyTable();
  AgregarLineaPedido(detalle, idPedido, "prov", 2, 100, &producto, false);
  detalle.First();
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rPrecioU").AsFloat(), 100);
  // The line still notes 21 % of 200 as its taxes, without the 3 % of DGR, yet its total stays at
  // the net 200. The two fields do not add up in this mode.
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rImpuestos").AsFloat(), 42);
  EXPECT_DOUBLE_EQ(detalle.FieldByName("rTotal").AsFloat(), 200);
  CargarImpuestos(impuestos, impuestosXCompra, idPedido, VersionParametros);
  t = CalcularImpuestos(detalle, impuestosXCompra, false, VersionParametros);
  EXPECT_DOUBLE_EQ(SumarImpuestos(impuestosXCompra), 0);
  EXPECT_DOUBLE_EQ(t.Total, 200);

  // A quantity of 0 adds nothing.
  try {
    // The refusal comes as an exception. Reaching the next line means it was not thrown, which has
    // to count as a failure by itself.
    AgregarLineaPedido(detalle, idPedido, "prov", 0, 100, &producto, true);
    ADD_FAILURE() << "sin excepción";
  } catch (const std::exception& e) {
    EXPECT_EQ(MensajeDe(e), "La cantidad no puede ser 0.");
  }
  // Still only the line added before, so the refused call left no half-filled row behind.
  EXPECT_EQ(detalle.RecordCount(), 1);
}

// A null VAT rate prices the line at 21 % but stores no rate; an internal tax is in the price and
// the line's taxes; the internal-tax row is the one whose percentage is the line's VAT rate.
TEST_F(PedidoProveedorLogica, TasaNulaEImpuestoInterno) {
  TMemTable producto;
  Producto(producto, 0, QVariant(), 0, 5);
  const TValoresLineaPedido v = ValoresLinea(3, 100, &producto, true);
  // 100 + 21 + 5 = 126 a unit. The taxes of the three units hold just the internal part, 3 x 5 =
  // 15, because the assumed 21 % is not stored as a rate.
  EXPECT_DOUBLE_EQ(v.PrecioU, 126);
  EXPECT_DOUBLE_EQ(v.PorcIVA, 0);
  EXPECT_DOUBLE_EQ(v.Impuestos, 15);
  // With no product at all the price is also built at 21 %: 100 x 1.21 = 121.
  EXPECT_DOUBLE_EQ(ValoresLinea(3, 100, nullptr, true).PrecioU, 121);

  Producto(producto, 0, 8.0, 0, 5);
  AgregarLineaPedido(detalle, idPedido, "prov", 3, 100, &producto, true);
  // The last argument is the data version, passed here in place of the fixture's 35 to test the
  // limit: from 21 the row receives 3 x 5 = 15, at 20 it does not. The second call also shows that
  // the 15 left by the first one is cleared.
  CalcularImpuestos(detalle, impuestosXCompra, true, 21);
  EXPECT_DOUBLE_EQ(Monto("IMPUESTOS INTERNOS"), 15);
  CalcularImpuestos(detalle, impuestosXCompra, true, 20);
  EXPECT_DOUBLE_EQ(Monto("IMPUESTOS INTERNOS"), 0);
}

TEST_F(PedidoProveedorLogica, PrecioDesdeElSubtotal) {
  // 100 / 4 = 25. The functions return text, so it is parsed with -1 as the fallback; text that is
  // not a number cannot pass for a right answer.
  EXPECT_DOUBLE_EQ(TextoAFloatDef(PrecioDesdeSubtotal(4, 100), -1), 25);
  // The two zeros differ: quantity 0 gives "0" instead of a division by zero, while subtotal 0
  // gives an empty text.
  EXPECT_EQ(PrecioDesdeSubtotal(0, 100), "0");
  EXPECT_EQ(PrecioDesdeSubtotal(4, 0), "");
  EXPECT_DOUBLE_EQ(TextoAFloatDef(SubtotalDeLinea(3, 12.5), -1), 37.5);
  // Net minus discounts plus taxes: 200 - 10.5 + 48 = 237.5. The amounts go in as formatted text,
  // so this also covers reading back what FormatearImporte writes.
  EXPECT_DOUBLE_EQ(CalcularTotal(FormatearImporte(200), FormatearImporte(10.5), FormatearImporte(48)), 237.5);
}

TEST_F(PedidoProveedorLogica, DatosCompletos) {
  // An empty text means that the order can be saved. Otherwise there is one line for each missing
  // item, each ending in a line break, with the supplier first.
  EXPECT_EQ(DatosCompletos(true, 1), "");
  EXPECT_EQ(DatosCompletos(true, 0), "- Al menos una linea de compra\r\n");
  EXPECT_EQ(DatosCompletos(false, 0), "- Proveedor\r\n- Al menos una linea de compra\r\n");
  EXPECT_EQ(TextoDatosIncompletos(DatosCompletos(true, 0)),
            "Verifique los datos ingresados\r\n- Al menos una linea de compra\r\n");
}

// "30-7": the name contains it, the code is it, or the CUIT begins with it.
TEST_F(PedidoProveedorLogica, FiltroDeProveedores) {
  TMemTable p;
  for (const char* c : {"sRazonSocial", "sCodProveedor", "sCUIT"}) p.AddFieldDef(c, TTipoCampo::Texto, 100);
  p.CreateTable();
  p.Open();
  // The first three rows each match through a different column. "Tercero" enters by its CUIT,
  // since its code 30-70 is not equal to 30-7. The last two hold the text in the middle of the
  // code or the CUIT, which is not enough.
  const char* filas[][3] = {{"Casa 30-70", "9", "20-1"},       {"Otro", "30-7", "20-2"},
                            {"Tercero", "30-70", "30-71234567-8"}, {"Cuarto", "130-7", "20-30-7"},
                            {"quinto", "x", "x30-7"}};
  for (const auto& f : filas) p.AgregarFila({f[0], f[1], f[2]});
  // The case rule belongs to the table, not to the filter text; without it "CASA" further down
  // would not find "Casa 30-70".
  p.SetFilterCaseInsensitive(true);
  p.SetFilter(FiltroProveedores("30-7"));
  p.SetFiltered(true);
  QStringList r;
  for (p.First(); !p.Eof(); p.Next()) r << p.FieldByName("sRazonSocial").AsString();
  EXPECT_EQ(r, QStringList({"Casa 30-70", "Otro", "Tercero"}));
  EXPECT_EQ(FiltroProveedores(""), "");
  p.SetFilter(FiltroProveedores("CASA"));
  EXPECT_EQ(p.RecordCount(), 1);
}

// The list of all the supplier's products, of only ours (a shared barcode in any of the four
// pairs, an empty one never), only the active ones, and the new ones of the last seven days.
TEST_F(PedidoProveedorLogica, ListaDeProductosDelProveedor) {
  const QString prov = IdProveedor("DISTRIBUIDORA DEL SUR S.A.");
  ASSERT_FALSE(prov.isEmpty());
  const QString ean1 = ObtenerValorQueryDesdeFS("SELECT sEAN FROM Productos WHERE sCodProducto='1'").toString();
  const QString nombre1 = ObtenerValorQueryDesdeFS("SELECT sNombre FROM Productos WHERE sCodProducto='1'").toString();
  const QString nombre2 = ObtenerValorQueryDesdeFS("SELECT sNombre FROM Productos WHERE sCodProducto='2'").toString();
  // The comparisons below rest on this barcode, and an empty one never links a supplier's product
  // to ours, so the test cannot go on without it.
  ASSERT_FALSE(ean1.isEmpty());
  // Stamps a product as added so many days before the fixed now, in UTC with the literal T and Z,
  // the form the "new product" rule is tested against.
  auto insertado = [&](const char* codigo, int dias) {
    Ejecutar("UPDATE ProductosXProveedor SET InsertedOn=" +
             QuotedStr(kAhora.addDays(-dias).toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")) +
             " WHERE sCodProveedor=" + QuotedStr(codigo));
  };
  // All three start well outside the seven days, so no name carries the new-product mark until the
  // test dates one of them later.
  insertado("DS-100", 30);
  insertado("DS-200", 30);
  insertado("DS-300", 30);

  TFiltrosProductosProveedor f;
  // One filter object is carried through the whole test, so each step works with the settings left
  // by the one before.
  f.IdProveedor = prov;
  f.Ahora = Ahora();
  TMemTable lista;
  EXPECT_EQ(Lista(f, lista), QStringList({"AZUCAR 1 KG|7790000000017", "GALLETITAS SURTIDAS 400 G|7790000000024",
                                          "YERBA MATE 1 KG X 10|" + ean1}));
  ASSERT_TRUE(lista.Locate("sCodProveedor", "DS-100"));
  EXPECT_DOUBLE_EQ(lista.FieldByName("rCostoU").AsFloat(), lista.FieldByName("rPrecioFinal").AsFloat());

  // Now the name and the code come from our own products instead of the supplier's, and the
  // supplier's product without a match among ours drops out.
  f.SoloMisProductos = true;
  EXPECT_EQ(Lista(f, lista), QStringList({nombre2 + "|2", nombre1 + "|1"}));

  // Six days is new, eight is not (the clock's now against the UTC stamp).
  insertado("DS-100", 6);
  insertado("DS-200", 8);
  EXPECT_EQ(Lista(f, lista), QStringList({nombre2 + "|2", nombre1 + " - PRODUCTO NUEVO|1"}));

  f.SoloMisProductos = false;
  Ejecutar("UPDATE ProductosXProveedor SET bActivo='F' WHERE sCodProveedor='DS-300'");
  f.SoloActivos = true;
  const QStringList activos = Lista(f, lista);
  // Fatal on purpose: the next check reads the second element, which a shorter list would not
  // have.
  ASSERT_EQ(activos.size(), 2) << activos.join(",").toStdString();
  EXPECT_EQ(activos[1], "YERBA MATE 1 KG X 10 - PRODUCTO NUEVO|" + ean1);

  // The search box: every word in the name, or a code or barcode as typed.
  lista.SetFilterCaseInsensitive(true);
  // Two active products are left. "yerba kg" needs both words in one name but not side by side,
  // and "yerba azucar" fails because no name has both. "779" begins the barcodes yet finds
  // nothing: codes must match whole.
  for (const auto& [texto, filas] : std::vector<std::pair<QString, int>>{
           {"yerba kg", 1}, {"kg", 2}, {"yerba azucar", 0}, {"7790000000017", 1}, {ean1, 1}, {"779", 0}}) {
    lista.SetFilter(FiltroProductosProveedor(texto));
    lista.SetFiltered(true);
    EXPECT_EQ(lista.RecordCount(), filas) << texto.toStdString();
  }
  EXPECT_EQ(FiltroProductosProveedor("  "), "");
  // Lista() collects rows by walking the cursor, and a filter left on could hide some of them from
  // the counts below.
  lista.SetFiltered(false);

  // The family narrows our products only.
  f.SoloActivos = false;
  // An unknown family leaves the supplier's full list at three rows, the inactive one included
  // again, but empties the list limited to our products.
  f.IdFamilia = "no-existe";
  EXPECT_EQ(Lista(f, lista).size(), 3);
  f.SoloMisProductos = true;
  EXPECT_TRUE(Lista(f, lista).isEmpty());
}

TEST_F(PedidoProveedorLogica, DefinicionesDeLosDialogos) {
  const QStringList prov = DefinicionNuevoProveedorPedido({"g-1", "e-1", "13", "Rosario|La Plata", false});
  // The definition is a list read by position here, so adding or moving a field shifts the indexes
  // checked below.
  EXPECT_EQ(prov.size(), 20);
  EXPECT_EQ(prov[6], "FormDef;1;1;L;dbedit;&Codigo;sCodProveedor{{13}}");
  EXPECT_EQ(prov[9], "FormDef;1;1;L;dbeditbox;&Localidad;sLocalidad;;{{Rosario|La Plata}}");
  EXPECT_EQ(prov[13],
            "FormDef;1;1;L;dbcombobox;&Condicion de IVA;sCondicionIVA{{Monotributista}};;"
            "{{Responsable Inscripto|Monotributista|Eventual|}};CondicionIVA");
  // The last flag changes what item 15 asks for: with true it is the document number.
  EXPECT_EQ(DefinicionNuevoProveedorPedido({"g-1", "e-1", "1", "", true})[15], "FormDef;1;1;L;dbedit;&Documento:;sDocumento");

  TDatosNuevoProducto d{"g-2", "e-1", "", 35, "SELECT * FROM Familias order by sFamilia", "21|10.5", 3,
                        "Responsable Inscripto"};
  QStringList prod = DefinicionNuevoProductoPedido(d);
  EXPECT_TRUE(prod.contains("FormDef;1;1;L;dbedit;&Codigo;sCodProducto{{}};REQUIRED"));
  EXPECT_TRUE(prod.contains(
      "FormDef;1;1;L;dblookupcombobox;&Familia;idFamilia;;{{SELECT * FROM Familias order by sFamilia|id|sFamilia}};REQUIRED"));
  // The number of price lists, 3 here, decides how many price fields are offered, so there is a
  // third and no fourth.
  EXPECT_TRUE(prod.contains("FormDef;1;1;L;DBCalcEdit;&Precio 3;rPrecioU3{{0}};;"));
  EXPECT_FALSE(prod.contains("FormDef;1;1;L;DBCalcEdit;&Precio 4;rPrecioU4{{0}};;"));
  EXPECT_TRUE(prod.contains("FormDef;1;1;L;dbcombobox;&Condicion de IVA;rPorcIVA;;{{21|10.5}}"));
  EXPECT_EQ(prod.last(), "FormDef;1;1;L;Favorito;&Favorito;bFavorito{{F}}");
  // Two independent changes: a company that is not registered loses the VAT field, and the old
  // data version stores the family's name picked from a plain list instead of its id looked up by
  // a query. Familias therefore holds names here and a SELECT above.
  d.CondicionIVAEmpresa = "Responsable Monotributo";
  d.VersionDatos = 1;
  d.Familias = "ALMACEN|BEBIDAS";
  prod = DefinicionNuevoProductoPedido(d);
  EXPECT_FALSE(prod.filter("Condicion de IVA").size());
  EXPECT_TRUE(prod.contains("FormDef;1;1;L;dbcombobox;&Familia;sFamilia;;{{ALMACEN|BEBIDAS}};REQUIRED"));

  // The next codes as the database casts them.
  TMemTable t;
  t.AddFieldDef("sCodProveedor", TTipoCampo::Texto, 20);
  t.CreateTable();
  t.Open();
  // With no codes yet nothing is proposed, not even a "1".
  EXPECT_EQ(SiguienteCodigoEntero(t, "sCodProveedor"), "");
  for (const char* c : {"7", "12", "A3"}) t.AgregarFila({c});
  // Codes compare as numbers: 12 is above 7, though as text it would sort before it. "A3" does not
  // get in the way, and the next one is 13.
  EXPECT_EQ(SiguienteCodigoEntero(t, "sCodProveedor"), "13");
}

// Header, lines and the tax rows in one go; with no tax amount no tax row is stored.
TEST_F(PedidoProveedorLogica, GuardaElPedidoEntero) {
  const QString prov = IdProveedor("DISTRIBUIDORA DEL SUR S.A.");
  TMemTable producto;
  Producto(producto, 124, 21.0, 3, 0);
  AgregarLineaPedido(detalle, idPedido, prov, 2, 100, &producto, true);
  AgregarLineaPedido(detalle, idPedido, prov, 1, 50, &producto, true);
  CalcularImpuestos(detalle, impuestosXCompra, true, VersionParametros);
  QString error;
  ASSERT_TRUE(GuardarPedidoProveedor(pedidos, detalle, impuestosXCompra, Pedido(prov), error)) << error.toStdString();

  TMemTable guardado;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM PedidosXProveedor WHERE id=" + QuotedStr(idPedido), guardado));
  ASSERT_EQ(guardado.RecordCount(), 1);
  EXPECT_EQ(guardado.FieldByName("sEstado").AsString(), "Pendiente");
  EXPECT_EQ(guardado.FieldByName("sCondPago").AsString(), "EFE");
  EXPECT_EQ(guardado.FieldByName("sCondVenta").AsString(), "CDO");
  EXPECT_EQ(guardado.FieldByName("bAnulado").AsString(), "F");
  EXPECT_EQ(guardado.FieldByName("idProveedor").AsString(), prov);
  // No delivery date is given for the order, and it is stored as null, not as an empty text or as
  // today.
  EXPECT_TRUE(guardado.FieldByName("fEntrega").IsNull());
  EXPECT_EQ(guardado.FieldByName("fCreacion").AsString(), FechaAISOUTC(AhoraFH()));
  // Two lines, 2 x 100 and 1 x 50, make 250. Taxes are 21 % (52.5) plus 3 % (7.5), 60 in all, and
  // the gross is 310.
  EXPECT_DOUBLE_EQ(guardado.FieldByName("rTotNeto").AsFloat(), 250);
  EXPECT_DOUBLE_EQ(guardado.FieldByName("rTotImpuestos").AsFloat(), 60);
  EXPECT_DOUBLE_EQ(guardado.FieldByName("rTotBruto").AsFloat(), 310);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT group_concat(idNumLinea) FROM (SELECT idNumLinea FROM "
                                     "DetallePedidosXProveedor WHERE idPedido=" + QuotedStr(idPedido) +
                                     " ORDER BY idNumLinea)")
                .toString(),
            "1,2");
  // Once any tax has an amount, the rows at 0 are stored too, so the count equals the number of
  // taxes and not just the two in use.
  EXPECT_EQ(Contar("ImpuestosXCompra", "idCompra", idPedido), impuestos.RecordCount());
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT SUM(rMonto) FROM ImpuestosXCompra WHERE idCompra=" + QuotedStr(idPedido))
                .toDouble(),
            60);

  // Taxes not apart: no tax row.
  idPedido = CrearGUID();
  detalle.EmptyTable();
  CargarImpuestos(impuestos, impuestosXCompra, idPedido, VersionParametros);
  AgregarLineaPedido(detalle, idPedido, prov, 2, 100, &producto, false);
  CalcularImpuestos(detalle, impuestosXCompra, false, VersionParametros);
  ASSERT_TRUE(GuardarPedidoProveedor(pedidos, detalle, impuestosXCompra, Pedido(prov), error)) << error.toStdString();
  EXPECT_EQ(Contar("PedidosXProveedor", "id", idPedido), 1);
  EXPECT_EQ(Contar("ImpuestosXCompra", "idCompra", idPedido), 0);
}

// A write failing at each position of the save leaves no row of the order; the text names the
// row that failed; the next position past the last write stores it whole.
TEST_F(PedidoProveedorLogica, UnaEscrituraFallidaNoDejaNadaDelPedido) {
  const QString prov = IdProveedor("DISTRIBUIDORA DEL SUR S.A.");
  TMemTable producto;
  Producto(producto, 124, 21.0, 3, 0);
  AgregarLineaPedido(detalle, idPedido, prov, 2, 100, &producto, true);
  AgregarLineaPedido(detalle, idPedido, prov, 3, 10, &producto, true);
  CalcularImpuestos(detalle, impuestosXCompra, true, VersionParametros);
  // The writes expected in one save: the header, the two lines and one for each tax row.
  const int filas = 1 + 2 + impuestos.RecordCount();
  bool guardado = false;
  // One turn more than there are writes. On that last turn the armed failure lies beyond the final
  // write, so the save has to succeed.
  for (int n = 1; n <= filas + 1 && !guardado; ++n) {
    SCOPED_TRACE(n);
    // A fresh id makes the counts below speak of this attempt alone. The lines and tax rows were
    // built under the first id, yet the final counts find them under the new one, so the save
    // itself sets the order id.
    idPedido = CrearGUID();
    PruebasSQL::ArmarFalloEscritura(n);
    QString error;
    guardado = GuardarPedidoProveedor(pedidos, detalle, impuestosXCompra, Pedido(prov), error);
    PruebasSQL::DesarmarFalloEscritura();
    if (guardado) {
      // Success at an earlier position would mean that a failed write went unnoticed.
      EXPECT_GT(n, filas);
      break;
    }
    EXPECT_TRUE(error.startsWith("Error guardando Pedido: \r\n")) << error.toStdString();
    // The position tells the row: 1 is the header, 2 and 3 are the lines, and from 4 on come the
    // tax rows.
    const char* esperado = n == 1   ? "Error guardando Pedido por Proveedor: "
                           : n <= 3 ? "Error guardando Detalle del Pedido por Proveedor: "
                                    : "Error guardando el detalle de impuestos de la Compra: ";
    EXPECT_TRUE(error.mid(QStringLiteral("Error guardando Pedido: \r\n").size()).startsWith(esperado))
        << error.toStdString();
    EXPECT_EQ(Contar("PedidosXProveedor", "id", idPedido), 0);
    EXPECT_EQ(Contar("DetallePedidosXProveedor", "idPedido", idPedido), 0);
    EXPECT_EQ(Contar("ImpuestosXCompra", "idCompra", idPedido), 0);
    EXPECT_EQ(pedidos.RecordCount(), 0);  // the header appended for the save is gone again
    // The lines stay in memory after a failure, which is what lets the next turn save the same
    // order again.
    EXPECT_EQ(detalle.RecordCount(), 2);
  }
  ASSERT_TRUE(guardado);
  EXPECT_EQ(Contar("PedidosXProveedor", "id", idPedido), 1);
  EXPECT_EQ(Contar("DetallePedidosXProveedor", "idPedido", idPedido), 2);
  EXPECT_EQ(Contar("ImpuestosXCompra", "idCompra", idPedido), impuestos.RecordCount());
}

// The order waits for upload; a synchronisation run sends header, lines and tax rows.
TEST_F(PedidoProveedorLogica, LaSincronizacionSubeElPedidoEntero) {
  const QString prov = IdProveedor("DISTRIBUIDORA DEL SUR S.A.");
  TMemTable producto;
  Producto(producto, 124, 21.0, 3, 0);
  AgregarLineaPedido(detalle, idPedido, prov, 2, 100, &producto, true);
  CalcularImpuestos(detalle, impuestosXCompra, true, VersionParametros);
  QString error;
  ASSERT_TRUE(GuardarPedidoProveedor(pedidos, detalle, impuestosXCompra, Pedido(prov), error)) << error.toStdString();
  const QString idLinea =
      ObtenerValorQueryDesdeFS("SELECT id FROM DetallePedidosXProveedor WHERE idPedido=" + QuotedStr(idPedido)).toString();

  std::atomic<int> progreso{0};
  EXPECT_TRUE(Sincronizacion(progreso, nullptr));
  auto enNube = [](const QString& Tabla, const QString& Columna) {
    QString datos;
    ObtenerDatosDesdeApi(NombreRecursoApi(Tabla), datos);
    TJsonDocumento doc;
    QStringList r;
    if (!JsonParsear(datos.toUtf8(), doc) || !doc.IsArray()) return r;
    for (const auto& f : doc.GetArray()) r << JsonTexto(f, Columna);
    return r;
  };
  EXPECT_TRUE(enNube("PedidosXProveedor", "id").contains(idPedido));
  EXPECT_TRUE(enNube("DetallePedidosXProveedor", "id").contains(idLinea));
  // The column is asked for in lower case here, unlike idCompra in the local table. Counting the
  // order's id in it gives its number of uploaded tax rows.
  EXPECT_EQ(enNube("ImpuestosXCompra", "idcompra").count(idPedido), impuestos.RecordCount());
  // Uploading must not duplicate or remove the local row; it only leaves it with an UpdatedOn that
  // is no longer null.
  EXPECT_EQ(Contar("PedidosXProveedor", "id", idPedido), 1);
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM PedidosXProveedor WHERE id=" + QuotedStr(idPedido)).isNull());
}

}  // namespace
