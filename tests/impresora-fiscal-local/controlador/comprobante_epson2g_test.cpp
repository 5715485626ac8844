// A sale's fiscal document on the second-generation Epson network printer: the stand-in's strict
// fake on 127.0.0.1 receives what the routine sends, and each case reads the requests back in
// order, with the number, Impreso and the printing flag after the run.
#include "tests/impresora-fiscal-local/controlador/comprobante_epson2g_prueba.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales_esquema.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "fiscal/LazCF.h"
#include "fiscal/impresorafiscaltm900.h"
#include "fiscal/ucomprobantefiscal_comun.h"
#include "fiscal/ucomprobantefiscal_epson2g.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/variables_configuracion.h"
#include "tests/support/textos_gtest.h"

#include <functional>
#include <thread>

namespace {

// Parts the step's message from the printer's own text in the expected errors, as in "message CRLF
// text of 0304".
const QString kCRLF = QStringLiteral("\r\n");

// An amount as the footer writes it: the currency symbol, the regional decimal separator.
QString Pesos(const char* Entero, const char* Decimales) {
  // Both parts come as text, so the cents keep their zeros: Pesos("0", "00") gives "$0" and "00"
  // around whatever separator the settings hold, and the cases hold under a comma or a point.
  return QStringLiteral("$") + QLatin1String(Entero) + SeparadorDecimal() + QLatin1String(Decimales);
}

// Takes the text from the driver's own table, so the expected messages follow it when its wording
// changes. An unknown code fails the test here, instead of leaving an empty text to compare with.
QString TextoDeCodigo(const char* Codigo) {
  QString texto;
  EXPECT_TRUE(BuscarCodigoRetorno(QLatin1String(Codigo), texto));
  return texto;
}

TEST_F(ComprobanteEpson2G, UnaFacturaBLlegaEnOrdenConPrecioNetoPieYNumero) {
  const struct {
    int Ancho;
    // Each line fills the paper less two columns. At 42 that is 14 characters of label, 20 blanks
    // and 6 of amount, 40 in total; at 32 the blanks drop to 10. The second label has 27
    // characters and its amount 5, too long for 30, so it loses its last two, "S:".
    QString IVA, Otros;
  } pies[] = {
      {42, "IVA CONTENIDO:" + QString(20, ' ') + Pesos("52", "50"),
       "OTROS IMP. NAC. INDIRECTOS:" + QString(8, ' ') + Pesos("0", "00")},
      // On narrow paper the long label gives way to its amount.
      {32, "IVA CONTENIDO:" + QString(10, ' ') + Pesos("52", "50"), "OTROS IMP. NAC. INDIRECTO" + Pesos("0", "00")},
  };
  for (const auto& [ancho, lineaIVA, lineaOtros] : pies) {
    SCOPED_TRACE(ancho);
    // A printer per width: its journal starts empty and its numbering afresh, so the positions and
    // the number 42 checked below hold on both passes.
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    // Code 82 is the one the FCB is asked for by at the end of the run, so a last number of 41
    // makes this document the 42.
    impresora.FijarUltimoNumero("82", 41);
    AnchoLineaImpresora = ancho;
    // The tables outlive a pass of the loop; without emptying them the second width would print
    // the first one's lines as well.
    Renglones->EmptyTable();
    Vendedores->EmptyTable();
    AgregarVendedor("Paz", "Ana");
    AgregarVendedor("Ruiz", "Luis");
    // Two sellers are loaded and the cursor goes back to the first: the opening must carry Paz,
    // not the row added last.
    Vendedores->First();
    // The blanks around the document number are deliberate: the opening is expected to send it
    // trimmed, as 30111222 with type D.
    FijarCliente("Consumidor Final", "Consumidor Final", "", QStringLiteral(" 30111222 "));
    // A barcode of 20 characters, and a line without one that goes by its product code.
    AgregarLinea({.Nombre = "Cafe molido", .Cantidad = 2, .PrecioU = 121, .Ean = "77900012345678901234"});
    AgregarLinea({.Nombre = "Pan", .PrecioU = 110.5, .PorcIVA = 10.5, .Codigo = "P002"});
    // Forgets the pauses of the previous width, so the count at the end belongs to this run.
    Pausas.clear();

    // The payments add up to the sale: 2 x 121 + 110.50 = 352.50 = 200 + 152.50.
    const TResultado r = Imprimir({.Tipo = "FCB", .Tarjeta = 200, .Efectivo = 152.5});

    EXPECT_EQ(r.Error, QString());
    EXPECT_EQ(r.Numero, 42);
    EXPECT_TRUE(r.Impreso);
    EXPECT_FALSE(ImpresionEnCurso);
    std::vector<QStringList> campos;
    QStringList comandos;
    for (const TEntradaEpson& e : impresora.Diario()) {
      comandos << e.Comando;
      campos.push_back(e.Campos);
    }
    // Opening, two lines, two payments, closing, and last the question for the number. This check
    // must stop the test when it fails, since what follows reads the fields by position.
    ASSERT_EQ(comandos, QStringList({"0B01", "0B02", "0B02", "0B05", "0B05", "0B06", "0830"}));
    EXPECT_EQ(campos[0], QStringList({"Consumidor Final", "Codigo:C01", "Av. Siempre Viva 742", "Rosario",
                                      "VENDEDOR : Paz, Ana", "D", "30111222", "F", "", "", "", ""}));
    // B lines go without their VAT: 121 at 21 % and 110.5 at 10.5 % are both 100 net.
    EXPECT_EQ(campos[1], QStringList({"", "", "", "", "Cafe molido", "20000", "1000000", "2100", "00000", "00000000",
                                      "1", "7790001234567", "", "0", "7"}));
    EXPECT_EQ(campos[2], QStringList({"", "", "", "", "Pan", "10000", "1000000", "1050", "00000", "00000000", "1",
                                      "P002", "", "0", "7"}));
    // Payments carry two decimals, unlike prices: 200 is 20000. The sixth field is the code of the
    // means of payment, 20 for the card and 8 for cash.
    EXPECT_EQ(campos[3], QStringList({"TARJETA", "", "1", "", "", "20", "20000"}));
    EXPECT_EQ(campos[4], QStringList({"EFECTIVO", "", "1", "", "", "8", "15250"}));
    // The footer two columns short of the ticket: the VAT the two lines contain, 42 + 10.50.
    EXPECT_EQ(campos[5], QStringList({"1", "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR", "2", lineaIVA, "3", lineaOtros}));
    EXPECT_EQ(campos[5][3].size(), ancho - 2);
    EXPECT_EQ(campos[6], QStringList({"82"}));
    // One pause of 100 per line sold; the payments and the closing add none.
    EXPECT_EQ(Pausas, std::vector<int>({100, 100}));
  }
  // Checked outside the loop because the log gathers both widths: one opening for each, two in
  // total.
  EXPECT_EQ(Log().filter("AbrirTiqueFactura").size(), 2);
}

// One document of a single line per case. The first columns set up the sale, its issuer and its
// customer; those from Responsabilidad on are what the requests must carry.
TEST_F(ComprobanteEpson2G, LaLetraDecideResponsabilidadIdentidadPrecioYCierre) {
  const QString vendedor = QStringLiteral("VENDEDOR : Paz, Ana");
  const struct {
    const char* Caso;
    QString Tipo, CondicionEmpresa, Condicion, RazonSocial, CUIT;
    // nullopt stands for a customer table without the document column, and a blank text for a
    // column left unfilled. Both must fall back to the CUIT, sent as digits alone: 20-12345678-6
    // becomes 20123456786 with type T.
    std::optional<QString> Documento;
    bool EmisorMonotributo;
    // A and B send the net price, 121 / 1.21 = 100, as 1000000; C and M send the full 121, as
    // 1210000. The VAT condition is 0 for the C and 7 for the rest. Vendedor is the fifth field of
    // the opening, where a Monotributista receiving an A gets a legend in place of the seller.
    QString Responsabilidad, TipoDocumento, NumeroDocumento, Vendedor, Precio, CondicionIVA, Cierre, Codigo;
  } casos[] = {
      {"FCA al consumidor final sin columna de documento", "FCA", "Responsable Inscripto", "Consumidor Final",
       "CONSUMIDOR FINAL", "20-12345678-6", std::nullopt, false, "F", "T", "20123456786", vendedor, "1000000", "7", "",
       "81"},
      {"FCA al consumidor final con el documento en blanco", "FCA", "Responsable Inscripto", "Consumidor Final",
       "Consumidor Final", "20-12345678-6", QStringLiteral("   "), false, "F", "T", "20123456786", vendedor, "1000000",
       "7", "", "81"},
      {"FCA al consumidor final con documento", "FCA", "Responsable Inscripto", "Consumidor Final", "Consumidor Final",
       "20-12345678-6", QStringLiteral("30111222"), false, "F", "D", "30111222", vendedor, "1000000", "7", "", "81"},
      {"FCA a un Juridico", "FCA", "Responsable Inscripto", "Juridico", "Acme SA", "30-71234567-8",
       QStringLiteral("11222333"), false, "I", "T", "30712345678", vendedor, "1000000", "7", "", "81"},
      // Only category 6 goes by its personal document.
      {"FCA a un Monotributista", "FCA", "Responsable Inscripto", "Monotributista", "Juan Perez", "20-12345678-6",
       QStringLiteral("12345678"), false, "I", "T", "20123456786", rsreceptormonotributo, "1000000", "7",
       rsfacturaamonotributo, "81"},
      {"FCB a un Natural", "FCB", "Juridico", "Natural", "Ana Gomez", "", QStringLiteral("28999111"), false, "F", "D",
       "28999111", vendedor, "1000000", "7", "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR", "82"},
      {"FCC de un Monotributista", "FCC", "Monotributista", "Consumidor Final", "Consumidor Final", "20-12345678-6",
       std::nullopt, true, "F", "T", "20123456786", vendedor, "1210000", "0", "", "111"},
      {"FCM a un inscripto", "FCM", "Responsable Inscripto", "Responsable Inscripto", "Acme SA", "30-71234567-8",
       std::nullopt, false, "I", "T", "30712345678", vendedor, "1210000", "7", "", "118"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    impresora.FijarEmisorMonotributo(c.EmisorMonotributo);
    // Numbering is set for code 111 alone, which is why the number is compared just in the FCC
    // case, 30 + 1 = 31.
    impresora.FijarUltimoNumero("111", 30);
    FijarCondicionEmpresa(c.CondicionEmpresa);
    FijarCliente(c.RazonSocial, c.Condicion, c.CUIT, c.Documento);
    Vendedores->EmptyTable();
    AgregarVendedor("Paz", "Ana");
    AgregarVendedor("Ruiz", "Luis");
    Vendedores->First();
    Renglones->EmptyTable();
    AgregarLinea({.Nombre = "Cafe"});

    const TResultado r = Imprimir({.Tipo = c.Tipo, .Efectivo = 121});

    EXPECT_EQ(r.Error, QString());
    EXPECT_FALSE(ImpresionEnCurso);
    const auto diario = impresora.Diario();
    // Opening, line, payment, closing and number; the positions read below depend on these five.
    ASSERT_EQ(diario.size(), 5u);
    // Fields 4 to 7 of the opening, in the order they are sent: seller or legend, type of
    // document, its number, responsibility.
    EXPECT_EQ(diario[0].Campos.mid(4, 4),
              QStringList({c.Vendedor, c.TipoDocumento, c.NumeroDocumento, c.Responsabilidad}));
    EXPECT_EQ(diario[1].Campos[6], c.Precio);
    EXPECT_EQ(diario[1].Campos[14], c.CondicionIVA);
    EXPECT_EQ(diario[2].Comando, "0B05");
    EXPECT_EQ(diario[3].Comando, "0B06");
    EXPECT_EQ(diario[3].Campos[1], c.Cierre);
    EXPECT_EQ(diario[4].Campos, QStringList({c.Codigo}));
    if (c.EmisorMonotributo) {
      EXPECT_EQ(r.Numero, 31);
    }
    // The legend for the Monotributista must reach the log of the closing too, besides the
    // request.
    if (c.Cierre == rsfacturaamonotributo) {
      EXPECT_FALSE(Log().filter("Tf_Close " + rsfacturaamonotributo).isEmpty());
    }
  }
}

// A credit note runs on the 0D commands instead of the 0B ones. The request does ask for 121 by
// card, so the missing payment in the sequence shows that the routine drops it, not that there was
// nothing to pay.
TEST_F(ComprobanteEpson2G, UnaNotaDeCreditoBLlevaSuAsociadoYNingunPago) {
  Impresora.FijarUltimoNumero("113", 9);
  AgregarLinea({.Nombre = "Cafe", .Codigo = "P001", .Ean = "7790001234567"});

  const TResultado r = Imprimir({.Tipo = "NCB", .NotaCredito = true, .Tarjeta = 121, .Asociado = "082-00003-00001234"});

  EXPECT_EQ(r.Error, QString());
  EXPECT_EQ(r.Numero, 10);
  EXPECT_TRUE(r.Impreso);
  EXPECT_FALSE(ImpresionEnCurso);
  ASSERT_EQ(Comandos(), QStringList({"0D01", "0D02", "0D06", "0830"}));
  // The associated document takes the last field of the opening, the one an invoice sends empty.
  EXPECT_EQ(Campos(0)[11], "082-00003-00001234");
  // The line has both a product code and a barcode, and the barcode wins; with exactly 13
  // characters it goes uncut.
  EXPECT_EQ(Campos(1)[11], "7790001234567");
  // No transparency footer on the credit note.
  EXPECT_EQ(Campos(2), QStringList({"0", "", "0", "", "0", "", ""}));
  EXPECT_EQ(Campos(3), QStringList({"113"}));
  const QStringList log = Log();
  // The log names the steps of a credit note apart from those of an invoice, so an invoice's
  // closing must not appear in it.
  EXPECT_EQ(log.filter("AbrirTiqueNC").size(), 1);
  EXPECT_EQ(log.filter("NC_Close").size(), 1);
  EXPECT_TRUE(log.filter("Tf_Close").isEmpty());
}

TEST_F(ComprobanteEpson2G, LosPagosVanEnSuOrdenConSusCodigos) {
  using TPago = QStringList;
  const struct {
    const char* Caso;
    TPedido Pedido;
    // Name, code and amount of each payment in the order expected, which is not the order of the
    // request's members: cash goes second and the transfer after the three that share code 99.
    std::vector<TPago> Pagos;
  } casos[] = {
      {"todos los medios",
       {.Tarjeta = 10,
        .MercadoPago = 30,
        .Efectivo = 20,
        .Transferencia = 60,
        .Cheque = 70,
        .QRBind = 40,
        .SuperPos = 50},
       {{"TARJETA", "20", "1000"},
        {"EFECTIVO", "8", "2000"},
        {"MERCADO PAGO", "99", "3000"},
        {"QR BIND", "99", "4000"},
        {"SUPER POS", "99", "5000"},
        {"TRANSFERENCIA", "23", "6000"},
        {"CHEQUE", "3", "7000"}}},
      // The account pays what the sale owes, not what the last line sent happens to be.
      {"venta a cuenta corriente",
       {.CuentaCorriente = true, .Efectivo = 5, .MontoCuentaCorriente = 201},
       {{"CUENTA CORRIENTE", "6", "20100"}}},
      {"solo Mercado Pago", {.MercadoPago = 201}, {{"MERCADO PAGO", "99", "20100"}}},
      {"los importes nulos o negativos no se pagan",
       {.Tarjeta = -1, .Efectivo = 0, .Cheque = 201},
       {{"CHEQUE", "3", "20100"}}},
  };
  // The three lines come to 121 + 50 + 30 = 201, the amount charged to the account; the last one
  // alone is 30, so a payment taken from it would show.
  AgregarLinea({.Nombre = "Cafe"});
  AgregarLinea({.Nombre = "Torta", .PrecioU = 50});
  AgregarLinea({.Nombre = "Medialuna", .PrecioU = 30});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();

    const TResultado r = Imprimir(c.Pedido);

    EXPECT_EQ(r.Error, QString());
    std::vector<TPago> pagos;
    for (const TEntradaEpson& e : impresora.Diario())
      if (e.Comando == "0B05") {
        // These four fields are the same for every means of payment, so they are checked here and
        // left out of the table.
        EXPECT_EQ(e.Campos.mid(1, 4), QStringList({"", "1", "", ""}));
        pagos.push_back({e.Campos[0], e.Campos[5], e.Campos[6]});
      }
    EXPECT_EQ(pagos, c.Pagos);
  }
}

// Adjustments go out as 0B04 after the last line and before the first payment. The general
// discount comes first, then the promotions grouped by legend.
TEST_F(ComprobanteEpson2G, ElDescuentoGeneralVaAntesDeLasPromocionesTrasLasLineas) {
  using TAjuste = QStringList;
  const struct {
    const char* Caso;
    QString Tipo;
    int Version;
    std::vector<TLinea> Lineas;
    // Legend, amount with two decimals, rate, and two fixed fields. The two promotions of 5 join
    // as 1000 at 2100, the rate of Torta, though Medialuna is at 10.5. An A takes its amounts
    // without adding VAT, and a surcharge is a discount below zero: -5 is -500. With version 20
    // the line's own legend gives way to PROMOCIONES.
    std::vector<TAjuste> Ajustes;
  } casos[] = {
      // 10 off a B line at 21 % is 12.10 with its VAT; two legends equal but for case and blanks
      // make one promotion, at the rate of the line that opened it.
      {"B con descuento y promociones",
       "FCB",
       22,
       {{.Nombre = "Cafe", .Descuentos = 10},
        {.Nombre = "Torta", .PrecioU = 200, .Promociones = 5, .Leyenda = " 2x1 cafe"},
        {.Nombre = "Medialuna", .PrecioU = 100, .PorcIVA = 10.5, .Promociones = 5, .Leyenda = "2X1 CAFE "}},
       {{"DESCUENTO GENERAL", "1210", "000", "0", "7"}, {"2X1 CAFE", "1000", "2100", "0", "7"}}},
      {"un recargo en una A",
       "FCA",
       22,
       {{.Nombre = "Cafe", .Descuentos = -5}},
       {{"DESCUENTO GENERAL", "-500", "000", "0", "7"}}},
      {"con los datos de la version 20",
       "FCB",
       20,
       {{.Nombre = "Cafe", .PorcIVA = 10.5, .Promociones = 5, .Leyenda = "2x1"}},
       {{"PROMOCIONES", "500", "1050", "0", "7"}}},
  };
  FijarCliente("Acme SA", "Responsable Inscripto", "30-71234567-8");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    VersionParametros = c.Version;
    Renglones->EmptyTable();
    for (const TLinea& l : c.Lineas) AgregarLinea(l);

    const TResultado r = Imprimir({.Tipo = c.Tipo, .Efectivo = 500});

    EXPECT_EQ(r.Error, QString());
    QStringList orden;
    std::vector<TAjuste> ajustes;
    for (const TEntradaEpson& e : impresora.Diario()) {
      // Repeated commands in a row count once, so the same sequence serves a case of one line and
      // another of three lines with two adjustments. A promotion sent between two lines would
      // still break it.
      if (orden.isEmpty() || orden.last() != e.Comando) orden << e.Comando;
      if (e.Comando == "0B04") ajustes.push_back(e.Campos);
    }
    EXPECT_EQ(orden, QStringList({"0B01", "0B02", "0B04", "0B05", "0B06", "0830"}));
    EXPECT_EQ(ajustes, c.Ajustes);
  }
}

