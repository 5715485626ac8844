// The purchase window's rules without its window or a database: the kinds each pair of VAT
// conditions offers, the search prefixes, a line's values, the tax rows and totals over small
// in-memory tables, the header fields and the validation.
#include "catalog/unuevacompra_logica.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {

// The kind is recognised by its exact text, accents and letter case included, so these constants
// have to match the texts in the logic unit letter for letter. fromUtf8 is used for the ones that
// carry an accent.
const QString FA = "Factura de Compra A", FB = "Factura de Compra B", FC = "Factura de Compra C";
const QString NA = QString::fromUtf8("Nota de Crédito Compra A"), NB = QString::fromUtf8("Nota de Crédito Compra B"),
              NC = QString::fromUtf8("Nota de Crédito Compra C");
const QString PDC = "Presupuesto de Compra", PSC = QString::fromUtf8("Nota de Crédito Presupuesto de Compra"),
              RMC = "Remito de Compra";

// Small working tables with only the columns the computations read.
void Items(TMemTable& t) {
  // The fields have to be declared before CreateTable. A column that AgregarLineaCompra starts to
  // fill, or the computations start to read, needs to be added here too.
  for (const char* c : {"rCantidad", "rNeto", "rDescuentos", "rTotal", "rPorcIVA", "rPorcDGR", "rValorImpInterno",
                        "rPrecioNeto", "rPrecioU", "rImpuestos"})
    t.AddFieldDef(c, TTipoCampo::Flotante);
  for (const char* c :
       {"id", "idCompra", "idEmpresa", "idProducto", "__sCodProducto", "__sNombre", "sConcepto", "sOperadorCreacion"})
    t.AddFieldDef(c, TTipoCampo::Texto, 250);
  t.AddFieldDef("idNumLinea", TTipoCampo::Entero);
  t.AddFieldDef("idDeposito", TTipoCampo::Entero);
  t.CreateTable();
  t.Open();
}
// Builds the empty table of a purchase's tax rows. CargarImpuestos later fills it with one row per
// tax, and the tests find a row by the name in __sImpuesto.
void Impuestos(TMemTable& t) {
  for (const char* c : {"id", "idEmpresa", "idCompra", "idImpuesto", "__sImpuesto"})
    t.AddFieldDef(c, TTipoCampo::Texto, 250);
  t.AddFieldDef("rMonto", TTipoCampo::Flotante);
  t.AddFieldDef("__rPorc", TTipoCampo::Flotante);
  t.AddFieldDef("__idTipoImpuesto", TTipoCampo::Entero);
  t.CreateTable();
  t.Open();
}
// The demo's active taxes, in the window's order (type, then name).
void ImpuestosDemo(TMemTable& tx) {
  // A temporary list standing for the Impuestos table. It may go out of scope at the end because
  // CargarImpuestos leaves its rows in tx, where the tests read them.
  TMemTable imp;
  imp.AddFieldDef("id", TTipoCampo::Texto, 40);
  imp.AddFieldDef("sImpuesto", TTipoCampo::Texto, 40);
  imp.AddFieldDef("rPorc", TTipoCampo::Flotante);
  imp.AddFieldDef("idTipoImpuesto", TTipoCampo::Entero);
  imp.CreateTable();
  imp.Open();
  const struct {
    const char* n;
    double p;
    int t;
  } filas[] = {{"IMPUESTOS INTERNOS", 8, 1}, {"EXENTO", 0, 2},   {"IVA 10.5%", 10.5, 2},
               {"IVA 21%", 21, 2},           {"IVA 27%", 27, 2}, {"DGR 3%", 3, 3}};
  // The values follow the order of the AddFieldDef calls above: id, name, rate and type. The name
  // doubles as the id.
  for (const auto& f : filas) imp.AgregarFila({QString(f.n), QString(f.n), f.p, f.t});
  Impuestos(tx);
  CargarImpuestos(imp, tx, "compra-1", VersionParametros);
}
// Moves the cursor of tx. An unknown name gives -1 and not 0, so a missing row cannot pass for a
// tax with no amount.
double Monto(TMemTable& tx, const char* Nombre) {
  return tx.Locate("__sImpuesto", QString(Nombre)) ? tx.FieldByName("rMonto").AsFloat() : -1;
}
// Cost and rates go in as text so that a test can give a blank rate or a cost that is not a
// number. Without Bulto the product has no pack size.
TProductoCompra Producto(const char* Costo, const char* Iva, const char* Dgr = "", QVariant Bulto = {}) {
  TProductoCompra p;
  p.Hay = true;
  p.id = "p1";
  p.sCodProducto = "123";
  p.sNombre = "YERBA";
  p.rCostoU = Costo;
  p.rPorcIVA = Iva;
  p.rPorcDGR = Dgr;
  p.rCantUnidadesPorBulto = Bulto;
  return p;
}

