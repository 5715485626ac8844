// The TSPL sale label, the exchange ticket, the vouchers and the quote: golden files (read back
// by decodificar_escpos.py) and the routing of the quote.
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "data/globales_utilidades.h"
#include "printing/ucomprobantetspl.h"
#include "printing/upresupuesto.h"
#include "printing/uticketcambio.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Builds each document from the sale rows held by the fixture and compares its bytes with a golden
// file, with direct checks for the counts and figures that deserve an explanation. The Armar
// functions return the pieces of a document without sending them, while the Imprimir functions are
// called to see where a job ends up. Rows pile up within a test, so what a document contains
// depends on what was added before it was built. Globals such as sCondicionIVA, iTipo and
// Impresora are inputs too, and tests change them between calls.
class Documentos : public EntornoDocumentos {
public:
  // A sale of 600 paid with 1000 in cash, so 400 of change is due. It points to the fixture's rows
  // instead of copying them, so rows must be added before the label is built.
  TArgumentosComprobanteTSPL Tspl() {
    TArgumentosComprobanteTSPL a;
    a.Renglones = Renglones.get();
    a.TipoComprobante = QStringLiteral("FCA");
    a.NumeroComprobante = 1234;
    a.Total = 600;
    a.Efectivo = 1000;
    return a;
  }
  // The label's height depends on how many entries it has, so the size line is worked out from the
  // finished list and put in front of it.
  static QByteArray ConTamano(const QList<QByteArray>& l) { return LineaTamanoTSPL(int(l.size())) + l.join(); }
};

TEST_F(Documentos, EtiquetaTSPL) {
  AgregarLineaSimple(QStringLiteral("Docena de facturas"), 1, 600);
  const QList<QByteArray> una = ArmarComprobanteTSPL(Tspl());
  // One product makes 2 * 1 + 26 + 1 = 29 entries: two for each product, 26 fixed ones and the
  // change.
  EXPECT_EQ(una.size(), 2 * 1 + 26 + 1);  // and the change line
  CompararConDorado(QStringLiteral("tspl_una_linea"), ConTamano(una));
  EXPECT_TRUE(una.join().contains("VUELTO:            $400"));
  EXPECT_TRUE(una.join().contains("IVA        CANTIDAD      TOTAL"));

  // The same heading for a PSP; a Monotributista company has no VAT column; no cash, no change.
  TArgumentosComprobanteTSPL psp = Tspl();
  psp.TipoComprobante = QStringLiteral("PSP");
  EXPECT_EQ(ArmarComprobanteTSPL(psp).mid(0, 13), una.mid(0, 13));
  sCondicionIVA = QStringLiteral("Monotributista");
  // With no cash the change disappears, but the card total stays and reads $0: it is not worked
  // out as 600 less the cash.
  psp.Efectivo = 0;
  const QByteArray mono = ArmarComprobanteTSPL(psp).join();
  EXPECT_TRUE(mono.contains("\"CANTIDAD      TOTAL\""));
  EXPECT_FALSE(mono.contains("VUELTO"));
  EXPECT_TRUE(mono.contains("TOTAL TARJETA:     $0"));
  EXPECT_EQ(LineaTamanoTSPL(30), QByteArray("SIZE 80 mm,90 mm\r\n"));
}

TEST_F(Documentos, UnNombreConComillasOSaltoNoRompeSuTexto) {
  // If the line break survived, PRINT 9,9 would stand on its own line and the printer would take
  // it as a command.
  AgregarLineaSimple(QStringLiteral("Pan \"casero\"\r\nPRINT 9,9"), 1, 600);
  CompararConDorado(QStringLiteral("tspl_comillas"), ConTamano(ArmarComprobanteTSPL(Tspl())));
  // A quote is written as \["], the TSPL escape, and the line break is dropped, so a"b, break, c
  // becomes a\["]bc.
  EXPECT_EQ(TextoTSPL(40, QStringLiteral("a\"b\nc")), QByteArray("TEXT 20,40,\"2\",0,1,1,\"a\\[\"]bc\"\r\n"));
}

TEST_F(Documentos, LaEtiquetaVaAlaImpresoraInstaladaYSoloAElla) {
  TImpresoraIPPPrueba etiquetas(QStringLiteral("Etiquetas"));
  AgregarLineaSimple(QStringLiteral("Docena de facturas"), 1, 600);
  // A printer that is not installed gets nothing and raises no error; the single job awaited below
  // comes from the second call.
  ImprimirComprobanteTSPL(Tspl(), QStringLiteral("NoInstalada"));
  Impresoras = {etiquetas.Nombre()};  // the network list does not matter: no network path
  EstablecerPausa([](int) {});
  ImprimirComprobanteTSPL(Tspl(), etiquetas.Nombre());
  RestablecerPausa();
  const QStringList trabajos = etiquetas.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  // The label is built again from the same rows, so the queue must hold exactly the size line and
  // the entries, unaltered.
  EXPECT_EQ(etiquetas.Contenido(trabajos[0]), ConTamano(ArmarComprobanteTSPL(Tspl())));
  EXPECT_TRUE(QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}).isEmpty());
}