// The same line is printed under both versions. With version 22 the internal tax travels in its
// own field with four decimals, 10 as 100000; with version 20 that field is zero and the price is
// 131 / 1.21 = 108.2645, sent as 1082645.
TEST_F(ComprobanteEpson2G, ElImpuestoInternoSeDescuentaDelPrecioDesdeLaVersion21) {
  const struct {
    int Version;
    QString Interno, Precio;
  } casos[] = {
      // 131 with 10 of internal tax is 121 taxed: 100 net.
      {22, "100000", "1000000"},
      // Before version 21 the tax is not known apart: the whole price goes net of VAT.
      {20, "00000", "1082645"},
  };
  AgregarLinea({.Nombre = "Vino", .PrecioU = 131, .ImpInterno = 10});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Version);
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar());
    IPImpresora = impresora.Direccion();
    VersionParametros = c.Version;

    EXPECT_EQ(Imprimir({.Efectivo = 131}).Error, QString());

    const auto diario = impresora.Diario();
    ASSERT_GE(diario.size(), 2u);
    EXPECT_EQ(diario[1].Campos[6], c.Precio);
    EXPECT_EQ(diario[1].Campos[8], c.Interno);
  }
}

TEST_F(ComprobanteEpson2G, LoQueSeRechazaSinLaImpresoraNoEnviaNadaNiAbreElCajon) {
  const struct {
    const char* Caso;
    QString Tipo;
    // Spoils one thing in a sale that is otherwise fit to print, so the message can come from
    // nothing else. The codes and categories are compared with their case: "fcb" and "responsable
    // inscripto" are unknown.
    std::function<void()> Preparar;
    QString Mensaje;
  } casos[] = {
      {"un pendiente", "PSP", [] {}, kErrorTipoComprobante},
      {"un tique", "TIQ", [] {}, kErrorTipoComprobante},
      {"un codigo en minusculas", "fcb", [] {}, kErrorTipoComprobante},
      {"sin cliente", "FCB", [this] { Clientes->EmptyTable(); }, kErrorClienteVacio},
      {"el punto de venta sin categoria", "FCB", [this] { FijarCondicionEmpresa("Gremio"); }, kErrorTipoPuntoVenta},
      {"el cliente sin categoria", "FCB", [this] { FijarCliente("Acme SA", "responsable inscripto"); },
       kErrorTipoCliente},
  };
  // With the drawer switched on, its command would be the first one sent; the empty journal below
  // therefore also shows that the checks come before the drawer.
  AbrirCajonDeDinero = true;
  AgregarLinea({.Nombre = "Cafe"});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // Undoes what the previous case spoiled, before this one spoils its own.
    FijarCondicionEmpresa("Responsable Inscripto");
    FijarCliente("Consumidor Final", "Consumidor Final");
    c.Preparar();

    const TResultado r = Imprimir({.Tipo = c.Tipo, .Efectivo = 121});

    EXPECT_EQ(r.Error, c.Mensaje);
    EXPECT_FALSE(r.Impreso);
    EXPECT_FALSE(ImpresionEnCurso);
    EXPECT_EQ(Comandos(), QStringList());
  }
  // A category that is not known is logged as 0, together with the text that was looked up.
  EXPECT_FALSE(Log().filter("sCondicionIVA = GremioiCategoriaPOS = 0").isEmpty());
}