class NuevaCompraReglas : public EntornoDatos {};

}  // namespace

TEST(NuevaCompraTipos, CadaParDeCondicionesOfreceSusTiposYLosDePresupuesto) {
  // The order inside these lists counts, since the QStringList comparison goes position by
  // position: all the kinds of one letter come before those of the next.
  const QStringList ab = {FA, NA, FB, NB}, a = {FA, NA}, ac = {FA, NA, FC, NC}, bc = {FB, NB, FC, NC}, b = {FB, NB},
                    c = {FC, NC};
  // The pair is not symmetric. "Exento" is a known condition for the supplier and offers B and C,
  // but as the company's own condition it leaves just the budget kinds.
  const struct {
    const char* empresa;
    const char* proveedor;
    QStringList tipos;
  } casos[] = {{"Monotributista", "Responsable Inscripto", ab},
               {"Monotributista", "Monotributista", c},
               {"Monotributista", "Exento", bc},
               {"Responsable Inscripto", "Responsable Inscripto", a},
               {"Responsable Inscripto", "Monotributista", ac},
               {"Responsable Inscripto", "Exento", bc},
               {"Consumidor Final", "Responsable Inscripto", b},
               {"Consumidor Final", "Monotributista", c},
               {"Consumidor Final", "Exento", bc},
               // Anything else offers only the budget kinds: an occasional supplier, another letter
               // case, no supplier at all.
               {"Responsable Inscripto", "Eventual", {}},
               {"Responsable Inscripto", "RESPONSABLE INSCRIPTO", {}},
               {"Responsable Inscripto", "", {}},
               {"Exento", "Responsable Inscripto", {}}};
  for (const auto& k : casos) {
    // The delivery note is offered only when the flag is true, and always last, after the two
    // budget kinds.
    for (bool productos : {false, true}) {
      QStringList esperado = k.tipos;
      esperado << PDC << PSC;
      if (productos) esperado << RMC;
      EXPECT_EQ(TiposComprobantesCompra(k.empresa, k.proveedor, productos), esperado)
          << k.empresa << " / " << k.proveedor << " / " << productos;
    }
  }
}

