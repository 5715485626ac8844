// The reprint of a stored sale by point of sale and ticket-printer language, and of a cash
// movement, over sales charged on the checkout fixture.

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/globales_textos.h"
#include "printing/ureimpresionventa.h"
#include "printing/ureimpresionventa_ticket.h"
#include "printing/ureportesventa.h"
#include "printing/utcpprinter.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cobro_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>

namespace {

// Reprints through hooks that write down what was asked of them: tickets, rolls, drawer openings
// and messages. Cargar leaves a stored sale in ventas and items, and each test then picks the path
// through the global printer settings before it calls ReimprimirVentaGuardada.
class Reimpresion : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    r.Empresas = &Empresas;
    r.Clientes = &Clientes;
    r.MostrarMensaje = [this](const QString& t) { mensajes << t; };
    // This hook joins title and text as "title: text", while the report's own message hook above
    // stores the text alone. Both write to the same list.
    g.Mensaje = [this](const QString& titulo, const QString& t) { mensajes << titulo + QStringLiteral(": ") + t; };
    g.ImprimirPorPOSTicket = [this](const TArgumentosTicketGuardado& a) { tickets.push_back(a); };
    // Notes the call as name, x and copies, and then really prints the report, so a test can check
    // both the request and the job that reaches the printer.
    g.ImprimirRollo = [this](const QString& imp, int copias) {
      rollos << imp + QStringLiteral(" x") + QString::number(copias);
      r.frComprobante.ImprimirReporte(imp, copias, QStringLiteral("Mostrova - Ticket 80mm"));
    };
    g.AbrirCajon = [this](const QString& imp) { cajones << imp; };
    // Starting values for each test; they are globals, so a test that needs another path changes
    // them before it reprints.
    iTipo = 1;
    UsarImpresoraPOS = true;
    AbrirCajonDeDinero = true;
    CantidadDeCopias = 2;
  }
  // Charges one unit of product 100 on a real engine and then rewrites the stored row to the type
  // wanted, with number 77. The extra text goes straight into the SET list, so it must start with
  // a comma, as in ", CAE='123456'".
  void Cargar(const QString& tipo, const QString& extra = {}) {
    ElegirCliente(QStringLiteral("1"));
    AgregarRenglon(QStringLiteral("100"), Currency(1));
    auto m = NuevoMotor();
    m->CondicionVenta = QStringLiteral("CRE");
    Guardar(*m);
    Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='%1', idNumDoc=77 %2 WHERE id=%3").arg(tipo, extra, QuotedStr(m->IdVenta)));
    // The sale is read back after the UPDATE, so ventas carries the forced type and number and not
    // those given when it was saved.
    ASSERT_TRUE(CargarQueryDesdeFS(SelectVentas(true, true) + QStringLiteral("\n") + WhereVentaPorId(m->IdVenta), ventas));
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaItemsVenta(m->IdVenta), items));
    ventas.First();
  }
  TMemTable ventas, items;
  TReportesVenta r;
  TGanchosReimpresion g;
  QStringList mensajes, rollos, cajones;
  std::vector<TArgumentosTicketGuardado> tickets;
};

}  // namespace

TEST_F(Reimpresion, RasterImprimeElRolloConLasCopiasYAbreElCajon) {
  TImpresoraIPPPrueba ipp(QStringLiteral("RolloReimpresion"));
  // The global printer name must match the test printer, since the roll hook passes on the name it
  // receives.
  Impresora = ipp.Nombre();
  ProtocoloImpresoraPOS = QStringLiteral("RASTER");
  Cargar(QStringLiteral("FCB"));
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  EXPECT_EQ(rollos, QStringList{ipp.Nombre() + QStringLiteral(" x2")}) << mensajes.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(cajones, QStringList{ipp.Nombre()});
  // Printing ends in another process or thread, so the test waits for the job to arrive before it
  // looks at the content.
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).startsWith("%PDF"));
  // The printer holds the job in the copies asked.
  EXPECT_EQ(ipp.Copias(trabajos[0]), 2);
  // With /UsarImpresoraPOS off nothing prints.
  UsarImpresoraPOS = false;
  // Emptied so that the check below sees only the second call, which must add nothing.
  rollos.clear();
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  EXPECT_TRUE(rollos.isEmpty());
}