// Each position of the sequence fails once, refused and then unanswered. From the opening on, a
// failure must send the cancel of that kind of document and nothing else, and free the printing
// flag.
TEST_F(ComprobanteEpson2G, CadaComandoRechazadoCancelaElDocumentoYLiberaLaImpresion) {
  const QString texto = TextoDeCodigo("0304");
  const struct {
    const char* Caso;
    TPedido Pedido;
    // The full sequence of a run that goes through, with the drawer's 0707 in front. Mensajes runs
    // parallel to it, position by position, so a command added here needs its message there.
    QStringList Comandos;
    QStringList Mensajes;  // per command refused; empty: the document still prints
    QString Cancelar;
  } casos[] = {
      {"factura",
       {.Tipo = "FCB", .Tarjeta = 100, .Efectivo = 200},
       {"0707", "0B01", "0B02", "0B02", "0B04", "0B04", "0B05", "0B05", "0B06", "0830"},
       {"", kErrorApertura + kCRLF + texto, kErrorEnProducto + "Cafe" + kCRLF + texto,
        kErrorEnProducto + "Torta" + kCRLF + texto, kErrorEnPromocion + "DESCUENTO GENERAL" + kCRLF + texto,
        kErrorEnPromocion + "2X1" + kCRLF + texto, kErrorEnMedioDePago + kCRLF + texto,
        kErrorEnMedioDePago + kCRLF + texto, kErrorAlCerrar + kCRLF + texto, kErrorAlCerrar + kCRLF + texto},
       "0B07"},
      {"nota de credito",
       {.Tipo = "NCB", .NotaCredito = true, .Asociado = "082-00003-00001234"},
       {"0707", "0D01", "0D02", "0D02", "0D04", "0D04", "0D06", "0830"},
       {"", kErrorApertura + kCRLF + texto, kErrorEnProducto + "Cafe" + kCRLF + texto,
        kErrorEnProducto + "Torta" + kCRLF + texto, kErrorEnPromocion + "DESCUENTO GENERAL" + kCRLF + texto,
        kErrorEnPromocion + "2X1" + kCRLF + texto, kErrorAlCerrar + kCRLF + texto, kErrorAlCerrar + kCRLF + texto},
       "0D07"},
  };
  AbrirCajonDeDinero = true;
  // One line with a discount and another with a promotion make both adjustments appear, so that
  // each 0B04 gets its turn to fail.
  AgregarLinea({.Nombre = "Cafe", .Descuentos = 10});
  AgregarLinea({.Nombre = "Torta", .PrecioU = 200, .Promociones = 5, .Leyenda = "2x1"});
  // The printer refuses the n-th command, or goes quiet at it: the routine raises the step's
  // message or the driver's own.
  for (const bool callada : {false, true}) {
    for (const auto& c : casos) {
      for (int n = 1; n <= c.Comandos.size(); ++n) {
        SCOPED_TRACE(QStringLiteral("%1, %2 el comando %3 (%4)")
                         .arg(c.Caso, callada ? "sin respuesta a" : "rechazado")
                         .arg(n)
                         .arg(c.Comandos[n - 1])
                         .toStdString());
        // The fault is set by the number of the request, so each run needs a printer that has not
        // counted any yet.
        TImpresoraEpsonHttp impresora;
        ASSERT_TRUE(impresora.Iniciar());
        IPImpresora = impresora.Direccion();
        if (callada) impresora.ResponderCuerpoEnPeticion(n, {});
        else impresora.ResponderCodigoEnPeticion(n, "0304");

        const TResultado r = Imprimir(c.Pedido);

        // Position 1 is the drawer, whose failure raises nothing. After it, silence gives the
        // driver's message whatever the step, and a refusal gives the step's own.
        const QString mensaje = n == 1 ? QString() : callada ? kSinDatosImpresoraTM900 : c.Mensajes[n - 1];
        EXPECT_EQ(r.Error, mensaje);
        EXPECT_FALSE(ImpresionEnCurso);
        QStringList comandos;
        for (const TEntradaEpson& e : impresora.Diario()) comandos << e.Comando;
        if (mensaje.isEmpty()) {
          // The drawer's refusal stays out of the document.
          EXPECT_EQ(comandos, c.Comandos);
          EXPECT_TRUE(r.Impreso);
        } else {
          // The failing command is in the journal as well: for n = 3 on the invoice it reads 0707,
          // 0B01, 0B02 and then 0B07.
          EXPECT_EQ(comandos, c.Comandos.mid(0, n) + QStringList{c.Cancelar});
          // Impreso turns true once the opening is accepted, the second command, and stays so
          // although the document is cancelled later. It does not mean that the sale finished:
          // Error has to be read with it.
          EXPECT_EQ(r.Impreso, n > 2);
        }
      }
    }
  }
}