TEST(NuevaCompraTipos, CodigoSignoYDiscriminacionDeCadaTipo) {
  // An unknown, empty or differently cased text falls back to CCC with sign 1 and no itemised
  // taxes. Of the kinds listed, just the two with the letter A itemise.
  const struct {
    QString texto;
    const char* codigo;
    int signo;
    bool discrimina;
  } casos[] = {{PDC, "PDC", 1, false},  {RMC, "RMC", 1, false},
               {FA, "CCA", 1, true},    {FB, "CCB", 1, false},
               {FC, "CCC", 1, false},   {NA, "CNA", -1, true},
               {NB, "CNB", -1, false},  {NC, "CNC", -1, false},
               {PSC, "PSC", -1, false}, {"Factura de Compra D", "CCC", 1, false},
               {"", "CCC", 1, false},   {"factura de compra a", "CCC", 1, false}};
  for (const auto& c : casos) {
    EXPECT_EQ(TipoComprobanteDeCompra(c.texto), c.codigo) << c.texto.toStdString();
    // The sign is taken from the code and not from the text, so a wrong code would show up here as
    // well.
    EXPECT_EQ(SignoComprobanteCompra(TipoComprobanteDeCompra(c.texto)), c.signo) << c.texto.toStdString();
    EXPECT_EQ(DiscriminaImpuestosCompra(c.texto), c.discrimina) << c.texto.toStdString();
  }
  // The credit note of a D invoice comes from the purchases list, and counts as one here too.
  for (const char* n : {"CNA", "CNB", "CNC", "CND", "PSC"}) EXPECT_TRUE(EsNotaDeCredito(QString(n))) << n;
  // The codes are case sensitive too: "cna" is not a credit note.
  for (const char* n : {"CCA", "CCD", "PDC", "RMC", "cna", ""}) EXPECT_FALSE(EsNotaDeCredito(QString(n))) << n;
}

TEST_F(NuevaCompraReglas, LosPrefijosDeLaBusquedaDanLaCantidad) {
  const TProductoActualBusqueda ninguno;
  // The last value lets the quantity keep its decimals. 150 at a price of 40 is 3.75: f40 keeps
  // it, while a40 cuts it to 3 and does not round it to 4. With "U" in the second place the amount
  // is not divided at all and the quantity stays at 1.
  TProductoActualBusqueda a50{true, "P", 50.0, false}, a40{true, "P", 40.0, false}, f40{true, "P", 40.0, true},
      u{true, "U", 40.0, false}, sinPrecio{true, "P", QVariant(), false};
  // A prefix that is not a number above 0 is not taken as a quantity: "0*abc" is searched whole,
  // star included, with quantity 1. The lone "-" is the exception, as it is removed from the text
  // and returns the removal mark.
  const struct {
    const char* texto;
    const TProductoActualBusqueda* actual;
    // Decides what a number without the currency sign means: with false "3*123" is 3 units, with
    // true "150*123" is an amount to divide by the price, 150 / 40 cut to 3.
    bool subtotal;
    const char* busca;
    double cantidad;
  } casos[] = {{"3*123", &ninguno, false, "123", 3},
               {"$150*123", &a50, false, "123", 3},
               {"$150*123", &a40, false, "123", 3},
               {"$150*123", &f40, false, "123", 3.75},
               {"$150*123", &u, false, "123", 1},
               // No price divides by 1.
               {"$150*123", &sinPrecio, false, "123", 150},
               // The subtotal setting reads a plain number as an amount.
               {"150*123", &a40, true, "123", 3},
               {"2.5* 123 ", &ninguno, false, "123", 2.5},
               {"0*abc", &ninguno, false, "0*abc", 1},
               {"x*abc", &ninguno, false, "x*abc", 1},
               {"*abc", &ninguno, false, "*abc", 1},
               {"abc", &ninguno, false, "abc", 1},
               {"-*abc", &ninguno, false, "abc", kCantidadQuitar}};
  for (const auto& c : casos) {
    const TBusquedaProducto b = InterpretarBusquedaProducto(c.texto, "$", c.subtotal, *c.actual);
    EXPECT_EQ(b.Texto, c.busca) << c.texto;
    EXPECT_DOUBLE_EQ(b.Cantidad, c.cantidad) << c.texto;
  }
  // Enter: a quantity above 1 or an empty field; the removal mark never reaches the quantity.
  EXPECT_TRUE(PonerCantidadDeBusqueda(3, "5"));
  // A field holding just a space counts as empty, so even a quantity of 1 is written to it.
  EXPECT_TRUE(PonerCantidadDeBusqueda(1, " "));
  EXPECT_FALSE(PonerCantidadDeBusqueda(1, "5"));
  EXPECT_FALSE(PonerCantidadDeBusqueda(kCantidadQuitar, ""));
}