TEST_F(Reimpresion, EscPosPasaLosValoresDelComprobante) {
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  Impresora = QStringLiteral("Tickets");
  // A CAE without its due date: both empty.
  Cargar(QStringLiteral("FCB"), QStringLiteral(", CAE='71234567890123', CAEFchVto=NULL"));
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  ASSERT_EQ(tickets.size(), 1u);
  EXPECT_EQ(tickets[0].TipoComprobante, QStringLiteral("FCB"));
  EXPECT_EQ(tickets[0].NumeroComprobante, 77);
  EXPECT_EQ(tickets[0].Impresora, QStringLiteral("Tickets"));
  EXPECT_TRUE(tickets[0].CAE.isEmpty());
  EXPECT_TRUE(tickets[0].CAEFchVto.isEmpty());
  // Panama: without the lookup installed the message shows and the reprint goes on empty.
  Ejecutar(QStringLiteral("UPDATE Ventas SET sCUFE='FE0120000-1', CAEFchVto='20260101'"));
  // The UPDATE changed only the database, so the table in memory is loaded again. The id is taken
  // from the old row while the statement is built, before the load replaces that row.
  ASSERT_TRUE(CargarQueryDesdeFS(SelectVentas(true, true) + QStringLiteral("\n") +
                                     WhereVentaPorId(ventas.FieldByName(QStringLiteral("id")).AsString()),
                                 ventas));
  ventas.First();
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  ASSERT_EQ(tickets.size(), 2u);
  // The CAE stored by Cargar was there all along; it reaches the ticket now because the UPDATE
  // gave it a due date.
  EXPECT_EQ(tickets[1].CAE, QStringLiteral("71234567890123"));
  EXPECT_EQ(tickets[1].CUFE, QStringLiteral("FE0120000-1"));
  EXPECT_TRUE(tickets[1].DireccionConsulta.isEmpty());  // no lookup host set
  EXPECT_TRUE(tickets[1].Protocolo.isEmpty());
  EXPECT_TRUE(mensajes.join(QString()).contains(kConsultaPanamaNoDisponible));
  HostConsultaFEPanama = QStringLiteral("dgi-fep.prueba.local");
  // Stands in for the lookup and returns a fixed date and protocol, so no network is needed. The
  // protocol must come out unchanged on the third ticket.
  g.ConsultarFEPanama = [](const QString&) { return TConsultaFEPanama{QStringLiteral("2025-03-14T10:00:00-05:00"), QStringLiteral("P-1")}; };
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  // The address is made of https, the host set above, the fixed path and the sale's CUFE as the
  // query value.
  EXPECT_EQ(tickets[2].DireccionQR, QStringLiteral("https://dgi-fep.prueba.local/Consultas/FacturasPorCUFE?CUFE=FE0120000-1"));
  EXPECT_EQ(tickets[2].Protocolo, QStringLiteral("P-1"));
  // Cleared because the host is a global and would otherwise change what later tests see.
  HostConsultaFEPanama.clear();
}

TEST_F(Reimpresion, PuntoDeVentaFiscal) {
  // With this value an invoice goes to the fiscal driver, while a PSP still goes to the ticket
  // printer.
  iTipo = 2;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  ProtocoloImpresora = QStringLiteral("HASAR");
  // A PSP goes to the ticket printer.
  Cargar(QStringLiteral("PSP"), QStringLiteral(", CAE='123456'"));
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  ASSERT_EQ(tickets.size(), 1u);
  EXPECT_TRUE(tickets[0].CAE.isEmpty());
  // An FCB goes to the fiscal driver; its failure shows the message.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idTipoDoc='FCB'"));
  // The row in memory is edited to match the database instead of being loaded again, because the
  // reprint is handed this table.
  ventas.Edit();
  ventas.FieldByName(QStringLiteral("idTipoDoc")).SetAsString(QStringLiteral("FCB"));
  ventas.Post();
  QStringList fiscal;
  // Notes type and number together, as in FCB77, and returns false to play a driver that fails.
  g.ReImprimirFiscal = [&](const QString& t, qint64 n) {
    fiscal << t + QString::number(n);
    return false;
  };
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  EXPECT_EQ(fiscal, QStringList{QStringLiteral("FCB77")});
  EXPECT_EQ(mensajes.last(), rsreimprimircomprobante + QStringLiteral(": ") + rsnosepudoprocesarelcomando);
  // Still the one ticket of the PSP: a failed fiscal reprint does not fall back to the ticket
  // printer.
  EXPECT_EQ(tickets.size(), 1u);
  // The second generation over HTTP: the cancel, then kind 19 and the number.
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  IPImpresora = QStringLiteral("127.0.0.1");
  QStringList h2;
  g.CancelarFiscal2G = [&](const QString& ip) { h2 << QStringLiteral("cancelar ") + ip; };
  g.CopiarComprobanteFiscal2G = [&](int k, qint64 n) { h2 << QStringLiteral("copia %1 %2").arg(k).arg(n); };
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  // The list keeps the order of the calls, so this also checks that the cancel comes before the
  // copy.
  EXPECT_EQ(h2, (QStringList{QStringLiteral("cancelar 127.0.0.1"), QStringLiteral("copia 19 77")}));
}