TEST_F(ComprobanteEpson2G, UnCierreSinNumeroNoDaElComprobantePorImpreso) {
  AgregarLinea({.Nombre = "Cafe"});
  // The printer closed the document but its answer to the number carries none: a sale stored
  // under 0 could not be found on the printer again.
  Impresora.ResponderCuerpoEnPeticion(5, R"({"return code":"0000","fields":["82"]})");

  const TResultado r = Imprimir({.Efectivo = 121});

  // Just the start is compared: the step's message must come first, and the detail after it is
  // left open.
  EXPECT_TRUE(r.Error.startsWith(kErrorAlCerrar + kCRLF)) << r.Error.toStdString();
  EXPECT_EQ(r.Numero, -1);
  EXPECT_FALSE(ImpresionEnCurso);
  // The cancel goes out even though the closing itself, 0B06, was accepted: without a number the
  // run counts as failed.
  EXPECT_EQ(Comandos(), QStringList({"0B01", "0B02", "0B05", "0B06", "0830", "0B07"}));
}

TEST_F(ComprobanteEpson2G, UnaImpresoraQueNoContestaDaSuMensajeYLiberaLaImpresion) {
  AgregarLinea({.Nombre = "Cafe"});
  // The connection is refused before a request can arrive, so the journal stays empty and shows no
  // cancel either. The message is the same as for a printer that takes the request and stays
  // silent.
  Impresora.Servidor().RechazarConexiones(true);

  const TResultado r = Imprimir({.Efectivo = 121});

  EXPECT_EQ(r.Error, kSinDatosImpresoraTM900);
  EXPECT_FALSE(r.Impreso);
  EXPECT_FALSE(ImpresionEnCurso);
  EXPECT_EQ(Comandos(), QStringList());
}

