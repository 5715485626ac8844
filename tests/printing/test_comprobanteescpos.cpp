// The sale document on ESC/POS: one golden file per case (read back by decodificar_escpos.py),
// and the checks that read best beside the case.
#include "checkout/ubonificacionesmediopago.h"
#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "printing/ucomprobanteescpos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"

#include <QBuffer>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The ESC/POS bytes of a sale ticket are built for many kinds of sale and compared whole with
// golden files, or searched for the fragments that matter. A case starts from Base, adds lines to
// the fixture's tables, adjusts the arguments and passes them to Armar. Part of the input travels
// in globals such as iTipo, sPais or AnchoLineaImpresora, so a second ticket with other data needs
// a new TearDown and SetUp. The helpers are public because the case functions call them through a
// reference to this class.
class ComprobanteESCPOS : public EntornoDocumentos {
public:
  // The amounts fit LineasDeSiempre: 6 × 75 plus 2 × 150 is 750, its net at 21 % is 750 / 1.21 =
  // 619.8347, and 1,000 in cash leaves 250 of change. A case with other lines has to set its own
  // totals unless they also add up to 750. The tables belong to the fixture, so take a new Base
  // after each SetUp.
  TArgumentosComprobanteESCPOS Base() {
    TArgumentosComprobanteESCPOS a;
    a.Renglones = Renglones.get();
    a.Clientes = Clientes.get();
    a.Vendedores = Vendedores.get();
    a.TipoComprobante = QStringLiteral("PSP");
    a.NumeroComprobante = 1234;
    a.Total = 750;
    a.TotalNeto = 619.8347;
    a.Efectivo = 1000;
    return a;
  }
  void LineasDeSiempre() {
    AgregarLineaSimple(QStringLiteral("Medialunas de manteca"), 6, 75);
    AgregarLineaSimple(QStringLiteral("Café con leche"), 2, 150);
  }
  // Sets the point of sale, a global, along with the authorisation data, and leaves the amounts
  // alone. Cases that want another value, such as an empty UrlQR, must change it after this call.
  void Electronica(TArgumentosComprobanteESCPOS& a, const QString& tipo) {
    iTipo = 3;
    a.TipoComprobante = tipo;
    a.CAE = QStringLiteral("75123456789012");
    a.VencimientoCAE = QStringLiteral("20250324");
    a.UrlQR = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsIm5yb0NtcCI6MTIzNH0=");
  }
  // Joining loses the limits between the entries of the list; tests that depend on them call
  // ArmarComprobanteESCPOS directly.
  QByteArray Armar(const TArgumentosComprobanteESCPOS& a) { return ArmarComprobanteESCPOS(a).join(); }
  // A line of 1,000.00 with the customer's 5 %: its row holds the promotion net (41.32) and marked
  // as taken with taxes, as the customer promotion leaves it; the line's total is 950.00.
  void PromocionDelCliente() {
    // The net figures are 1,000 / 1.21 = 826.45 and 50 / 1.21 = 41.32. Their difference, 785.13,
    // is the net of the 950 paid.
    TLinea l = Renglon(QStringLiteral("Yerba mate 1 kg"), 1, 1000, 950, 826.45, 0, 41.32);
    l.LeyendaTicket = QStringLiteral("5% CLIENTE");
    l.PromocionConImpuestos = QStringLiteral("T");
    AgregarLinea(l);
  }
};