TEST_F(Documentos, TicketDeCambio) {
  AgregarLineaSimple(QStringLiteral("Remera talle M"), 1, 9000);
  AgregarLineaSimple(QStringLiteral("Medias"), 3, 1000);
  FijarCliente(QStringLiteral("Juan Pérez"));
  // Twelve digits in three parts: 02 for FCB, 0003 for the 3, and 001234 for the number.
  EXPECT_EQ(DigitosTicketDeCambio(QStringLiteral("FCB"), 3, 1234), QStringLiteral("020003001234"));
  // NCP gives 00, and a number of seven digits keeps its last six, 1234567 becoming 234567, so the
  // length stays at twelve.
  EXPECT_EQ(DigitosTicketDeCambio(QStringLiteral("NCP"), 3, 1234567), QStringLiteral("000003234567"));
  CompararConDorado(QStringLiteral("ticket_cambio_fcb"),
                    ArmarTicketDeCambio(Renglones.get(), Clientes.get(), Vendedores.get(), QStringLiteral("FCB"), 1234, false).join());
  CompararConDorado(QStringLiteral("ticket_cambio_caea"),
                    ArmarTicketDeCambio(Renglones.get(), Clientes.get(), Vendedores.get(), QStringLiteral("FCB"), 1234, true).join());
  CompararConDorado(QStringLiteral("ticket_cambio_numero_grande"),
                    ArmarTicketDeCambio(Renglones.get(), Clientes.get(), Vendedores.get(), QStringLiteral("FCB"), 1234567, false).join());
  FijarCliente(QStringLiteral("Eventual"));
  CompararConDorado(QStringLiteral("ticket_cambio_eventual"),
                    ArmarTicketDeCambio(Renglones.get(), Clientes.get(), Vendedores.get(), QStringLiteral("PSP"), 55, false).join());
  // With iTipo at 0 the ticket is an empty list, although rows and a customer are loaded.
  iTipo = 0;
  EXPECT_TRUE(ArmarTicketDeCambio(Renglones.get(), Clientes.get(), Vendedores.get(), QStringLiteral("FCB"), 1, false).isEmpty());
}

TEST_F(Documentos, ValesUnoPorUnidad) {
  AgregarLineaSimple(QStringLiteral("Hamburguesa completa"), 3, 2500);
  // Half a unit still earns one whole voucher, counted as 1.
  TLinea media = Renglon(QStringLiteral("Papas grandes"), 0.5, 1000, 500, 413.2231);
  // The legend replaces the product's name on the voucher, without its outer blanks.
  media.LeyendaComanda = QStringLiteral("  PAPAS  ");
  AgregarLinea(media);
  AgregarLinea(Renglon(QStringLiteral("Devuelto"), -1, 100, -100, -82.6446));
  AgregarVendedor(QStringLiteral("Gomez"), QStringLiteral("Ana"));
  const TListaTrabajo vales = ArmarVales(Renglones.get(), QStringLiteral("FCB"), 1234, Vendedores.get());
  CompararConDorado(QStringLiteral("vales_tres_y_medio"), vales.join());
  EXPECT_EQ(vales.join().count("1 X PAPAS"), 1);
  // One seller line per voucher: three hamburgers, one for the half portion and none for the
  // returned unit make 4.
  EXPECT_EQ(vales.join().count("Vendedor: Gomez, Ana"), 4);
  // Zero as the number and a null seller list are both accepted.
  CompararConDorado(QStringLiteral("vales_mesa_sin_numero"), ArmarVales(Renglones.get(), QStringLiteral("FCB"), 0, nullptr).join());
}

TEST_F(Documentos, PresupuestoYSuImpresora) {
  AgregarLineaSimple(QStringLiteral("Torta de ricota"), 1, 750);
  AgregarLineaSimple(QStringLiteral("Alfajores"), 4, 75);
  const TListaTrabajo p = ArmarPresupuestoESCPOS(Renglones.get(), Clientes.get());
  CompararConDorado(QStringLiteral("presupuesto_dos_lineas"), p.join());
  // Five of the heading and the closing legend, and one after each of the two lines.
  EXPECT_EQ(p.join().count(QByteArray(42, '-') + "\r\n"), 9);

  TImpresoraRedPrueba cocina;
  Impresoras = {cocina.Host()};
  // With no ticket printer chosen, the quote falls back to the kitchen order printer; once
  // Impresora has a name again, that one wins.
  Impresora = rsninguna;
  ImpresoraPOSComanda = cocina.Host();
  EXPECT_EQ(ImpresoraPresupuesto(), cocina.Host());
  ImprimirPresupuestoESCPOS(ImpresoraPresupuesto(), Renglones.get(), Clientes.get());
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  EXPECT_EQ(QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}).size(), 1);
  Impresora = QStringLiteral("Ticket");
  EXPECT_EQ(ImpresoraPresupuesto(), QStringLiteral("Ticket"));
}

}  // namespace
