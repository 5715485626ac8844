// The ticket of a saved sale on ESC/POS: golden files of the reprint (read back by
// decodificar_escpos.py), the edge cases of the stored values and lookups, and the reprint
// reaching a network printer through the spooler and an installed one through CUPS.
#include "checkout/uimpresioncobro.h"
#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "printing/ureimpresionventa_ticket.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TMemTable> Tabla(const std::vector<std::pair<const char*, TTipoCampo>>& campos) {
  auto t = std::make_unique<TMemTable>();
  for (const auto& [nombre, tipo] : campos) t->AddFieldDef(QString::fromLatin1(nombre), tipo, tipo == TTipoCampo::Texto ? 200 : 0);
  t->CreateTable();
  t->Open();
  return t;
}

const QString kUrlQR = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=guardado");

// A stored sale as the sales list reads it (its row and its items), and the main window's
// lookups: the customer "Juan Pérez" (id cli-1), the sellers Gomez (V1) and Ruiz (V2), two
// catalogue products and the "2x1 Gaseosas" promotion.
class TicketGuardado : public EntornoDocumentos {
public:
  void SetUp() override {
    EntornoDocumentos::SetUp();
    ventas = Tabla({{"id", TTipoCampo::Texto},         {"idCliente", TTipoCampo::Texto}, {"fDocumento", TTipoCampo::Texto},
                    {"sCodVendedor", TTipoCampo::Texto}, {"rTotNeto", TTipoCampo::Flotante}, {"rTotBruto", TTipoCampo::Flotante},
                    {"CAE", TTipoCampo::Texto},        {"idPVCAEA", TTipoCampo::Texto},  {"idTipoDoc", TTipoCampo::Texto},
                    {"sDNI", TTipoCampo::Texto},       {"sCuit", TTipoCampo::Texto},     {"fQR", TTipoCampo::Texto},
                    {"idNumDoc", TTipoCampo::Texto}});
    items = Tabla({{"rCantidad", TTipoCampo::Flotante},  {"rPrecioU", TTipoCampo::Texto},     {"rNeto", TTipoCampo::Flotante},
                   {"rDescuentos", TTipoCampo::Flotante}, {"rPromociones", TTipoCampo::Flotante}, {"rPorcIVA", TTipoCampo::Flotante},
                   {"rPorcDGR", TTipoCampo::Flotante},   {"rValorImpInterno", TTipoCampo::Flotante}, {"idProducto", TTipoCampo::Texto},
                   {"sProducto", TTipoCampo::Texto},     {"idPromocion", TTipoCampo::Texto},  {"rPorcOtrosImpuestos", TTipoCampo::Flotante}});
    clientes = Tabla({{"id", TTipoCampo::Texto},        {"sRazonSocial", TTipoCampo::Texto}, {"sCodCliente", TTipoCampo::Texto},
                      {"sCondicionIVA", TTipoCampo::Texto}, {"sDocumento", TTipoCampo::Texto}, {"sCUIT", TTipoCampo::Texto},
                      {"sDomicilio", TTipoCampo::Texto}, {"sLocalidad", TTipoCampo::Texto},  {"sTelefono", TTipoCampo::Texto}});
    vendedores = Tabla({{"sCodVendedor", TTipoCampo::Texto}, {"sApellido", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
    productos = Tabla({{"id", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto}});
    promociones = Tabla({{"id", TTipoCampo::Texto}, {"sLeyendaTicket", TTipoCampo::Texto}});
    Cliente(QStringLiteral("Juan Pérez"), QStringLiteral("Responsable Inscripto"), QStringLiteral("20123456786"));
    vendedores->AgregarFila({QStringLiteral("V1"), QStringLiteral("Gomez"), QStringLiteral("Ana")});
    vendedores->AgregarFila({QStringLiteral("V2"), QStringLiteral("Ruiz"), QStringLiteral("Luis")});
    vendedores->First();
    productos->AgregarFila({QStringLiteral("p-1"), QStringLiteral("Medialunas de manteca")});
    productos->AgregarFila({QStringLiteral("p-2"), QStringLiteral("Gaseosa 1,5 l")});
    productos->First();
    promociones->AgregarFila({QStringLiteral("promo-1"), QStringLiteral(" 2x1 Gaseosas ")});
    promociones->AgregarFila({QStringLiteral("promo-2"), QStringLiteral("2X1 GASEOSAS")});
    InstalarGenerarURLQRAfip([](const TQRFE&) { return kUrlQR; });
  }
  void TearDown() override {
    (void)TTCPPrinter::EsperarTodos(5000);
    InstalarGenerarURLQRAfip({});
    EntornoDocumentos::TearDown();
  }

  void Cliente(const QString& nombre, const QString& condicion, const QString& cuit, const QVariant& documento = {}) {
    clientes->EmptyTable();
    clientes->AgregarFila({QStringLiteral("cli-1"), nombre, QStringLiteral("C0042"), condicion, documento, cuit,
                           QStringLiteral("Av. Siempre Viva 742"), QStringLiteral("Rosario"), QStringLiteral("341-5550000")});
    clientes->First();
  }
  // The sale row: document, totals, CAE (empty: null).
  void Venta(const QString& tipo, double neto, double bruto, const QString& cae = {}) {
    ventas->EmptyTable();
    ventas->AgregarFila({QStringLiteral("venta-1"), QStringLiteral("cli-1"), QStringLiteral("13/03/2025 18:45:30"),
                         QStringLiteral("V2"), neto, bruto, cae.isEmpty() ? QVariant() : QVariant(cae), QStringLiteral("0"), tipo,
                         QString(), QStringLiteral("20123456786"), QStringLiteral("2025-03-13"), QStringLiteral("1234")});
    ventas->First();
    a = {};
    a.TipoComprobante = tipo;
    a.NumeroComprobante = 1234;
    a.Impresora = Impresora;
    if (!cae.isEmpty()) {
      a.CAE = cae;
      a.CAEFchVto = QStringLiteral("20250323");
    }
  }
  void Item(double cantidad, const QVariant& precio, double neto, const QString& idProducto, const QString& producto,
            double descuentos = 0, double promociones = 0, const QString& idPromocion = {}, double iva = 21, double dgr = 0,
            double internos = 0) {
    items->AgregarFila({cantidad, precio, neto, descuentos, promociones, iva, dgr, internos, idProducto, producto,
                        idPromocion.isEmpty() ? QVariant() : QVariant(idPromocion), 0.0});
  }
  // An electronic FCB: a discount at 21 % and 3 %, two promotions whose legends differ in case and
  // blanks, a product gone from the catalogue with an internal tax.
  void VentaFCBElectronica() {
    iTipo = 3;
    Cliente(QStringLiteral("Lucia Ramos"), QStringLiteral("Consumidor Final"), QString(), QStringLiteral("30111222"));
    Venta(QStringLiteral("FCB"), 1000, 1100, QStringLiteral("75123456789012"));
    Item(6, QStringLiteral("75"), 371.9008, QStringLiteral("p-1"), QStringLiteral("MEDIALUNAS"), 100, 0, {}, 21, 3);
    Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-1"));
    Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-2"));
    Item(3, QStringLiteral("50"), 123.9669, QStringLiteral("p-borrado"), QStringLiteral("Alfajor de maicena"), 0, 0, {}, 21, 0, 10);
  }
  // The usual stored lines: six croissants and a soft drink at 21 %.
  void ItemsDeSiempre() {
    Item(6, QStringLiteral("75"), 371.9008, QStringLiteral("p-1"), QStringLiteral("MEDIALUNAS"));
    Item(2, QStringLiteral("150"), 247.9339, QStringLiteral("p-2"), QStringLiteral("GASEOSA"));
  }
  TDatosTicketGuardado Datos() {
    return {ventas.get(), items.get(), clientes.get(), vendedores.get(), productos.get(), promociones.get()};
  }
  QByteArray Armar(const TVentaEnPantallaTicket& p = {}) { return ArmarTicketGuardado(a, Datos(), p).join(); }
  // The printed text without the line ends, for reading a case.
  QString Texto(const TVentaEnPantallaTicket& p = {}) { return QString::fromLatin1(Armar(p)); }

  std::unique_ptr<TMemTable> ventas, items, clientes, vendedores, productos, promociones;
  TArgumentosTicketGuardado a;
};

TEST_F(TicketGuardado, CasosDeLosDorados) {
  struct Caso {
    const char* nombre;
    std::function<void(TicketGuardado&)> preparar;
  };
  const std::vector<Caso> casos = {
      // A ticket: the simple header at the present time, the customer, the legend, the copy marks.
      {"reimpresion_psp",
       [](TicketGuardado& t) {
         t.Venta(QStringLiteral("PSP"), 619.8347, 750);
         t.ItemsDeSiempre();
       }},
      // The seller, the summary of discount and promotions, the deleted product, the
      // transparency block and the QR.
      {"reimpresion_fcb_electronica", [](TicketGuardado& t) { t.VentaFCBElectronica(); }},
      // An FCA on 58 mm paper: each line at its net, the net subtotal and the VAT pair per rate.
      {"reimpresion_fca_58mm",
       [](TicketGuardado& t) {
         iTipo = 3;
         AnchoLineaImpresora = 32;
         t.Venta(QStringLiteral("FCA"), 21000, 25305, QStringLiteral("75123456789012"));
         t.Item(2, QStringLiteral("12100"), 20000, QStringLiteral("p-1"), QStringLiteral("HARINA"));
         t.Item(1, QStringLiteral("1105"), 1000, QStringLiteral("p-2"), QStringLiteral("PAN RALLADO"), 0, 0, {}, 10.5);
       }},
      // Panama: the CUFE heading and block, the processing date five hours on, the lookup QR.
      {"reimpresion_panama_cufe",
       [](TicketGuardado& t) {
         iTipo = 3;
         sPais = QStringLiteral("Panama");
         LeyendaProveedorFEPanama = QStringLiteral("Validado por el PAC autorizado Ejemplo SA, RUC 155-1-2025, Res. 201-0001");
         t.Venta(QStringLiteral("FCB"), 619.8347, 750, QStringLiteral("75123456789012"));
         t.ItemsDeSiempre();
         t.a.CUFE = QStringLiteral("FE0120000155123-1-2025-000120250314000000001234");
         t.a.Protocolo = QStringLiteral("20250000000000001234");
         t.a.FechaProceso = QStringLiteral("2025-03-13T18:45:30-05:00");
         t.a.DireccionConsulta = QStringLiteral("https://dgi-fep.mef.gob.pa/Consultas/FacturasPorCUFE?CUFE=FE012");
         t.a.DireccionQR = t.a.DireccionConsulta;
       }},
      // A credit note outside Argentina: the fiscal header, the title without letter or label.
      {"reimpresion_ncp_exterior",
       [](TicketGuardado& t) {
         sPais = QStringLiteral("Uruguay");
         t.Venta(QStringLiteral("NCP"), 619.8347, 750);
         t.ItemsDeSiempre();
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    c.preparar(*this);
    CompararConDorado(QString::fromLatin1(c.nombre), Armar());
  }
}

TEST_F(TicketGuardado, LosTotalesSalenDeLosRenglonesGuardados) {
  const QString sep = SufijoRegional() == QStringLiteral("es_AR") ? QStringLiteral(",") : QStringLiteral(".");
  iTipo = 3;
  // On an FCB a discount of 100 at 21 % VAT and 3 % IIBB is 124 of general discount; an internal
  // tax of 10 on three units counts 10.
  Venta(QStringLiteral("FCB"), 1000, 1100, QStringLiteral("75123456789012"));
  Item(1, QStringLiteral("200"), 165.2893, QStringLiteral("p-1"), QStringLiteral("X"), 100, 0, {}, 21, 3);
  Item(3, QStringLiteral("50"), 123.9669, QStringLiteral("p-2"), QStringLiteral("Y"), 0, 0, {}, 21, 0, 10);
  QString t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("DESCUENTO GENERAL") + QString(16, QLatin1Char(' ')) + QStringLiteral("-124") + sep +
                         QStringLiteral("00")))
      << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("OTROS IMP. NAC. INDIRECTOS:") + QString(9, QLatin1Char(' ')) + QStringLiteral("$10") + sep +
                         QStringLiteral("00\r\n")))
      << t.toStdString();
  // The amount of a letter other than A is the unit price times the quantity, 0 when the price
  // cannot be read.
  EXPECT_TRUE(t.contains(QStringLiteral("3") + sep + QStringLiteral("0000 X 50") + sep + QStringLiteral("00")));
  EXPECT_TRUE(t.contains(QStringLiteral("150") + sep + QStringLiteral("00")));
  items->EmptyTable();
  Item(2, QStringLiteral("no es precio"), 100, QStringLiteral("p-1"), QStringLiteral("X"));
  t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("2") + sep + QStringLiteral("0000 X 0") + sep + QStringLiteral("00"))) << t.toStdString();
  // The total is the stored gross total, not the lines'.
  EXPECT_TRUE(t.contains(QStringLiteral("TOTAL:     $1") + (sep == "," ? "." : ",") + QStringLiteral("100") + sep +
                         QStringLiteral("00")));
  // On an FCA the promotion summary comes before the net subtotal, one line for both legends.
  Venta(QStringLiteral("FCA"), 247.9338, 300, QStringLiteral("75123456789012"));
  items->EmptyTable();
  Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-1"));
  Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-2"));
  t = Texto();
  EXPECT_EQ(t.count(QStringLiteral("2X1 GASEOSAS")), 1);
  EXPECT_TRUE(t.contains(QStringLiteral("2X1 GASEOSAS") + QString(21, QLatin1Char(' ')) + QStringLiteral("-82") + sep +
                         QStringLiteral("64")))
      << t.toStdString();
  EXPECT_LT(t.indexOf(QStringLiteral("2X1 GASEOSAS")), t.indexOf(QStringLiteral("SUBTOTAL:          $247") + sep + QStringLiteral("93")));
}