TEST_F(ComprobanteESCPOS, CasosDeLosDorados) {
  // The name is also that of the golden file, so renaming a case means renaming its file.
  struct Caso {
    const char* nombre;
    std::function<void(ComprobanteESCPOS&, TArgumentosComprobanteESCPOS&)> preparar;
  };
  const std::vector<Caso> casos = {
      {"psp_argentina", [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS&) { t.LineasDeSiempre(); }},
      {"fcb_electronica",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
         t.AgregarVendedor(QStringLiteral("Gomez"), QStringLiteral("Ana"));
         t.AgregarVendedor(QStringLiteral("Ruiz"), QStringLiteral("Luis"));
         // Clears the cash that Base sets, so the card covers the whole 750.
         a.Efectivo = 0;
         a.Tarjeta = 750;
       }},
      {"fca_dos_alicuotas",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.FijarCliente(QStringLiteral("Molinos del Sur SA"), QStringLiteral("Responsable Inscripto"),
                        QStringLiteral("30-70000000-1"));
         TLinea harina = Renglon(QStringLiteral("Harina 000 x 25 kg"), 2, 12100, 24200, 20000);
         TLinea pan = Renglon(QStringLiteral("Pan rallado"), 1, 1105, 1105, 1000);
         // Renglon is given no rate, so the second one is set here: 1,000 net plus 10.5 % is the
         // 1,105 charged. With the flour's 20,000 net and 24,200 gross, the totals become 21,000
         // and 25,305.
         pan.PorcIVA = 10.5;
         t.AgregarLinea(harina);
         t.AgregarLinea(pan);
         t.Electronica(a, QStringLiteral("FCA"));
         a.Total = 25305;
         a.TotalNeto = 21000;
         a.Efectivo = 0;
         a.Transferencia = 25305;
       }},
      {"ncb_tipo0",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("NCB"));
         // The invoice that the credit note refers to is passed in a global, not in the arguments.
         ComprobanteAsociadoNC = {QStringLiteral("FCB"), 3, 1200};
       }},
      {"ncb_tipo1",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("NCB"));
         ComprobanteAsociadoNC = {QStringLiteral("FCB"), 3, 1200};
         // The only difference from the previous case, so the two golden files show what the
         // operation type changes on a credit note.
         a.TipoOperacion = 1;
       }},
      {"fcb_58mm",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         AnchoLineaImpresora = 32;
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
       }},
      {"psp_cambio_sin_pagos",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         // The 1,000 in cash from Base stays in the arguments, so the golden file fixes what this
         // operation type prints even when a payment is given.
         a.TipoOperacion = 2;
       }},
      {"fcb_leyenda_cantidad_2",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         // 800 less a discount of 50 is 750, so the totals from Base still hold.
         TLinea l = Renglon(QStringLiteral("Torta"), 1, 800, 750, 619.8347, 50);
         t.AgregarLinea(l);
         t.Electronica(a, QStringLiteral("FCB"));
         a.LeyendaImpresion = QStringLiteral("Servicio de lunch");
         a.CantidadLeyendaImpresion = QStringLiteral("2");
       }},
      {"psp_promociones_y_bonificacion",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         TLinea uno = Renglon(QStringLiteral("Gaseosa 1,5 l"), 2, 100, 150, 123.9669, 0, 41.3223);
         uno.LeyendaTicket = QStringLiteral(" 2x1 Gaseosas ");
         TLinea dos = uno;
         // The same legend with other capitals and no outer spaces, so the golden file fixes how
         // two spellings of one promotion are printed.
         dos.LeyendaTicket = QStringLiteral("2X1 GASEOSAS");
         t.AgregarLinea(uno);
         t.AgregarLinea(dos);
         DescripcionBonificacionEfectivo = QStringLiteral("Bonificación efectivo 10%");
         ImporteBonificacionEfectivo = Currency::DesdeDouble(30);
         // Two lines of 150 less the cash discount of 30.
         a.Total = 270;
       }},
      {"fcb_qr_de_la_impresora",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
         ImprimirBarCode = 1;
       }},
      {"fcb_sin_qr_homologacion",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
         // UrlQR is still filled in by Electronica, so the case turns on these settings and not on
         // a missing address.
         ImprimirBarCode = 2;
         bFEEnProduccion = false;
       }},
      {"fcb_cuenta_corriente_firma",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.FijarCliente(QStringLiteral("Juan Pérez"), QStringLiteral("Consumidor Final"));
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
         a.EsCredito = true;
         a.LineaFirma = true;
         // Has to follow Electronica, which fills it in.
         a.UrlQR.clear();
       }},
      {"panama_cufe",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         // The country decides which authorisation data is used. The Argentine CAE and address set
         // by Electronica remain in the arguments beside the Panamanian ones.
         sPais = QStringLiteral("Panama");
         LeyendaProveedorFEPanama = QStringLiteral("Validado por el PAC autorizado Ejemplo SA, RUC 155-1-2025, Res. 201-0001");
         t.LineasDeSiempre();
         t.Electronica(a, QStringLiteral("FCB"));
         a.CUFE = QStringLiteral("FE0120000155123-1-2025-000120250314000000001234");
         a.DatosQRPanama = QStringLiteral("https://dgi-fep.mef.gob.pa/Consultas/FacturasPorQR?chFE=FE012");
         a.UrlConsultaPanama = QStringLiteral("https://dgi-fep.mef.gob.pa/Consultas");
         a.ProtocoloAutorizacion = QStringLiteral("20250000000000001234");
         a.FechaAutorizacion = QStringLiteral("2025-03-14T10:05:09-05:00");
       }},
      {"fcb_promocion_cliente",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         t.PromocionDelCliente();
         t.Electronica(a, QStringLiteral("FCB"));
         a.Total = 950;
         a.TotalNeto = 785.13;
       }},
      {"psp_nombre_con_escape",
       [](ComprobanteESCPOS& t, TArgumentosComprobanteESCPOS& a) {
         // These texts carry printer commands: ESC p, GS V and ESC @. The golden file fixes which
         // bytes are sent for them. QStringLiteral takes its length from the array, so the zero
         // byte in the middle does not cut the name short.
         t.FijarCliente(QStringLiteral("Cliente \x1b\x70\x00\x19 Raro"), QStringLiteral("Consumidor Final"));
         t.AgregarLineaSimple(QStringLiteral("Pan\x1d\x56\x42 dulce"), 1, 750);
         a.NombreCliente = QStringLiteral("Nombre\x1b\x40 tecleado");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The framework has already run SetUp once, so each pass closes the current environment and
    // opens a new one. Globals changed by one case do not reach the next, and the last environment
    // is closed by the framework's own TearDown.
    TearDown();
    SetUp();
    TArgumentosComprobanteESCPOS a = Base();
    c.preparar(*this, a);
    CompararConDorado(QString::fromLatin1(c.nombre), Armar(a));
  }
}

