// The checkout's print step with the engine: copies, the question, exchange tickets, the
// current-account copy, the printing kind, the flag, and the background job of kind 3.
#include "checkout/ucobrarventa.h"
#include "checkout/uimpresioncobro.h"
#include "checkout/uimprimirthread.h"
#include "data/ganchos.h"
#include "data/reloj.h"
#include "data/globales_impresion.h"
#include "data/globales_utilidades.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "printing/uimpresion.h"
#include "printing/uinstalarimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/candado_programa.h"
#include "checkout/upasoscobro.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs the print methods of a charge with the real engine installed and judges them by the jobs
// left in the spooler folder. SetUp makes a network printer the ticket printer and gives the
// switches plain values, so a test changes just what it is about. Trabajos returns all the jobs
// written so far in the test, which is why the checks compare running totals. Questions to the
// user are answered by hooks that tests install and TearDown removes.
class ImpresionCobro : public EntornoDocumentos {
public:
  void SetUp() override {
    EntornoDocumentos::SetUp();
    InstalarImpresion();
    red = std::make_unique<TImpresoraRedPrueba>();
    // The same address is in the network list and chosen as ticket printer, which sends tickets to
    // the spooler instead of an installed queue.
    Impresoras = {red->Host()};
    Impresora = red->Host();
    TipoImpresion = 1;
    ProtocoloImpresora = rsninguna;
    UsarImpresoraPOS = true;
    ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
    CantidadDeCopias = 1;
    PreguntarAlImprimir = false;
    ImprimirTiqueDeCambio = false;
    PreguntarCantidadAImprimirTiqueDeCambio = false;
    ImprimirValePorProductoIndividual = false;
    ::ImprimirComprobanteCtaCte = false;
    AgregarLineaSimple(QStringLiteral("Medialunas"), 6, 75);
    // The sale matches its rows, 6 at 75 making 450, with 500 handed over in cash. The charge
    // keeps plain pointers to the fixture's data and owns none of it.
    c = std::make_unique<TCobrarVenta>();
    c->Renglones = Renglones.get();
    c->Clientes = Clientes.get();
    c->Vendedores = Vendedores.get();
    c->TipoComprobante = QStringLiteral("PSP");
    c->NumeroComprobante = 77;
    c->Total = Currency::DesdeDouble(450);
    c->TotalEfectivoEntregado = Currency::DesdeDouble(500);
  }
  void TearDown() override {
    // The charge goes first, as it points to data that the base tear-down may release.
    c.reset();
    TTCPPrinter::EsperarTodos(5000);
    // Some hooks capture locals of the test by reference; left installed, they would refer to
    // variables that no longer exist.
    InstalarGanchoMensaje({});
    InstalarGanchoTexto({});
    InstalarGenerarURLQRAfip({});
    InstalarImprimirComprobanteFiscalHasar2G({});
    red.reset();
    EntornoDocumentos::TearDown();
  }
  // The data of the network jobs written so far, oldest first.
  QList<QByteArray> Trabajos() {
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // wait comes first so that jobs still being written are included.
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(5000));
    QList<QByteArray> datos;
    for (const QString& a : QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
      QFile f(CarpetaSpooler() + a);
      (void)f.open(QIODevice::ReadOnly);
      TJsonDocumento d;
      (void)JsonParsear(f.readAll(), d);
      datos << QByteArray::fromBase64(JsonTexto(d, "data").toLatin1());
    }
    return datos;
  }
  std::unique_ptr<TImpresoraRedPrueba> red;
  std::unique_ptr<TCobrarVenta> c;
};

// The charge's after-sale coupon step is the printing's coupon on the ticket printer.
TEST_F(ImpresionCobro, ElCuponDeLaVentaSaleConElPasoDelCobro) {
  // The coupon file has a fixed name in the program's folder, so this test takes the same lock as
  // the coupon tests and holds it until it ends.
  const TCandadoCarpetaPrograma candado(QStringLiteral("cupones.lock"));
  const QString archivo = CarpetaPrograma() + QStringLiteral("cupon.txt");
  {
    // The inner block closes the file, so its text is on disk before the coupon step reads it.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Cupon de prueba\n");
  }
  const TPasosCobro pasos = PasosCobro();
  // Calling an empty function would throw, so the step is checked first; it comes from the
  // installation done in SetUp.
  ASSERT_TRUE(pasos.ImprimirCupon);
  pasos.ImprimirCupon(*c);
  // Deleted before the results are checked, so a failed check below can't leave the coupon behind
  // for others.
  QFile::remove(archivo);
  const QList<QByteArray> trabajos = Trabajos();
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains("Cupon de prueba"));
  ASSERT_TRUE(pasos.ImprimirCuponFavoritos);
  pasos.ImprimirCuponFavoritos(*c);  // no favourite coupon in the folder: nothing more
  EXPECT_EQ(Trabajos().size(), 1);
}