TEST_F(NuevaCompraReglas, ValoresDeUnaLineaEnFacturaAByEnBulto) {
  // A invoice: 2 × 100 net, VAT 21, DGR 3.
  TValoresLinea v = CalcularLinea(2, 100, false, Producto("124", "21", "3"), true, true);
  EXPECT_DOUBLE_EQ(v.rPrecioNeto, 100);
  // The rates are added and applied once: 100 × 1.24 = 124. Applying one on top of the other would
  // give 124.63.
  EXPECT_DOUBLE_EQ(v.rPrecioU, 124);
  EXPECT_DOUBLE_EQ(v.rNeto, 200);
  EXPECT_DOUBLE_EQ(v.rImpuestos, 48);
  EXPECT_DOUBLE_EQ(v.rTotal, 248);
  // B invoice: the price is the final cost; the product's VAT rate is still stored.
  v = CalcularLinea(2, 124, false, Producto("124", "21"), false, true);
  EXPECT_DOUBLE_EQ(v.rPrecioU, 124);
  EXPECT_DOUBLE_EQ(v.rNeto, 248);
  EXPECT_DOUBLE_EQ(v.rTotal, 248);
  EXPECT_DOUBLE_EQ(v.rPorcIVA, 21);
  EXPECT_DOUBLE_EQ(v.rPorcDGR, 0);
  // 21 % of 248 is 52.08. The amount is worked out and kept in the line but not added to rTotal,
  // because the price already includes it. EXPECT_NEAR allows for the last binary digits.
  EXPECT_NEAR(v.rImpuestos, 52.08, 1e-9);
  // A pack of 12 priced 120: 12 units per typed pack at 10 each.
  v = CalcularLinea(3, 120, true, Producto("10", "21", "", 12.0), false, true);
  // 3 packs of 12 are 36 units, and 120 / 12 is 10 per unit, so the total is still 3 × 120 = 360.
  EXPECT_DOUBLE_EQ(v.rCantidad, 36);
  EXPECT_DOUBLE_EQ(v.rPrecioNeto, 10);
  EXPECT_DOUBLE_EQ(v.rTotal, 360);
  // An itemised product without a VAT rate is priced at 21 % but stores none.
  v = CalcularLinea(1, 100, false, Producto("121", ""), true, true);
  EXPECT_DOUBLE_EQ(v.rPrecioU, 121);
  EXPECT_DOUBLE_EQ(v.rPorcIVA, 0);
  // A concept line keeps the rates the kind gives.
  v = CalcularLinea(1, 100, false, TProductoCompra{}, true, false);
  EXPECT_DOUBLE_EQ(v.rPorcIVA, 21);
  // The message is checked as well as the exception, which EXPECT_THROW would not do. ADD_FAILURE
  // reports the case in which the call returns normally.
  try {
    (void)CalcularLinea(0, 100, false, Producto("1", "21"), true, true);
    ADD_FAILURE() << "a zero quantity was accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "La cantidad no puede ser 0.");
  }
}

TEST_F(NuevaCompraReglas, PrecioDeCostoYBulto) {
  // Itemised: the cost without its taxes; otherwise the cost as it is.
  EXPECT_DOUBLE_EQ(PrecioDeCosto(Producto("124", "21", "3"), true), 100);
  EXPECT_DOUBLE_EQ(PrecioDeCosto(Producto("124", "21", "3"), false), 124);
  TProductoCompra conInterno = Producto("132", "21", "3");
  conInterno.rValorImpInterno = "8";
  // Internal tax joins the same sum of rates: 132 / (1 + 0.21 + 0.03 + 0.08) = 100.
  EXPECT_DOUBLE_EQ(PrecioDeCosto(conInterno, true), 100);
  // A cost that is not a number counts as 0 and raises no error.
  EXPECT_DOUBLE_EQ(PrecioDeCosto(Producto("no", "21"), true), 0);
  // The pack is offered when it holds more than one unit; no size, or a size of 1, would change
  // nothing.
  EXPECT_FALSE(OfrecerBulto(Producto("1", "21")));
  EXPECT_FALSE(OfrecerBulto(Producto("1", "21", "", 1.0)));
  EXPECT_TRUE(OfrecerBulto(Producto("1", "21", "", 12.0)));
}