TEST_F(Reimpresion, MovimientoDeCajaSinObservacionPorLaRed) {
  // A table made by hand with just the fields needed here. AgregarFila below gives its values in
  // the order in which the fields are added.
  TMemTable mov;
  for (const char* c : {"idPV", "sTipoMovCaja", "sObservacion"}) mov.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 50);
  mov.AddFieldDef(QStringLiteral("rImporte"), TTipoCampo::Flotante);
  mov.CreateTable();
  mov.Open();
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  ReimprimirMovimientoDeCaja(mov);  // empty: nothing
  mov.AgregarFila({QStringLiteral("3"), QStringLiteral("Retiro"), QString(), 150.0});
  mov.First();
  const TListaTrabajo l = ArmarMovimientoDeCaja(mov);
  // Fourteen lines for a full movement, plus one for each heading that is not empty, minus one
  // because the observation is empty. With no headings that makes 13, and with all four it makes
  // 17.
  EXPECT_EQ(l.size(), 14 + (sEncabezado1.isEmpty() ? 0 : 1) + (sEncabezado2.isEmpty() ? 0 : 1) +
                          (Encabezado1.isEmpty() ? 0 : 1) + (Encabezado2.isEmpty() ? 0 : 1) - 1);
  EXPECT_TRUE(l.contains(QByteArray("PV : 3\r\n")));
  EXPECT_TRUE(l.contains(QByteArray("OPERADOR: ") + lastuser.toUtf8() + "\r\n"));
  TImpresoraRedPrueba red;
  Impresoras = QStringList{red.Host()};
  Impresora = red.Host();
  ReimprimirMovimientoDeCaja(mov);
  // The job is sent in the background; waiting for it keeps the folder from being read before the
  // spool file is complete.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
  // One file for two calls: the call with the empty table left none behind.
  ASSERT_EQ(archivos.size(), 1);
  QFile f(QDir(CarpetaSpooler()).filePath(archivos[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("\"content\":\"Movimiento de Caja\""));
  Impresoras.clear();
}

// The ESC/POS reprint of a charged sale, read back with the sales list's statements, prints the
// stored line under its catalogue name and the stored total, as a copy, on the network printer.
TEST_F(Reimpresion, EscPosImprimeElTicketDeLaVentaGuardada) {
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  Impresoras = QStringList{QStringLiteral("127.0.0.61")};
  Impresora = Impresoras[0];
  Cargar(QStringLiteral("FCB"));
  // Replaces the recording hook with the real ticket printing over the fixture's tables, so this
  // test fills no entry in tickets and reads the spool file instead.
  g.ImprimirPorPOSTicket = [this](const TArgumentosTicketGuardado& a) {
    ImprimirPorPOSTicket(a, {&ventas, &items, &Clientes, &Vendedores, &Productos, &Promociones});
  };
  ReimprimirVentaGuardada(ventas, items, &Clientes, r, g);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
  ASSERT_EQ(archivos.size(), 1);
  QFile f(QDir(CarpetaSpooler()).filePath(archivos[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray trabajo = f.readAll();
  EXPECT_TRUE(trabajo.contains("\"content\":\"Reimprimir Ticket\""));
  // The 8 is the length of the searched text, quotes and colon included, so inicio points at the
  // first character of the value.
  const int inicio = int(trabajo.indexOf("\"data\":\"")) + 8;
  // Base64 has no quotation marks, so the next one ends the value. The decoded bytes are what the
  // printer would receive.
  const QByteArray datos = QByteArray::fromBase64(trabajo.mid(inicio, trabajo.indexOf('"', inicio) - inicio));
  const QString nombre = Productos.Locate(QStringLiteral("sCodProducto"), QStringLiteral("100"))
                             ? Productos.FieldByName(QStringLiteral("sNombre")).AsString()
                             : QString();
  // A search for an empty text always succeeds, so without this check a missing product would let
  // the next one pass.
  ASSERT_FALSE(nombre.isEmpty());
  // The name goes through the printer's text conversion first, because the job holds converted
  // bytes and not the catalogue's text.
  EXPECT_TRUE(datos.contains(ConvertirTextoImpresora(nombre))) << datos.toStdString();
  // The expected total comes from the stored row and is formatted with the program's own helpers,
  // so the check follows the configured currency symbol.
  const QString total = AgregarSimboloMoneda(FormatearImporte(ventas.FieldByName(QStringLiteral("rTotBruto")).AsFloat()));
  EXPECT_TRUE(datos.contains(("TOTAL:     " + total).toLatin1())) << datos.toStdString();
  EXPECT_TRUE(datos.contains("(DUPLICADO)"));
  EXPECT_FALSE(datos.contains("RECIBI(MOS)"));
  // Emptied because the list of network printers is global and outlives the test.
  Impresoras.clear();
}