TEST_F(TicketGuardado, LosDatosDeLaPantallaSoloDuranteUnCobro) {
  Venta(QStringLiteral("FCB"), 619.8347, 750);
  ItemsDeSiempre();
  iTipo = 3;
  TVentaEnPantallaTicket p;
  p.Nombre = QStringLiteral("Nombre tecleado");
  p.Domicilio = QStringLiteral("Domicilio tecleado");
  p.Telefono = QStringLiteral("555-0101");
  p.Leyenda = QStringLiteral("Servicio de lunch");
  p.CantidadLeyenda = QStringLiteral("2");
  p.Total = 999;
  // Outside a charge none of them is read.
  QString t = Texto(p);
  EXPECT_FALSE(t.contains(QStringLiteral("tecleado")));
  EXPECT_FALSE(t.contains(QStringLiteral("Servicio de lunch")));
  EXPECT_TRUE(t.contains(QStringLiteral("Telefono: 341-5550000")));
  // During one, the typed values replace the stored ones and the legend line comes before every
  // stored item line.
  p.ProcesoEnCurso = true;
  t = Texto(p);
  EXPECT_TRUE(t.contains(QStringLiteral("Nombre tecleado")) && t.contains(QStringLiteral("Domicilio tecleado")));
  EXPECT_TRUE(t.contains(QStringLiteral("Telefono: 555-0101")));
  const int leyenda = int(t.indexOf(QStringLiteral("X Servicio de lunch")));
  EXPECT_GT(leyenda, 0);
  EXPECT_GT(t.indexOf(QStringLiteral("Medialunas de manteca")), leyenda);
  EXPECT_GT(t.indexOf(QStringLiteral("Gaseosa 1,5 l")), leyenda);
  // The final consumer and the simple header print the stored customer alone.
  Cliente(QStringLiteral("CONSUMIDOR FINAL"), QStringLiteral("Consumidor Final"), QString());
  EXPECT_FALSE(Texto(p).contains(QStringLiteral("tecleado")));
  Cliente(QStringLiteral("Juan Pérez"), QStringLiteral("Responsable Inscripto"), QStringLiteral("20123456786"));
  iTipo = 1;
  t = Texto(p);
  EXPECT_FALSE(t.contains(QStringLiteral("tecleado")));
  EXPECT_TRUE(t.contains(QStringLiteral("Telefono: 341-5550000")));
}