TEST_F(NuevaCompraReglas, LosImpuestosSalenDeLasLineasSoloCuandoSeDiscriminan) {
  TMemTable items, tx;
  Items(items);
  ImpuestosDemo(tx);
  // All six taxes get a row, the exempt one with rate 0 included.
  ASSERT_EQ(tx.RecordCount(), 6);
  EXPECT_EQ(tx.FieldByName("idCompra").AsString(), "compra-1");

  AgregarLineaCompra(items, "compra-1", CalcularLinea(2, 100, false, Producto("124", "21", "3"), true, true),
                     Producto("124", "21", "3"), true, {}, true);
  // After the call the cursor is on the line just added, so its fields can be read without a
  // Locate.
  EXPECT_EQ(items.FieldByName("idNumLinea").AsInteger(), 1);
  EXPECT_EQ(items.FieldByName("__sNombre").AsString(), "YERBA");
  TTotalesCompra t = CalcularImpuestos(items, tx, true, VersionParametros);
  // Every amount lands on the tax whose rate the line carries: 21 % of 200 is 42 and 3 % is 6.
  // Rates that no line uses are set to 0.
  EXPECT_DOUBLE_EQ(Monto(tx, "IVA 21%"), 42);
  EXPECT_DOUBLE_EQ(Monto(tx, "DGR 3%"), 6);
  EXPECT_DOUBLE_EQ(Monto(tx, "IVA 10.5%"), 0);
  EXPECT_DOUBLE_EQ(Monto(tx, "IMPUESTOS INTERNOS"), 0);
  EXPECT_DOUBLE_EQ(t.Neto, 200);
  EXPECT_DOUBLE_EQ(t.Impuestos, 48);
  EXPECT_DOUBLE_EQ(t.Total, 248);

  // A hand-typed amount counts in the totals until the next recomputation.
  ASSERT_TRUE(tx.Locate("__sImpuesto", QString("IVA 27%")));
  tx.Edit();
  tx.FieldByName("rMonto").SetValue(NormalizarMontoImpuesto(QString("5")));
  tx.Post();
  // CalcularTotales just adds up the rows as they stand, so the typed 5 counts: 48 + 5 = 53.
  // CalcularImpuestos, called next, rebuilds the rows from the lines, and no line has a rate of
  // 27.
  t = CalcularTotales(items, tx);
  EXPECT_DOUBLE_EQ(t.Impuestos, 53);
  EXPECT_DOUBLE_EQ(t.Total, 253);
  t = CalcularImpuestos(items, tx, true, VersionParametros);
  EXPECT_DOUBLE_EQ(Monto(tx, "IVA 27%"), 0);
  EXPECT_DOUBLE_EQ(t.Impuestos, 48);

  // Not itemised: the rows are left as they are, and the total is net less discounts plus taxes.
  AgregarLineaCompra(items, "compra-1", CalcularLinea(2, 124, false, Producto("124", "21"), false, true),
                     Producto("124", "21"), true, {}, false);
  EXPECT_EQ(items.FieldByName("idNumLinea").AsInteger(), 2);
  // The last argument was false, so the line has no warehouse, stored as null and not as 0.
  EXPECT_TRUE(items.FieldByName("idDeposito").IsNull());
  t = CalcularImpuestos(items, tx, false, VersionParametros);
  EXPECT_DOUBLE_EQ(Monto(tx, "IVA 21%"), 42);
  // The net is 200 + 248 = 448. The 48 of taxes left in the rows from before still counts, which
  // gives 496.
  EXPECT_DOUBLE_EQ(t.Neto, 448);
  EXPECT_DOUBLE_EQ(t.Total, 496);

  // A cleared cell or text that is not a number becomes 0, so the sums always have a number to
  // add.
  EXPECT_DOUBLE_EQ(NormalizarMontoImpuesto(QVariant()).toDouble(), 0);
  EXPECT_DOUBLE_EQ(NormalizarMontoImpuesto(QString("abc")).toDouble(), 0);
  EXPECT_DOUBLE_EQ(SumarImpuestos(tx), 48);
}

