// The cancelled-line ticket, the reprints, the current sale's kitchen order and the pre-bills.
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "printing/ucomandacocina.h"
#include "printing/ucomandas_reimpresion.h"
#include "printing/uformatopascal.h"
#include "printing/uprecuentas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/comandas_prueba.h"

#include <QBuffer>
#include <QImage>

namespace {

// Tickets are compared as raw bytes, so the formatted text is turned into Latin-1 here. The ó of
// "canceló" is then one byte, as the cancelled-line check needs; a UTF-8 conversion would give two
// and the search would fail.
QByteArray F(const QString& Patron, const QVariantList& v) { return FormatoPascal(Patron, v).toLatin1(); }

EntornoComandas::TLineaVenta L(int id, const QString& Nombre, double Cantidad, double PrecioU, double Total, double Neto,
                               double Descuentos = 0, double Promociones = 0, double Impuestos = 0, double PorcIVA = 21,
                               const QString& Padre = {}, const QString& Leyenda = {},
                               const QString& idProducto = QStringLiteral("prod-1")) {
  EntornoComandas::TLineaVenta l;
  l.idRenglon = id;
  l.Nombre = Nombre;
  l.Cantidad = Cantidad;
  l.PrecioU = PrecioU;
  l.Total = Total;
  l.Neto = Neto;
  l.Descuentos = Descuentos;
  l.Promociones = Promociones;
  l.Impuestos = Impuestos;
  l.PorcIVA = PorcIVA;
  l.Padre = Padre;
  l.Leyenda = Leyenda;
  l.idProducto = idProducto;
  return l;
}

// Shared setup for the sale tickets. Hosts 3 and 6 are the kitchen printers the products point to,
// while host 8 serves as the sale's order printer and, in some tests, as the destination of copies
// or pre-bills.
class ComandasVenta : public EntornoComandas {
public:
  void SetUp() override {
    EntornoComandas::SetUp();
    ComanderaDeRed(3);
    ComanderaDeRed(6);
    // Host 8 has to be in this list as well as in ImpresoraPOSComanda: a printer name outside it
    // stands for one that is not installed, which is how the tests use "NoInstalada".
    Impresoras << HostComandera(8);
    ImpresoraPOSComanda = HostComandera(8);
  }
  // The one job written, or an empty one.
  QByteArray Unico(const QString& Contenido) {
    // Reading the jobs also uses them up, so after a call to Unico the next count starts from
    // zero. The tests rely on this when they print several times in a row.
    const auto t = Trabajos();
    EXPECT_EQ(t.size(), 1u);
    // EXPECT_EQ records the failure but lets the function go on, so this return keeps t[0] from
    // being read out of an empty list.
    if (t.size() != 1) return {};
    EXPECT_EQ(t[0].Contenido, Contenido);
    return t[0].Datos;
  }
  static int Cuenta(const QByteArray& d, const QByteArray& f) { return int(d.count(f)); }
};

// --- The cancelled-line ticket ---

TEST_F(ComandasVenta, RenglonEliminado) {
  // The last arguments are the kitchen printers: Milanesa goes to 3 only, Flan to 3 and 6. The
  // product id is "prod-" followed by the code, which is what the Locate calls search for.
  CrearProducto(QStringLiteral("3"), QStringLiteral("Milanesa"), 3);
  CrearProducto(QStringLiteral("36"), QStringLiteral("Flan"), 3, 6);
  Recargar();
  // The print call receives the whole table and no product id, so the current row decides which
  // printers get the ticket. Without this Locate the name passed and the printers used could
  // belong to different products.
  ASSERT_TRUE(Productos.Locate(QStringLiteral("id"), QStringLiteral("prod-3")));
  ImprimirComandaRenglonEliminado(QStringLiteral("Milanesa"), Productos, 7, 2);
  const QByteArray d = Unico(QStringLiteral("Linea eliminada mesa 7"));
  EXPECT_TRUE(d.contains("MESA : 7\r\n"));
  // The quantity shows twice, as the 2.00 before the X and inside the text. The text is longer
  // than 30 characters, so the width in %-30s adds no padding and cuts nothing.
  EXPECT_TRUE(d.contains(F(QStringLiteral("%.2f X %-30s"), {2.0, QStringLiteral("Se canceló el pedido de ") +
                                                                   FormatearImporte(2) + QStringLiteral(" Milanesa")})));
  CompararConDorado(QStringLiteral("comanda_eliminado"), d);
  // Two printers and the copy: two tickets, two copies.
  ImprimirCopiaDeComandas = true;
  ComanderaCopia = HostComandera(8);
  ASSERT_TRUE(Productos.Locate(QStringLiteral("id"), QStringLiteral("prod-36")));
  ImprimirComandaRenglonEliminado(QStringLiteral("Flan"), Productos, 7, 1);
  const auto t = Trabajos();
  // Flan has two printers and each ticket brings its own copy: 2 × (1 + 1) = 4 jobs, two of them
  // on host 8.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(De(t, HostComandera(3)).size(), 1u);
  EXPECT_EQ(De(t, HostComandera(6)).size(), 1u);
  const auto copias = De(t, HostComandera(8));
  ASSERT_EQ(copias.size(), 2u);
  // A copy is the original ticket byte for byte with "COPIA" on a line before it. The first copy
  // is matched with printer 3 because the lower printer is handled first.
  EXPECT_EQ(copias[0].Datos, "COPIA\r\n" + De(t, HostComandera(3))[0].Datos);
  // A missing printer raises after the lower ones were sent; a nested call prints nothing.
  Comandera6 = QStringLiteral("NoInstalada");
  // With copies off, the single job left after the exception can only be the ticket for printer 3,
  // which went out before the missing printer 6 was reached.
  ImprimirCopiaDeComandas = false;
  EXPECT_THROW(ImprimirComandaRenglonEliminado(QStringLiteral("Flan"), Productos, 7, 1), std::exception);
  EXPECT_EQ(Trabajos().size(), 1u);
  // The flag and the lock together imitate a print already under way in this same thread. The call
  // has to return without printing and without waiting. Both are globals, so they are put back
  // before the last check; a flag left on would silence the prints of later tests.
  ImprimiendoComanda = true;
  CriticalSectionImpresionCocina.lock();
  ImprimirComandaRenglonEliminado(QStringLiteral("Flan"), Productos, 7, 1);
  CriticalSectionImpresionCocina.unlock();
  ImprimiendoComanda = false;
  EXPECT_TRUE(Trabajos().empty());
}

// --- The reprint of a saved sale ---

TEST_F(ComandasVenta, ReimpresionDeUnaVenta) {
  // The 0 leaves the products without a kitchen printer. The reprint still includes them, because
  // its destination is the printer given as first argument and not the one of each product.
  CrearProducto(QStringLiteral("1"), QStringLiteral("Milanesa"), 0);
  CrearProducto(QStringLiteral("2"), QStringLiteral("Flan"), 0);
  Recargar();
  TMemTable ventas, items;
  ventas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  items.AddFieldDef(QStringLiteral("idProducto"), TTipoCampo::Texto, 36);
  // Two columns are enough for the items: the reprint takes the quantity from here and looks the
  // name up in Productos by id.
  items.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  for (TMemTable* t : {&ventas, &items}) {
    t->CreateTable();
    t->Open();
  }
  // An empty sales list prints nothing.
  ReImprimirPorPOSComandaVenta(ImpresoraPOSComanda, 0, ventas, items, Productos, VendedoresMain, {});
  EXPECT_TRUE(Trabajos().empty());
  ventas.AgregarFila({QStringLiteral("venta-1")});
  items.AgregarFila({QStringLiteral("prod-1"), 2.0});
  // This id has no row in Productos, so the item is left out of the ticket without stopping the
  // items after it. That is why three items give two " X " lines below.
  items.AgregarFila({QStringLiteral("prod-borrado"), 1.0});
  items.AgregarFila({QStringLiteral("prod-2"), 1.0});
  // The filter hides Milanesa on purpose. The ticket must contain it all the same, and the filter
  // text and its active state must be found unchanged afterwards.
  Productos.SetFilter(QStringLiteral("sNombre = 'Flan'"));
  Productos.SetFiltered(true);
  // With no tables configured, the table number 4 passed below must not bring a MESA or MESERO
  // line to the ticket.
  iCantidadDeMesas = 0;
  ReImprimirPorPOSComandaVenta(ImpresoraPOSComanda, 4, ventas, items, Productos, VendedoresMain, {});
  const QByteArray d = Unico(QStringLiteral("Reimprimir Venta"));
  EXPECT_TRUE(d.startsWith("REIMPRESION COMANDA\r\n"));
  EXPECT_TRUE(d.contains(F(QStringLiteral("%.4f X %-30s"), {2.0, QStringLiteral("Milanesa")})));
  EXPECT_TRUE(d.contains(F(QStringLiteral("%.4f X %-30s"), {1.0, QStringLiteral("Flan")})));
  EXPECT_EQ(Cuenta(d, " X "), 2);
  EXPECT_FALSE(d.contains("MESA") || d.contains("MESERO") || d.contains("\x1b\x74"));
  EXPECT_TRUE(Productos.Filtered());
  EXPECT_EQ(Productos.Filter(), QStringLiteral("sNombre = 'Flan'"));
  // "<Ninguna>" and a printer that does not exist: nothing.
  ReImprimirPorPOSComandaVenta(rsninguna, 4, ventas, items, Productos, VendedoresMain, {});
  ReImprimirPorPOSComandaVenta(QStringLiteral("NoInstalada"), 4, ventas, items, Productos, VendedoresMain, {});
  EXPECT_TRUE(Trabajos().empty());
}

// --- The current sale's kitchen order ---

class ComandaCocina : public ComandasVenta {
public:
  // Builds the order without sending it, so a test can look at the bytes or compare them with a
  // job sent later. The builder returns separate pieces, and join puts them together in printing
  // order.
  QByteArray Armar(const QString& Tipo, qint64 Numero, const QString& Nombre, bool Opciones) {
    return ArmarComandaCocina(tblRenglones, &VendedoresMain, Tipo, Numero, Nombre, Opciones, false, Venta.get()).join();
  }
};

TEST_F(ComandaCocina, VentaAbiertaConLeyendasAdicionalesYOpciones) {
  UsarImpresoraPOSComanda = true;
  ImprimirComandaAlCerrarTicket = true;
  // The kitchen name comes with spaces around it to show that it is trimmed: "  Muzza " prints as
  // "Muzza" in place of "Pizza".
  TRengVentas* pizza = AgregarLineaVenta(L(1, QStringLiteral("Pizza"), 1, 10, 10, 8.26, 0, 0, 0, 21, {}, QStringLiteral("  Muzza ")));
  // The parent "1" ties this line to the pizza. It is still a row of its own in tblRenglones, so
  // the order has to skip it as a main line and print it only under its parent.
  AgregarLineaVenta(L(2, QStringLiteral("Extra queso"), 1, 2, 2, 1.65, 0, 0, 0, 21, QStringLiteral("1")));
  AgregarLineaVenta(L(3, QStringLiteral("Flan"), 2, 3, 6, 4.96, 0, 0, 0, 21, {}, QStringLiteral("   ")));
  ASSERT_NE(pizza, nullptr);
  TProductoOpcional& tamano = AgregarOpcion(pizza->Opcionales, QStringLiteral("Grande"), 1);
  AgregarOpcion(tamano.Opcionales, QStringLiteral("Borde relleno"), 1);
  // The final true marks the option as excluded. It is the last child of "Grande" at this point,
  // so the back() in the next statement hangs "Oregano" from it. The tree is Grande, with Borde
  // relleno and the excluded Sin aceitunas, and Oregano under the latter.
  AgregarOpcion(tamano.Opcionales, QStringLiteral("Sin aceitunas"), 1, true);
  AgregarOpcion(tamano.Opcionales.back()->Opcionales, QStringLiteral("Oregano"), 0.5);
  CrearVendedor(QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana"));
  Recargar();

  // No document type, number 0 and no customer name describe a sale that is still open, which
  // gives the heading and the "NUMERO: 0" checked next.
  const QByteArray d = Armar(QString(), 0, QString(), true);
  EXPECT_TRUE(d.contains("[VENTA ABIERTA]/[IMPRESION]\r\n"));
  EXPECT_TRUE(d.contains("NUMERO: 0\r\n"));
  EXPECT_FALSE(d.contains("VENDEDOR : "));  // one seller
  // The trimmed kitchen name, the add-on once, then the options depth first (excluded skipped,
  // its sub-option kept); a blank kitchen name leaves the name.
  const QByteArray esperado = F(QStringLiteral("%.4f X %-30s"), {1.0, QStringLiteral("Muzza")}) + "\r\n" +
                              F(QStringLiteral("    +(%.2f X %-25s)"), {1.0, QStringLiteral("Extra queso")}) + "\r\n" +
                              F(QStringLiteral("    *(%.4f X %-25s)"), {1.0, QStringLiteral("Grande")}) + "\r\n" +
                              F(QStringLiteral("    *(%.4f X %-25s)"), {1.0, QStringLiteral("Borde relleno")}) + "\r\n" +
                              F(QStringLiteral("    *(%.4f X %-25s)"), {0.5, QStringLiteral("Oregano")}) + "\r\n" +
                              F(QStringLiteral("%.4f X %-30s"), {2.0, QStringLiteral("Flan")}) + "\r\n";
  // The expected lines are searched as one continuous block, so this checks their order and that
  // no other line slips in between, such as the excluded option.
  EXPECT_TRUE(d.contains(esperado)) << d.toStdString();
  EXPECT_EQ(Cuenta(d, "Extra queso"), 1);
  CompararConDorado(QStringLiteral("comanda_cocina"), d);
  // Without options (the HTTP route): neither add-on nor options.
  const QByteArray sin = Armar(QString(), 0, QString(), false);
  EXPECT_FALSE(sin.contains("Extra queso") || sin.contains("    *("));
  // The lines' filter and row are the same afterwards.
  EXPECT_FALSE(tblRenglones.Filtered());
}

TEST_F(ComandaCocina, NumeroCodigoDeRetiroYNombreDeLosRenglones) {
  UsarImpresoraPOSComanda = true;
  ImprimirComandaAlCerrarTicket = true;
  CrearVendedor(QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana"));
  CrearVendedor(QStringLiteral("V2"), QStringLiteral("Perez"), QStringLiteral("Luis"));
  Recargar();
  // The seller printed is the current row of VendedoresMain, here Luis Perez. The VENDEDOR line
  // appears because there are two sellers; with a single one, as in the previous test, it is left
  // out.
  ASSERT_TRUE(VendedoresMain.Locate(QStringLiteral("sCodVendedor"), QStringLiteral("V2")));
  // Grouped identical products: the component is named after the product id without hyphens.
  bAgruparProductosIdenticos = true;
  // The id "ab-cd" loses its hyphen, so the line must be found as "RengVentasabcd". Its options
  // must still print although the name does not come from the line number.
  TRengVentas* r = AgregarLineaVenta(L(1, QStringLiteral("Cafe"), 2, 1, 2, 1.65, 0, 0, 0, 21, {}, {}, QStringLiteral("ab-cd")));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Venta->Renglon(QStringLiteral("RengVentasabcd")), r);
  AgregarOpcion(r->Opcionales, QStringLiteral("Con leche"), 1);
  const QByteArray d = Armar(QStringLiteral("FCA"), 57, QStringLiteral("Juan"), true);
  // The number is padded to eight digits after the point of sale, so 57 becomes 00000057. The
  // pickup code further down is the shorter A57, the last letter of FCA followed by 57.
  EXPECT_TRUE(d.contains("NUMERO: 0001-00000057\r\n"));
  EXPECT_TRUE(d.contains("VENDEDOR : Perez, Luis\r\n"));
  EXPECT_TRUE(d.contains("Con leche"));
  EXPECT_TRUE(d.contains("\x1d\x21\x10\x1b\x45\x01NUMERO: A57\r\nNOMBRE: Juan\r\n\x1d\x21\x00"));
  // Sent: the log line and the network job "Comanda".
  ImprimirComandaCocina(tblRenglones, &VendedoresMain, QStringLiteral("FCA"), 57, ImpresoraPOSComanda, QStringLiteral("Juan"),
                        true, true, false, Venta.get());
  // The bytes sent must equal those Armar built from the same sale, so checks made on Armar's
  // result also hold for the printed order.
  EXPECT_EQ(Unico(QStringLiteral("Comanda")), d);
  const QString registro = QStringLiteral("EsImpresoraTCP = true : ") + ImpresoraPOSComanda;
  // The test accepts the line in any of the three log channels, since only its text matters here.
  EXPECT_TRUE(m_canal[0]->Contiene(registro) || m_canal[1]->Contiene(registro) || m_canal[2]->Contiene(registro));
  ImprimirComandaCocina(tblRenglones, &VendedoresMain, QStringLiteral("FCA"), 57, rsninguna, {}, true, true, false, Venta.get());
  EXPECT_TRUE(Trabajos().empty());
}

// --- Pre-bills ---

class Precuenta : public ComandasVenta {
public:
  void SetUp() override {
    // The parent setup runs first because it adds host 8 to the installed printers, and the
    // pre-bills go to that host.
    ComandasVenta::SetUp();
    Impresora = HostComandera(8);
  }
  // Prints the pre-bill of the current sale and hands back its bytes. Unico expects exactly one
  // job, so earlier jobs must have been read before this is called.
  QByteArray Ticket(int Mesa) {
    ReImprimirPorPOSTicket(Impresora, Mesa, *Venta);
    return Unico(QStringLiteral("Reimprimir Ticket"));
  }
  // One line of 2 × 100 = 200 with a discount of 10 before VAT, two add-ons of 20 and 15 tied to
  // it by parent "1", and an option that has an option of its own. The sums are chosen so that an
  // add-on counted twice would change the total of 235.
  TRengVentas* LineaConAdicionales() {
    TRengVentas* r = AgregarLineaVenta(L(1, QStringLiteral("Hamburguesa"), 2, 100, 200, 165.29, 10, 0, 0, 21));
    AgregarLineaVenta(L(2, QStringLiteral("Panceta"), 1, 20, 20, 16.53, 0, 0, 0, 21, QStringLiteral("1")));
    AgregarLineaVenta(L(3, QStringLiteral("Huevo"), 1, 15, 15, 12.40, 0, 0, 0, 21, QStringLiteral("1")));
    TProductoOpcional& o = AgregarOpcion(r->Opcionales, QStringLiteral("Jugosa"), 1);
    AgregarOpcion(o.Opcionales, QStringLiteral("Sin sal"), 1);
    return r;
  }
};

TEST_F(Precuenta, LineasAdicionalesOpcionesYSumas) {
  ImprimirDivisorDeItems = true;
  LineaConAdicionales();
  ReImprimirPorPOSTicket(rsninguna, 0, *Venta);
  EXPECT_TRUE(Trabajos().empty());
  const QByteArray d = Ticket(0);
  // A counter sale in restaurant mode: the title, no waiter or table, the customer label alone.
  EXPECT_TRUE(d.contains("REIMPRESION CIERRE DE MESA\r\n"));
  EXPECT_FALSE(d.contains("MESERO : ") || d.contains("MESA : "));
  EXPECT_TRUE(d.contains("CLIENTE : \r\n"));
  // The line, its two add-ons, its options two levels deep, then the divider.
  const qsizetype linea = d.indexOf("Hamburguesa"), panceta = d.indexOf("Panceta"), huevo = d.indexOf("Huevo"),
                  jugosa = d.indexOf("    *(" + F(QStringLiteral("%.2f X "), {1.0}) + "Jugosa"),
                  sinSal = d.indexOf("Sin sal");
  // indexOf gives -1 for a missing text. As the first position must be above 0 and each next one
  // greater, the chain also proves that the five texts are present.
  EXPECT_TRUE(linea > 0 && linea < panceta && panceta < huevo && huevo < jugosa && jugosa < sinSal) << d.toStdString();
  // The first blank line after the last option must start at that option's own line end, so the
  // divider follows directly with nothing in between.
  EXPECT_EQ(d.indexOf("\r\n\r\n", sinSal), d.indexOf("\r\n", sinSal));
  EXPECT_TRUE(d.contains("    +" + F(QStringLiteral("%.2f X %-10s        %-10s"), {1.0, FormatearImporte(20), FormatearImporte(20)})));
  // Add-ons summed once: 200 + 20 + 15; the discounts with VAT.
  EXPECT_TRUE(d.contains(("TOTAL: " + AgregarSimboloMoneda(FormatearImporte(235))).toLatin1()));
  // The discount of 10 is stored without VAT and printed with it, as a negative amount: 10 × 1.21
  // = 12.10.
  EXPECT_TRUE(d.contains(F(QStringLiteral("%-30s   %-15s"), {QStringLiteral("DESCUENTO GENERAL"), FormatearImporte(-12.1)})));
  EXPECT_EQ(Cuenta(d, "NO VALIDO COMO FACTURA"), 2);
  CompararConDorado(QStringLiteral("precuenta"), d);
}

TEST_F(Precuenta, PanamaPropinasYOtrosPaises) {
  sPais = QStringLiteral("Panama");
  // The line has net 100 (2 × 50), tax 7 and total 107 at a rate of 7%, with a discount of 10
  // before tax. The checks below depend on these figures.
  AgregarLineaVenta(L(1, QStringLiteral("Corvina al ajillo con arroz"), 2, 50, 107, 100, 10, 0, 7, 7));
  const QByteArray d = Ticket(0);
  EXPECT_TRUE(d.contains("PRE-CUENTA\r\nDOCUMENTO NO FISCAL\r\n"));
  EXPECT_FALSE(d.contains("DESCUENTO GENERAL") || d.contains("REIMPRESION CIERRE") || d.contains("NO VALIDO"));
  // The name is cut to 16 characters so the columns stay aligned, the quantity prints as a whole
  // number, and the amount is the 100 without tax rather than 107.
  EXPECT_TRUE(d.contains(F(QStringLiteral("%-2d %-16s %8.2f %8.2f"), {2, QStringLiteral("Corvina al ajill"), 50.0, 100.0})));
  // Discounts 10 × 1.07 = 10.70; tips on 100 − 10.70.
  EXPECT_TRUE(d.contains(F(QStringLiteral("DESCUENTOS  %8.2f"), {10.7})));
  EXPECT_TRUE(d.contains(F(QStringLiteral("ITBMS       %8.2f"), {7.0})));
  // The tip base is 100 − 10.70 = 89.30, so 10% is 8.93 and 20% is 17.86.
  EXPECT_TRUE(d.contains("10%     " + F(QStringLiteral("%8.2f"), {8.93}) + "\r\n"));
  EXPECT_TRUE(d.contains("20%     " + F(QStringLiteral("%8.2f"), {17.86}) + "\r\n"));
  // In a format pattern a percent sign is written doubled. A "%%" on the ticket would mean a tip
  // line was added without going through the formatter.
  EXPECT_FALSE(d.contains("%%"));
  CompararConDorado(QStringLiteral("precuenta_panama"), d);
  // Another country: neither legend; a discount of 0.004 prints no discount line.
  sPais = QStringLiteral("Chile");
  tblRenglones.First();
  tblRenglones.Edit();
  tblRenglones.FieldByName(QStringLiteral("rDescuentos")).SetValue(0.0);
  // Even with tax, 0.004 × 1.07 is 0.00428, which is 0.00 at two decimals. The discount line
  // therefore depends on the rounded amount and not on the field being different from zero.
  tblRenglones.FieldByName(QStringLiteral("rPromociones")).SetValue(0.004);
  tblRenglones.Post();
  const QByteArray chile = Ticket(0);
  EXPECT_FALSE(chile.contains("PRE-CUENTA") || chile.contains("NO VALIDO") || chile.contains("DESCUENTO GENERAL"));
}

TEST_F(Precuenta, ClienteMeseroYLogo) {
  // The logo setting holds an image as Base64 text, so a small PNG is made in memory and no image
  // file is needed. The buffer must be open for writing before the image is saved into it.
  QImage imagen(8, 8, QImage::Format_RGB32);
  imagen.fill(Qt::black);
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  imagen.save(&png, "PNG");
  sLogo = QString::fromLatin1(png.data().toBase64());
  CrearVendedor(QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana"));
  CrearVendedor(QStringLiteral("V2"), QStringLiteral("Perez"), QStringLiteral("Luis"));
  Recargar();
  CrearPedido({QStringLiteral("m5"), 5, QStringLiteral("Consumidor Final"), QString(), QString(), QString(), 0});
  // The waiter belongs to the stored order of the table and not to the sale, so the order for
  // table 5 is given its seller here.
  Ejecutar(QStringLiteral("UPDATE Pedidos SET idVendedor = 'vend-V2' WHERE id = 'm5'"));
  CrearPedido({QStringLiteral("m6"), 6, QStringLiteral("Laura"), QString(), QString(), QString(), 0});
  AgregarLineaVenta(L(1, QStringLiteral("Agua"), 1, 5, 5, 4.13, 0, 0, 0, 21));
  const QByteArray cinco = Ticket(5);
  EXPECT_TRUE(cinco.startsWith("\x1b\x40"));  // the logo entry first
  EXPECT_TRUE(cinco.contains("MESERO : Perez, Luis\r\nMESA : 5\r\n"));
  // The order for table 5 carries the generic name "Consumidor Final", which leaves out the
  // customer line entirely. Table 6 has a real name and prints it.
  EXPECT_FALSE(cinco.contains("CLIENTE"));
  EXPECT_TRUE(Ticket(6).contains("CLIENTE : Laura\r\n"));
  // Cleared so that the table ticket below, which is compared with a stored file, does not start
  // with the logo.
  sLogo.clear();
  // The table's stored order, in large type.
  ImprimirComandasConLetraGrande = true;
  const QString item = CrearItem(QStringLiteral("m6"), Item(1, QStringLiteral("prod-1"), QStringLiteral("Vino"), 2));
  // The amounts are written directly in the stored item: 2 × 40 = 80, with a discount of 10 that
  // prints as 12.10 once the 21% VAT is added.
  Ejecutar(QStringLiteral("UPDATE PedidosItems SET rPrecioU = 40, rTotal = 80, rPorcIVA = 21, rDescuentos = 10 WHERE id = ") +
           QuotedStr(item));
  // No sale is passed here: lines, amounts and customer come from the order stored for table 6.
  ReImprimirPorPOSTicketMesa(Impresora, 6, VendedoresMain, {});
  const QByteArray mesa = Unico(QStringLiteral("Reimprimir Ticket Mesa"));
  // The literal is split because a hex escape takes every hex digit that follows it. Written in
  // one piece, \x01FECHA would swallow the F, E and C into the escape.
  EXPECT_TRUE(mesa.contains("\x1b\x45\x01" "FECHA : "));
  EXPECT_TRUE(mesa.contains(F(QStringLiteral("%.2f X %-10s             %-10s"), {2.0, FormatearImporte(40), FormatearImporte(80)})));
  EXPECT_TRUE(mesa.contains(F(QStringLiteral("%-30s   %-15s"), {QStringLiteral("DESCUENTO GENERAL"), FormatearImporte(-12.1)})));
  EXPECT_TRUE(mesa.contains("CLIENTE : Laura\r\n"));
  CompararConDorado(QStringLiteral("precuenta_mesa"), mesa);
}

}  // namespace