TEST_F(TicketGuardado, ClientesYBusquedas) {
  iTipo = 3;
  Venta(QStringLiteral("FCB"), 619.8347, 750, QStringLiteral("75123456789012"));
  ItemsDeSiempre();
  // A final consumer not named so gets "DNI: " and its document; one named so, its name alone.
  Cliente(QStringLiteral("Lucia Ramos"), QStringLiteral("Consumidor Final"), QString(), QStringLiteral("30111222"));
  QString t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("Lucia Ramos\r\nCodigo:C0042\r\nDNI: 30111222\r\n"))) << t.toStdString();
  Cliente(QStringLiteral("CONSUMIDOR FINAL"), QStringLiteral("Consumidor Final"), QString(), QStringLiteral("30111222"));
  t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("CONSUMIDOR FINAL\r\n"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Codigo:")));
  EXPECT_FALSE(t.contains(QStringLiteral("DNI:")));
  // The customer not found: no customer block; the seller not found: no seller line.
  clientes->EmptyTable();
  ventas->Edit();
  ventas->FieldByName(QStringLiteral("sCodVendedor")).SetAsString(QStringLiteral("V9"));
  ventas->Post();
  t = Texto();
  EXPECT_FALSE(t.contains(QStringLiteral("Codigo:")));
  EXPECT_FALSE(t.contains(QStringLiteral("VENDEDOR")));
  // The sale's seller, found, with more than one seller in the table; the lookups' current
  // records are put back.
  ventas->Edit();
  ventas->FieldByName(QStringLiteral("sCodVendedor")).SetAsString(QStringLiteral("V2"));
  ventas->Post();
  vendedores->First();
  t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("VENDEDOR : Ruiz, Luis")));
  EXPECT_EQ(vendedores->FieldByName(QStringLiteral("sCodVendedor")).AsString(), QStringLiteral("V1"));
  // A promotion whose row is gone: "PROMOCIONES"; before version 22 always.
  items->EmptyTable();
  Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-9"));
  EXPECT_TRUE(Texto().contains(QStringLiteral("PROMOCIONES")));
  items->EmptyTable();
  Item(2, QStringLiteral("100"), 123.9669, QStringLiteral("p-2"), QStringLiteral("GASEOSA"), 0, 41.3223, QStringLiteral("promo-1"));
  EXPECT_TRUE(Texto().contains(QStringLiteral("2X1 GASEOSAS")));
  VersionParametros = 21;
  EXPECT_TRUE(Texto().contains(QStringLiteral("PROMOCIONES")));
}