// The promotion of a B document prints with its taxes, as the item line it comes off: 1,000.00
// less 50.00 is the 950.00 the customer pays, whatever the row's flag; an A document prints both
// net.
TEST_F(ComprobanteESCPOS, LaPromocionDelClienteSeImprimeEnLaBaseDeSusRenglones) {
  const QString sep = SeparadorDecimal();
  PromocionDelCliente();
  TArgumentosComprobanteESCPOS a = Base();
  Electronica(a, QStringLiteral("FCB"));
  a.Total = 950;
  const QByteArray b = Armar(a);
  EXPECT_TRUE(b.contains(("-50" + sep + "00").toLatin1())) << b.toStdString();
  EXPECT_FALSE(b.contains(("41" + sep + "32").toLatin1()));
  // The thousands separator is taken as whichever of comma and point is not the decimal one, so
  // the check holds in either regional format.
  EXPECT_TRUE(b.contains(("1" + QString(sep == "," ? "." : ",") + "000" + sep + "00").toLatin1()));

  // Without a new environment the second call to PromocionDelCliente would add its line to the one
  // already there.
  TearDown();
  SetUp();
  FijarCliente(QStringLiteral("Molinos del Sur SA"), QStringLiteral("Responsable Inscripto"),
               QStringLiteral("30-70000000-1"));
  PromocionDelCliente();
  a = Base();
  Electronica(a, QStringLiteral("FCA"));
  a.Total = 950;
  const QByteArray fca = Armar(a);
  EXPECT_TRUE(fca.contains(("-41" + sep + "32").toLatin1())) << fca.toStdString();
  EXPECT_TRUE(fca.contains(("826" + sep + "45").toLatin1()));
}