TEST_F(ComprobanteEpson2G, MientrasOtroDocumentoImprimeSeRechazaSinEnviarNada) {
  AgregarLinea({.Nombre = "Cafe"});
  // A document of another routine holds the flag: this one leaves it as it found it.
  ImpresionEnCurso = true;
  TResultado r = Imprimir({.Efectivo = 121});
  EXPECT_EQ(r.Error, kYaSeEstaImprimiendo);
  EXPECT_FALSE(r.Impreso);
  EXPECT_TRUE(ImpresionEnCurso);
  EXPECT_EQ(Comandos(), QStringList());
  // The run that was rejected does not own the flag and must not clear it, so the test does it
  // before the second part.
  ImpresionEnCurso = false;

  // Two documents at once: the first is held at its opening by a printer that has not answered.
  Impresora.RetenerSiguiente();
  TResultado primero;
  // Runs apart because it blocks on the held opening; primero belongs to that thread until the
  // join.
  std::thread hilo([&] { primero = Imprimir({.Efectivo = 121}); });
  // Waits for the opening to reach the printer. By then the first run has taken the flag, so the
  // second is sure to find it set, whatever the order of the threads.
  ASSERT_TRUE(Impresora.Servidor().EsperarDiario(1));
  const TResultado segundo = Imprimir({.Efectivo = 121});
  // The second comes back at once with the rejection, while the first is still waiting, and adds
  // nothing to the journal.
  EXPECT_EQ(segundo.Error, kYaSeEstaImprimiendo);
  EXPECT_EQ(Comandos(), QStringList({"0B01"}));
  Impresora.Servidor().Soltar();
  hilo.join();
  // Being let go does not give the held opening a usable answer: the first run ends as with a
  // silent printer, sends its cancel and clears the flag it had taken.
  EXPECT_EQ(primero.Error, kSinDatosImpresoraTM900);
  EXPECT_EQ(Comandos(), QStringList({"0B01", "0B07"}));
  EXPECT_FALSE(ImpresionEnCurso);
}