TEST_F(TicketGuardado, ElBloqueElectronico) {
  iTipo = 3;
  ItemsDeSiempre();
  // /ImprimirBarCode 2: no QR, the CAE lines all the same.
  Venta(QStringLiteral("FCB"), 619.8347, 750, QStringLiteral("75123456789012"));
  ImprimirBarCode = 2;
  QString t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("FACTURA ELECTRONICA\r\nCAE: 75123456789012 Vto: 20250323")));
  EXPECT_FALSE(t.contains(QStringLiteral("\x1b\x2a\x21")));
  // The printer's own QR with 1; a stored CAE of five characters or fewer gives none.
  ImprimirBarCode = 1;
  EXPECT_TRUE(Armar().contains(kUrlQR.toLatin1()));
  Venta(QStringLiteral("FCB"), 619.8347, 750, QStringLiteral("12345"));
  EXPECT_FALSE(Armar().contains(kUrlQR.toLatin1()));
  EXPECT_TRUE(Texto().contains(QStringLiteral("CAE: 12345")));
  // Not in production: the homologation notice.
  bFEEnProduccion = false;
  EXPECT_TRUE(Texto().contains(QStringLiteral("FACTURA ELECTRONICA EN HOMOLOGACION")));
  // The number line at 42 columns: date, five blanks, " NRO.T ", number.
  EXPECT_TRUE(Texto().contains(QStringLiteral("13-03-25 18:45:30      NRO.T 0003-00001234\r\n")));
  // Panama with a processing date that cannot be read: no "de " line, the rest printed.
  sPais = QStringLiteral("Panama");
  a.CUFE = QStringLiteral("FE01");
  a.FechaProceso = QStringLiteral("no es fecha");
  t = Texto();
  EXPECT_TRUE(t.contains(QStringLiteral("Protocolo de autorizacion:")));
  EXPECT_FALSE(t.contains(QStringLiteral("\r\nde ")));
  EXPECT_TRUE(t.contains(QStringLiteral("CUFE: FE01")));
  EXPECT_FALSE(t.contains(QStringLiteral("HOMOLOGACION")));
}