TEST_F(ComprobanteESCPOS, PuntoDeVentaNoUsableDaUnaListaVacia) {
  LineasDeSiempre();
  iTipo = 0;
  // The list itself is checked, since a list of empty entries would look the same once joined.
  EXPECT_TRUE(ArmarComprobanteESCPOS(Base()).isEmpty());
}

// The table has a row but only the quantity column. The error must reach the caller as an
// exception and not end in a ticket with missing figures.
TEST_F(ComprobanteESCPOS, UnaColumnaFaltanteLlegaAlLlamador) {
  LineasDeSiempre();
  TMemTable sinNeto;
  sinNeto.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  sinNeto.CreateTable();
  sinNeto.Open();
  sinNeto.AgregarFila({1.0});
  TArgumentosComprobanteESCPOS a = Base();
  a.Renglones = &sinNeto;
  EXPECT_ANY_THROW(ArmarComprobanteESCPOS(a));
}

TEST_F(ComprobanteESCPOS, ElPagoYElVueltoYLaMonedaEuro) {
  LineasDeSiempre();
  const QByteArray b = Armar(Base());
  const QString sep = SufijoRegional() == QStringLiteral("es_AR") ? QStringLiteral(",") : QStringLiteral(".");
  EXPECT_TRUE(b.contains(("EFECTIVO: " + QString(10, QLatin1Char(' ')) + "$1" + (sep == "," ? "." : ",") + "000" + sep + "00\r\n").toLatin1()))
      << b.toStdString();
  // 1,000 handed over less the total of 750.
  EXPECT_TRUE(b.contains(("SU VUELTO:" + QString(10, QLatin1Char(' ')) + "$250" + sep + "00\r\n").toLatin1()));
  EXPECT_EQ(b.count("NO VALIDO COMO FACTURA"), 2);
  EXPECT_TRUE(b.contains(("6" + sep + "0000 X 75" + sep + "00").toLatin1()));

  // The currency symbol decides the code page. With the euro the ticket selects table 16 with ESC
  // t, and é goes out as the single byte E9, its place in Windows-1252.
  sSimboloMoneda = QStringLiteral("€");
  const QByteArray euro = Armar(Base());
  EXPECT_TRUE(euro.contains("\x1b\x74\x10"));
  EXPECT_TRUE(euro.contains("Caf\xe9"));
}

TEST_F(ComprobanteESCPOS, UnLogoSeImprimeComoImagenMenosEnPSP) {
  QImage logo(8, 8, QImage::Format_RGBA8888);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  logo.save(&b, "PNG");
  sLogo = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
  LineasDeSiempre();
  TArgumentosComprobanteESCPOS a = Base();
  // The logo is already set, so the missing image commands are due to the PSP type alone.
  EXPECT_FALSE(Armar(a).contains("\x1b\x40\x1b\x33\x18"));
  Electronica(a, QStringLiteral("FCB"));
  const TListaTrabajo lista = ArmarComprobanteESCPOS(a);
  // Checked first because the two entries are then read by index.
  ASSERT_GE(lista.size(), 2);
  // Reset, line spacing of 24, then a 24-dot bit image of 8 columns, the width of the logo drawn
  // above.
  EXPECT_TRUE(lista[0].startsWith("\x1b\x40\x1b\x33\x18\x1b\x2a\x21\x08\x00"));
  // The code page is chosen after the image because ESC @ resets the printer and would undo an
  // earlier choice.
  EXPECT_EQ(lista[1], QByteArray("\x1b\x74\x27"));
}

}  // namespace