TEST_F(ComprobanteEpson2G, LasPausasSiguenALaMarcaYAlDominio) {
  TLazCFComponente fiscat;
  fiscat.SetMarca(TLazCFMarca::cfMarcaFiscat);
  const struct {
    const char* Caso;
    QString Dominio;
    double PorcDGR;
    TLazCF* Principal;
    // Two lines give 100 each. The shop's domain, whatever its case, adds one 200 at the end if
    // the lines carry a perception. With the serial printer of that make the pauses per line go
    // away and the 200 remains.
    std::vector<int> Pausas;
  } casos[] = {
      {"una pausa por linea", "demo", 3, nullptr, {100, 100}},
      // Where the serial printer takes its perceptions, this shop's printer is given time.
      {"la percepcion de la tienda", "TiendaOrvella", 3, nullptr, {100, 100, 200}},
      {"la tienda sin percepcion", "tiendaorvella", 0, nullptr, {100, 100}},
      {"la impresora serie es Fiscat", "tiendaorvella", 3, &fiscat, {200}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    sDominio = c.Dominio;
    // The serial driver is global and is consulted even though this document goes to the network
    // printer.
    InstalarDriverImpresoraFiscal(c.Principal);
    Renglones->EmptyTable();
    AgregarLinea({.Nombre = "Cafe", .PorcDGR = c.PorcDGR});
    AgregarLinea({.Nombre = "Torta", .PorcDGR = c.PorcDGR});
    Pausas.clear();

    const TResultado r = Imprimir({.Efectivo = 242});

    // Taken out before the checks: the driver may be the local fiscat, which ends with this test
    // and must not stay installed.
    InstalarDriverImpresoraFiscal(nullptr);
    EXPECT_EQ(r.Error, QString());
    EXPECT_EQ(Pausas, c.Pausas);
  }
  // No perception line goes to this printer.
  for (const QString& comando : Comandos()) EXPECT_NE(comando, "0B20");
}

// Needs no printer, as it is a plain function over the text. The phrase is looked for anywhere in
// it and with its case; the advice is added at the very end, after "(7)" in the second case, and
// other texts come back unchanged.
TEST(ComprobanteEpson2GTexto, UnCampoFaltanteDeLaAperturaAconsejaRevisarElCliente) {
  const struct {
    QString Texto, Esperado;
  } casos[] = {
      {"Campo no opcional", "Campo no opcional. Revise si esta cargado el CUIT, Domicilio y Localidad en el cliente."},
      {"Error: Campo no opcional (7)",
       "Error: Campo no opcional (7). Revise si esta cargado el CUIT, Domicilio y Localidad en el cliente."},
      {"CUIT inválido", "CUIT inválido"},
      {"campo no opcional", "campo no opcional"},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoErrorAperturaEpson2G(c.Texto), c.Esperado);
}

}  // namespace