TEST_F(ImpresionCobro, CopiasYPregunta) {
  CantidadDeCopias = 2;
  c->Imprimir();
  EXPECT_EQ(Trabajos().size(), 2);
  // Zero copies means no ticket at all, not a minimum of one: the total stays at 2.
  CantidadDeCopias = 0;
  c->Imprimir();
  EXPECT_EQ(Trabajos().size(), 2);

  // Two copies are asked for, so a question for each would count 2; the answer to the first must
  // settle both.
  CantidadDeCopias = 2;
  PreguntarAlImprimir = true;
  int preguntas = 0;
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    ++preguntas;
    EXPECT_EQ(s.Texto, kPreguntaImprimirComprobante);
    return TBoton::No;
  });
  c->Imprimir();
  EXPECT_EQ(preguntas, 1);  // No on the first copy ends them all
  EXPECT_EQ(Trabajos().size(), 2);
}

TEST_F(ImpresionCobro, TicketsDeCambioPorElTeclado) {
  ImprimirTiqueDeCambio = true;
  PreguntarCantidadAImprimirTiqueDeCambio = true;
  // No answer still prints one ticket, while an explicit 0 prints none. The running totals are 1,
  // 1 and 4.
  struct Caso {
    std::optional<QString> respuesta;
    int tickets;
  } casos[] = {{std::nullopt, 1}, {QStringLiteral("0"), 0}, {QStringLiteral("3"), 3}};
  int total = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tickets);
    // Installed anew in each round because it returns that round's answer. It also checks that the
    // keyboard opens with 1 and takes digits only.
    InstalarGanchoTexto([&](const TSolicitudTexto& s) {
      EXPECT_EQ(s.Titulo, QStringLiteral("Cantidad a Imprimir"));
      EXPECT_EQ(s.ValorInicial, QStringLiteral("1"));
      EXPECT_EQ(s.Entrada, TTipoEntrada::CodigoNumerico);
      return caso.respuesta;
    });
    c->ImprimirTicketsDeCambio();
    total += caso.tickets;
    const QList<QByteArray> t = Trabajos();
    ASSERT_EQ(t.size(), total);
    for (const QByteArray& b : t) EXPECT_TRUE(b.contains("TIQUE DE CAMBIO"));
  }
  // A return never prints one.
  c->TipoComprobante = QStringLiteral("NCP");
  c->ImprimirTicketsDeCambio();
  EXPECT_EQ(Trabajos().size(), total);
}

TEST_F(ImpresionCobro, VentaACreditoImprimeLaCopiaConFirmaYSinQR) {
  iTipo = 3;
  // The signed copy is asked for with the credit condition, the credit flag and the global switch
  // all set.
  c->TipoComprobante = QStringLiteral("FCB");
  c->CondicionVenta = QStringLiteral("CRE");
  c->EsCredito = true;
  ::ImprimirComprobanteCtaCte = true;
  // A fixed address replaces the real QR link, so the ticket can be searched for a known text.
  InstalarGenerarURLQRAfip([](const TQRFE&) { return QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=e30="); });
  ImprimirBarCode = 1;
  c->Imprimir();
  c->ImprimirComprobanteCtaCte();
  const QList<QByteArray> t = Trabajos();
  // Jobs come oldest first: t[0] is the customer's ticket, with QR and no signature line, and t[1]
  // the current-account copy, the other way round.
  ASSERT_EQ(t.size(), 2);
  EXPECT_TRUE(t[0].contains("https://www.afip.gob.ar/fe/qr/?p=e30="));
  EXPECT_FALSE(t[0].contains("Firma del Cliente"));
  EXPECT_FALSE(t[1].contains("afip.gob.ar"));
  EXPECT_TRUE(t[1].contains("Firma del Cliente"));
  EXPECT_TRUE(t[1].contains("EN CUENTA CORRIENTE"));
}

TEST_F(ImpresionCobro, ImpresionSerieEnPuntoElectronicoNoImprimePSPYLaMarcaRechaza) {
  iTipo = 3;
  // With this printing kind a PSP leaves no job, while an FCB from the same charge leaves one.
  TipoImpresion = 2;
  c->Imprimir();
  EXPECT_TRUE(Trabajos().isEmpty());
  c->TipoComprobante = QStringLiteral("FCB");
  c->Imprimir();
  EXPECT_EQ(Trabajos().size(), 1);

  // Raised by hand to imitate a print in progress; the next one must be refused with its message
  // instead of waiting.
  ImpresionEnCurso = true;
  try {
    c->Imprimir();
    FAIL() << "no error";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), kYaSeEstaImprimiendo);
  }
  // No job owns the flag here, so the test lowers it itself; it is global and would block later
  // prints.
  ImpresionEnCurso = false;
}

