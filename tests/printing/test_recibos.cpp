// Payment receipts on ESC/POS and TSPL: the golden bytes, the conditional entries, the currency
// symbol, the CAEA point of sale, a date that does not read, the printer routes and a dataset
// lacking a column.

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "printing/uescpos.h"
#include "printing/urecibos.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/documentos_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Builds payment receipts for ESC/POS and TSPL printers and checks their bytes and the routes that
// deliver them. ArmarReciboPorPOS and ArmarReciboPorTSPL turn the record r into a list of
// commands, which most tests inspect entry by entry; the Imprimir functions read a dataset row or
// loose values and send the result to a printer. LlenarMovimiento copies r into such a dataset, so
// the printed bytes can be compared with the list built straight from r. Headers, footers, logo
// and currency symbol come from global settings, and pauses are recorded rather than slept.
class Recibos : public EntornoDocumentos {
protected:
  void SetUp() override {
    EntornoDocumentos::SetUp();
    // The hook captures this fixture and appends to pausas, so it must be removed before the
    // fixture goes away; TearDown does that first.
    EstablecerPausa([this](int ms) { pausas << ms; });
    r.fMovimiento = QStringLiteral("2025-03-14T12:00:00.000Z");
    r.id = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    r.sTipoMovCaja = QStringLiteral("Pago de cuenta corriente");
    // The note ends in ESC and "@", the ESC/POS command that resets the printer, to show that text
    // typed by a user does not act as a command.
    r.sObservacion = QStringLiteral("Pago parcial\x1b@");
    r.sCondPago = QStringLiteral("Efectivo");
    r.rImporte = 1234.5;
  }
  void TearDown() override {
    RestablecerPausa();
    EntornoDocumentos::TearDown();
  }
  TDatosRecibo r;
  QList<int> pausas;
};

// Columns are defined before CreateTable and the row is added by position, so the list of values
// must change together with the definitions. With conObservacion false the sObservacion column
// does not exist at all, which is different from an empty note.
void LlenarMovimiento(TMemTable& t, const TDatosRecibo& r, bool conObservacion) {
  t.AddFieldDef(QStringLiteral("fMovimiento"), TTipoCampo::Texto, 30);
  t.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 40);
  t.AddFieldDef(QStringLiteral("sTipoMovCaja"), TTipoCampo::Texto, 50);
  t.AddFieldDef(QStringLiteral("sCondPago"), TTipoCampo::Texto, 50);
  if (conObservacion) t.AddFieldDef(QStringLiteral("sObservacion"), TTipoCampo::Texto, 50);
  t.AddFieldDef(QStringLiteral("rImporte"), TTipoCampo::Flotante);
  t.CreateTable();
  t.Open();
  if (conObservacion)
    t.AgregarFila({r.fMovimiento, r.id, r.sTipoMovCaja, r.sCondPago, r.sObservacion, r.rImporte});
  else
    t.AgregarFila({r.fMovimiento, r.id, r.sTipoMovCaja, r.sCondPago, r.rImporte});
  t.First();
}

}  // namespace

TEST_F(Recibos, ElReciboESCPOSCompletoEsElDorado) {
  sEncabezado2 = QStringLiteral("Encabezado dos");
  sPie2 = QStringLiteral("Pie dos");
  Pie = QStringLiteral("Pie de ajustes");
  const TListaTrabajo l = ArmarReciboPorPOS(r, false);
  CompararConDorado(QStringLiteral("recibo"), l.join());
  // The note's control bytes are dropped: it cannot drive the printer.
  EXPECT_TRUE(l.contains(QByteArray("Pago parcial@\r\n")));
  EXPECT_TRUE(l.contains(QByteArray("PUNTO DE VENTA: 0003\r\n")));
  EXPECT_TRUE(l.contains(QByteArray("Impreso: 14/03/25 10:05:09\r\n")));
  EXPECT_EQ(l.last(), EscPos::Corte);
}

// Empty header and footer texts add no entry, not even a blank line, so the neighbours of "RECIBO"
// and of the print time are the next fixed commands.
TEST_F(Recibos, SinEncabezadosNiPiesLasEntradasVanSeguidas) {
  sEncabezado1.clear(), sEncabezado2.clear(), Encabezado1.clear(), Encabezado2.clear();
  sPie.clear(), sPie2.clear(), sPie3.clear(), Pie.clear();
  // With the large footer, Doble and Normal are still emitted around the missing text, which
  // accounts for 39 entries against 37.
  for (const bool grande : {false, true}) {
    SCOPED_TRACE(grande);
    ImprimirPieConLetraGrande = grande;
    const TListaTrabajo l = ArmarReciboPorPOS(r, false);
    const int recibo = int(l.indexOf(QByteArray("RECIBO\r\n")));
    ASSERT_GE(recibo, 0);
    EXPECT_EQ(l[recibo + 1], EscPos::Normal);
    const int impreso = int(l.indexOf(QByteArray("Impreso: 14/03/25 10:05:09\r\n")));
    EXPECT_EQ(l[impreso + 1], EscPos::Izquierda);
    if (grande) {
      EXPECT_EQ(l.mid(impreso + 2), (TListaTrabajo{EscPos::Doble, EscPos::Normal, EscPos::Corte}));
    } else {
      EXPECT_EQ(l.mid(impreso + 2), TListaTrabajo{EscPos::Corte});
    }
    // The 49 entries less the drawer, the logo, the four header and four footer lines (and the two size commands).
    EXPECT_EQ(l.size(), grande ? 39 : 37);
  }
}