TEST_F(TicketGuardado, FallosYPuntoDeVentaSinTipo) {
  Venta(QStringLiteral("PSP"), 619.8347, 750);
  ItemsDeSiempre();
  // A point of sale of type 0 builds and sends nothing.
  iTipo = 0;
  EXPECT_TRUE(ArmarTicketGuardado(a, Datos()).isEmpty());
  iTipo = 1;
  // A column missing from the items reaches the caller; the datasets' controls are let go.
  auto sinNeto = Tabla({{"rCantidad", TTipoCampo::Flotante}, {"rPrecioU", TTipoCampo::Flotante}});
  sinNeto->AgregarFila({1.0, 2.0});
  TDatosTicketGuardado d = Datos();
  d.VentasItems = sinNeto.get();
  EXPECT_ANY_THROW(ArmarTicketGuardado(a, d));
  EXPECT_FALSE(sinNeto->ControlsDisabled());
  EXPECT_FALSE(ventas->ControlsDisabled());
  // A printer that is neither a network nor an installed one: nothing, no error.
  a.Impresora = QStringLiteral("NoExiste");
  EXPECT_NO_THROW(ImprimirPorPOSTicket(a, Datos()));
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

// The whole road: the reprint through the spooler reaches the raw listener of a network printer
// as the golden bytes, and an installed printer gets the same bytes as one raw job of its title.
TEST_F(TicketGuardado, LlegaALaImpresoraDeRedYALaInstalada) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  CantidadDeCopias = 3;  // plays no part: one copy
  VentaFCBElectronica();
  a.Impresora = red.Host();
  ImprimirPorPOSTicket(a, Datos());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
  ASSERT_EQ(archivos.size(), 1);
  {
    QFile f(CarpetaSpooler() + archivos[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"content\":\"Reimprimir Ticket\""));
  }
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  spooler.Print(CarpetaSpooler() + archivos[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  CompararConDorado(QStringLiteral("reimpresion_fcb_electronica"), recibidos[0]);

  TImpresoraIPPPrueba instalada(QStringLiteral("TicketReimpresion"));
  a.Impresora = instalada.Nombre();
  ImprimirPorPOSTicket(a, Datos());
  const QStringList trabajos = instalada.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_documento"))) << trabajos[0].toStdString();
  EXPECT_EQ(instalada.Contenido(trabajos[0]), recibidos[0]);
}

}  // namespace