TEST_F(ImpresionCobro, TrabajoFiscalEnSegundoPlano) {
  // Just the columns that the renumbering needs. The sale starts as 77 both here and in the
  // charge, so a change to 5001 shows in either.
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Ventas (id varchar(40), idNumDoc integer)"));
  Ejecutar(QStringLiteral("CREATE TABLE VentasItems (idVenta varchar(40), idNumDoc integer)"));
  Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES ('v-1', 77)"));
  Ejecutar(QStringLiteral("INSERT INTO VentasItems VALUES ('v-1', 77)"));
  c->IdVenta = QStringLiteral("v-1");

  // Without the fiscal drivers the job fails with its text, raised when the wait returns.
  try {
    c->ImprimirEnSegundoPlano(3);
    FAIL() << "no error";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), kHasar2GNoDisponible);
  }
  // Stands in for the fiscal printer: it checks the data handed to the job and returns the number
  // the printer gave, 5001.
  InstalarImprimirComprobanteFiscalHasar2G([](TTrabajoImpresion& t) {
    EXPECT_FALSE(t.MostrarEstado);
    EXPECT_EQ(t.TipoComprobante, QStringLiteral("PSP"));
    EXPECT_DOUBLE_EQ(t.Total, 450);
    return qint64(5001);
  });
  c->ImprimirEnSegundoPlano(3);
  EXPECT_TRUE(c->ImpresionTerminada);
  // The returned number must replace 77 in the charge and in the stored sale, or the two would no
  // longer match the paper.
  EXPECT_EQ(c->NumeroComprobante, 5001);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("idNumDoc"), QStringLiteral("Ventas"), QStringLiteral("id='v-1'")), 5001);
  // The return type is written out because a body that only throws would be taken as returning
  // void.
  InstalarImprimirComprobanteFiscalHasar2G([](TTrabajoImpresion&) -> qint64 { throw Excepcion(QStringLiteral("Papel agotado")); });
  // An error inside the job must reach the caller, even after an earlier print went well.
  EXPECT_THROW(c->ImprimirEnSegundoPlano(3), Excepcion);
}

// The whole road: the engine's ticket through CUPS to the IPP printer holds the same bytes as
// the one delivered by the spooler to a network printer.
TEST_F(ImpresionCobro, ElTicketLlegaIgualPorCupsYPorLaRed) {
  c->Imprimir();
  const QList<QByteArray> red1 = Trabajos();
  ASSERT_EQ(red1.size(), 1);
  // Pauses are cut to a fiftieth, not to nothing, so the network exchange still gets some time.
  // The division is whole: anything under 50 ms becomes 0.
  EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 50)); });
  TSpooler spooler({}, [] { return qint64(1) << 40; });
  // One pass is enough to deliver the single waiting job.
  spooler.Pasada();
  RestablecerPausa();
  EXPECT_EQ(red->EsperarRecibidos(1), QList<QByteArray>{red1[0]});
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketCobro"));
  // Just the printer's name changes. It isn't in the network list, so the same sale now goes
  // through CUPS.
  Impresora = ipp.Nombre();
  c->Imprimir();
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_EQ(ipp.Contenido(trabajos[0]), red1[0]);
  // The job's title shows in its name in small letters, with underscores for the blanks.
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_documento")));
}

}  // namespace