// Order matters at the start of the job: the drawer pulse comes first, then alignment, then the
// image.
TEST_F(Recibos, ElCajonVaAntesQueElLogo) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::black);
  // QBuffer writes into png, so the saved image can be taken from it at once and stored as Base64,
  // the form in which sLogo is given.
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  sLogo = QString::fromLatin1(png.toBase64());
  EXPECT_EQ(ArmarReciboPorPOS(r, false).first(), EscPos::Izquierda);
  AbrirCajonDeDinero = true;
  const TListaTrabajo l = ArmarReciboPorPOS(r, false);
  // The length is given because the command contains a zero byte; without it the array would end
  // after two bytes. In ESC/POS this is ESC p with pin 0 and times 25 and 250 in units of 2 ms: 50
  // ms on and 500 ms off.
  EXPECT_EQ(l[0], QByteArray("\x1b\x70\x00\x19\xfa", 5));
  EXPECT_EQ(l[1], EscPos::Izquierda);
  // The image entry begins with a printer reset and then ESC 3 with 0x18, a line spacing of 24, so
  // the strips of the picture join up.
  EXPECT_TRUE(l[2].startsWith(EscPos::Inicializar + QByteArray("\x1b\x33\x18", 3)));
  sLogo.clear();
}

TEST_F(Recibos, SimboloDeMonedaPuntoDeVentaCAEAYFechaIlegible) {
  struct Caso {
    const char* simbolo;
    bool caea;
    const char* fecha;
    // "$" goes before the amount without a space, while "€" goes after it with one and is sent as
    // its three UTF-8 bytes. In the first row 12:00 UTC becomes 09:00; in the second the date
    // cannot be read and the current time of the test clock, 10:05:09, takes its place.
    QByteArray total, pv, linea;
  } casos[] = {
      {"$", false, "2025-03-14T12:00:00.000Z", "TOTAL: $1.234,50\r\n", "PUNTO DE VENTA: 0003\r\n",
       "FECHA: 14/03/25 09:00:00\r\n"},
      {"€", true, "no es fecha", "TOTAL: 1.234,50 \xe2\x82\xac\r\n", "PUNTO DE VENTA: 0007\r\n",
       "FECHA: 14/03/25 10:05:09\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.simbolo);
    sSimboloMoneda = QString::fromUtf8(c.simbolo);
    r.fMovimiento = QString::fromLatin1(c.fecha);
    const TListaTrabajo l = ArmarReciboPorPOS(r, c.caea);
    QByteArray total = c.total;
    // Under the "C" regional setting the separators swap, so 1234.5 is expected as 1,234.50
    // instead of 1.234,50.
    if (SufijoRegional() == QLatin1String("C")) total.replace("1.234,50", "1,234.50");
    EXPECT_TRUE(l.contains(total)) << l.join().toStdString();
    EXPECT_TRUE(l.contains(c.pv));
    // Under "C" the date line is checked just for the row whose date starts with "n", the
    // unreadable one.
    if (SufijoRegional() != QLatin1String("C") || c.fecha[0] == 'n') {
      // The stored UTC moment is shown in local time (Argentina is 3 hours behind).
      EXPECT_TRUE(l.contains(c.linea)) << l.join().toStdString();
    }
  }
}

// Unlike the ESC/POS receipt, the label keeps an empty TEXT command for each missing header or
// note. Each line has a fixed position, so the count stays at 13 and the indexes below hold
// whatever texts are set.
TEST_F(Recibos, ElReciboTSPLSonTreceComandosTrasElTamano) {
  Encabezado1.clear();
  Encabezado2.clear();
  r.sObservacion.clear();
  const QList<QByteArray> c = ArmarReciboPorTSPL(r);
  ASSERT_EQ(c.size(), 13);
  EXPECT_EQ(c[0], QByteArray("REVERSE 0,5,600,25\r\n"));
  EXPECT_EQ(c[1], QByteArray("TEXT 20,40,\"2\",0,1,1,\"\"\r\n"));
  EXPECT_EQ(c[2], QByteArray("TEXT 20,80,\"2\",0,1,1,\"\"\r\n"));
  EXPECT_EQ(c[4], QByteArray("TEXT 20,120,\"2\",0,1,1,\"RECIBO - PUNTO DE VENTA 0003\"\r\n"));
  EXPECT_TRUE(c[5].startsWith("TEXT 20,160,\"2\",0,1,1,\"FECHA:   "));
  EXPECT_EQ(c[9], QByteArray("TEXT 20,300,\"2\",0,1,1,\"\"\r\n"));
  EXPECT_TRUE(c[10].startsWith("TEXT 20,340,\"2\",0,1,1,\"TOTAL:     $"));
  EXPECT_EQ(c[12], QByteArray("PRINT 1,1\r\n"));
  r.sObservacion = QStringLiteral("dice \"hola\"");
  // A quote would close the TEXT string early, so each one is written as \["], the escape TSPL
  // uses inside strings.
  EXPECT_EQ(ArmarReciboPorTSPL(r)[9], QByteArray("TEXT 20,300,\"2\",0,1,1,\"dice \\[\"]hola\\[\"]\"\r\n"));
}

TEST_F(Recibos, LasRutasDeImpresion) {
  TImpresoraIPPPrueba instalada(QStringLiteral("TermicaRecibo"));
  // ESC/POS to an installed printer: one raw job of the whole list.
  TMemTable mov;
  LlenarMovimiento(mov, r, true);
  ImprimirReciboPorPOS(mov, instalada.Nombre(), false);
  EXPECT_FALSE(ImpresionEnCurso);
  QStringList trabajos = instalada.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_recibo")));
  EXPECT_EQ(instalada.Contenido(trabajos[0]), ArmarReciboPorPOS(r, false).join());
  // TSPL: the size, then each command paced 100 ms.
  ImprimirReciboPorTSPL(mov, instalada.Nombre());
  trabajos = instalada.EsperarTrabajos(2);
  ASSERT_EQ(trabajos.size(), 2);
  EXPECT_EQ(instalada.Contenido(trabajos[1]), QByteArray("SIZE 80 mm,69 mm\r\n") + ArmarReciboPorTSPL(r).join());
  // Thirteen pauses, one for each command of the list: the SIZE line adds none, and neither did
  // the ESC/POS job before it, since pausas has been collecting from the start of the test.
  EXPECT_EQ(pausas, QList<int>(13, 100));
  // TSPL with a date that does not read: the error reaches the caller, nothing the printer.
  r.fMovimiento = QStringLiteral("ayer");
  EXPECT_THROW(ImprimirReciboPorTSPL(r.fMovimiento, r.id, r.sTipoMovCaja, r.sObservacion, r.sCondPago, r.rImporte,
                                     instalada.Nombre()),
               Excepcion);
  trabajos = instalada.EsperarTrabajos(3, 5000);
  // The printer may already have been opened when the date fails, so a third job is accepted as
  // long as it is empty.
  if (trabajos.size() == 3) {
    EXPECT_TRUE(instalada.Contenido(trabajos[2]).isEmpty());
  }
  // Nothing for an empty name, "<Ninguna>" or an unknown printer; TSPL has no network path.
  const int antes = int(instalada.Trabajos().size());
  ImprimirReciboPorPOS(mov, QString(), false);
  ImprimirReciboPorPOS(mov, rsninguna, false);
  ImprimirReciboPorTSPL(mov, QStringLiteral("NoExiste"));
  EXPECT_EQ(instalada.Trabajos().size(), antes);

  // A network printer: a job file of the spooler named "Recibo".
  TImpresoraRedPrueba red;
  // Listing the host in Impresoras is what makes the name a network printer rather than an
  // installed one.
  Impresoras = QStringList{red.Host()};
  ImprimirReciboPorPOS(mov, red.Host(), false);
  // The job file is written by a printer thread, so the folder is read only after those threads
  // have ended. No spooler runs in this test, so the file is still there.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
  ASSERT_EQ(archivos.size(), 1);
  QFile f(QDir(CarpetaSpooler()).filePath(archivos[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("\"content\":\"Recibo\""));
  ImprimirReciboPorTSPL(mov, red.Host());  // no network path for labels
}

// The printer does not exist, yet both calls throw: the fields are read before the name could make
// the call do nothing.
TEST_F(Recibos, UnDataSetSinLaColumnaDaElErrorDelCampo) {
  TMemTable mov;
  LlenarMovimiento(mov, r, false);
  EXPECT_THROW(ImprimirReciboPorPOS(mov, QStringLiteral("NoExiste"), false), std::exception);
  EXPECT_THROW(ImprimirReciboPorTSPL(mov, QStringLiteral("NoExiste")), std::exception);
}