TEST_F(NuevaCompraReglas, TotalesEscritosCamposDeCabeceraYDatosFaltantes) {
  EXPECT_DOUBLE_EQ(CalcularTotal(100, 10, 21), 111);
  // The comparison has a tolerance: differences of 0.004 and 0.005 pass, while a whole cent counts
  // as different.
  EXPECT_FALSE(TotalDifiere(100.004, 100));
  EXPECT_TRUE(TotalDifiere(100.01, 100));
  EXPECT_FALSE(TotalDifiere(99.995, 100));

  // Text with any letter in it is worth 0 as a whole: "x1" gives 0 and not 1. Padding a number
  // that already has its full width leaves it unchanged.
  const struct {
    const char* texto;
    int digitos;
    const char* padded;
    qint64 entero;
  } campos[] = {{"3", 4, "0003", 3},
                {"1234", 8, "00001234", 1234},
                {"", 4, "0000", 0},
                {"x1", 8, "00000000", 0},
                {"0003", 4, "0003", 3}};
  for (const auto& c : campos) {
    EXPECT_EQ(RellenarNumero(c.texto, c.digitos), c.padded) << c.texto;
    EXPECT_EQ(EnteroDeCampo(c.texto), c.entero) << c.texto;
  }

  TDatosCompletosCompra d;
  // The cash movement type is in this list because a default purchase counts as a cash one; the
  // cases below show that a credit purchase does not need it.
  EXPECT_EQ(DatosCompletos(d),
            "- Proveedor\r\n- Sucursal del comprobante\r\n- Numero del comprobante\r\n- Tipo de movimiento de caja "
            "para afectar la caja\r\n- Al menos una linea de compra\r\n");
  d = {true, "0003", "00001234", false, false, 1};
  EXPECT_EQ(DatosCompletos(d), "");
  d.Contado = true;
  EXPECT_EQ(DatosCompletos(d), "- Tipo de movimiento de caja para afectar la caja\r\n");
  // A branch holding just a space is missing, like an empty one. The number "1" is accepted
  // without its leading zeros.
  d = {true, " ", "1", true, true, 0};
  EXPECT_EQ(DatosCompletos(d), "- Sucursal del comprobante\r\n- Al menos una linea de compra\r\n");
}

TEST(NuevaCompraPrecio, ElPrecioSigueAlCostoPorElMargenYElPaso) {
  EXPECT_NEAR(PrecioDesdeCosto(10, 30.0, 0.1), 13, 1e-9);
  // 10.37 plus 30 % is 13.481, which goes to the nearest multiple of the step: 13.5 for 0.1 and 13
  // for 1. Rounding always up would give 14 in the second case, and always down 13.4 in the first.
  EXPECT_NEAR(PrecioDesdeCosto(10.37, 30.0, 0.1), 13.5, 1e-9);
  EXPECT_NEAR(PrecioDesdeCosto(10.37, 30.0, 1), 13, 1e-9);
  // No step (or a negative one) leaves the price unrounded.
  EXPECT_NEAR(PrecioDesdeCosto(10.37, 30.0, 0), 13.481, 1e-9);
  EXPECT_NEAR(PrecioDesdeCosto(10.37, 30.0, -5), 13.481, 1e-9);
}
