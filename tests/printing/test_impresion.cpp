// The shared machinery of the ticket documents: character sets, lines, the amount column, the
// promotion summary and the three paths of the send step against real printers.
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "printing/uescpos.h"
#include "printing/uimpresion.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Checks the text helpers by their exact output and the send step by the route it reports and the
// jobs it leaves. The helpers take the currency symbol and the paper width from globals, so the
// fixture sets both before each test and a test may change them between calls. EnviarTrabajo picks
// its route from the printer's name: the network list comes first, then the installed queues, and
// otherwise nothing is printed. Network jobs finish on their own time and must be waited for
// before counting files or clearing the list.
class Impresion : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    sSimboloMoneda = QStringLiteral("$");
    AnchoLineaImpresora = 42;
    Impresoras.clear();
  }
  void TearDown() override {
    TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    sSimboloMoneda = QStringLiteral("$");
    EntornoDatos::TearDown();
  }
};

TEST_F(Impresion, ConversionSegunMonedaConSuTablaYCaracteresFueraDelJuego) {
  // The currency picks the character set: Latin-1 for $, Windows-1252 for €. What the set lacks
  // becomes a single ?, even the emoji, which takes two UTF-16 units. 0x81 is unassigned in
  // Windows-1252, so it is replaced too.
  struct Caso {
    QString moneda, texto;
    QByteArray bytes, tabla;
  } casos[] = {
      {QStringLiteral("$"), QStringLiteral("Año ñ é"), QByteArray("A\xf1o \xf1 \xe9"), EscPos::TablaLatin1},
      {QStringLiteral("€"), QStringLiteral("Año ñ é"), QByteArray("A\xf1o \xf1 \xe9"), EscPos::TablaWindows1252},
      {QStringLiteral("€"), QStringLiteral("12 € – “x”"), QByteArray("12 \x80 \x96 \x93x\x94"), EscPos::TablaWindows1252},
      {QStringLiteral("$"), QStringLiteral("12 € – 😀"), QByteArray("12 ? ? ?"), EscPos::TablaLatin1},
      {QStringLiteral("€"), QString(QChar(0x81)) + QStringLiteral("ω"), QByteArray("??"), EscPos::TablaWindows1252},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString() + " " + c.moneda.toStdString());
    sSimboloMoneda = c.moneda;
    EXPECT_EQ(ConvertirTextoImpresora(c.texto), c.bytes);
    EXPECT_EQ(ComandoCodePageImpresora(), c.tabla);
  }
  // A data text loses its control bytes, so it cannot drive the printer.
  EXPECT_EQ(Linea(QStringLiteral("Pan\x1b\x40 dulce\x1d\x56\x42\x7f")), QByteArray("Pan@ dulceVB\r\n"));
}

TEST_F(Impresion, AlinearTextosLineasYAnchoDelPapel) {
  // 5 + 7 characters leave 8 blanks to fill 20.
  EXPECT_EQ(AlinearTextos(QStringLiteral("TOTAL"), QStringLiteral("1234,50"), 20), QStringLiteral("TOTAL        1234,50"));
  // When both don't fit, the left text is cut and the amount stays whole: 14 + 6 = 20.
  EXPECT_EQ(AlinearTextos(QStringLiteral("DESCUENTO GENERAL LARGO"), QStringLiteral("-12,00"), 20),
            QStringLiteral("DESCUENTO GENE-12,00"));
  // With no right text nothing is padded, and trailing blanks go.
  EXPECT_EQ(AlinearTextos(QStringLiteral("x  "), QString(), 10), QStringLiteral("x"));
  EXPECT_EQ(LineaGuiones(), QByteArray(42, '-') + "\r\n");
  // The width is read at each call, so the rules below shrink to 32 at once.
  AnchoLineaImpresora = 32;
  EXPECT_EQ(LineaGuiones(), QByteArray(32, '-') + "\r\n");
  EXPECT_EQ(LineaPuntos(), QByteArray(32, '.') + "\r\n");
  EXPECT_EQ(SeparadorCorto(), QByteArray("- - - - - - - - - - - -\r\n"));
  EXPECT_EQ(LineaVacia(), QByteArray(" \r\n"));
  // The first line stops at 19 characters because the next word would make it 30, over the limit
  // of 28. LineaEnvuelta below breaks at the same place, although 30 would fit the paper's 32.
  EXPECT_EQ(EnvolverTexto(QStringLiteral("La Gran Panaderia y Confiteria del Centro"), 28),
            (QStringList{QStringLiteral("La Gran Panaderia y"), QStringLiteral("Confiteria del Centro")}));
  EXPECT_EQ(LineaEnvuelta(QStringLiteral("La Gran Panaderia y Confiteria del Centro")),
            QByteArray("La Gran Panaderia y\r\nConfiteria del Centro\r\n"));
}

TEST_F(Impresion, ElResumenDePromocionesJuntaPorDescripcionSinMayusculasNiBlancos) {
  TResumenPromociones r;
  // The key is the description trimmed and in capitals, which is also the text kept. The first and
  // third calls share it and add up to 100 + 50 = 150, in the place of the first one.
  SumarPromocionTicket(r, QStringLiteral(" 2x1 Gaseosas "), 100, 21);
  SumarPromocionTicket(r, QStringLiteral("Otra"), 5, 21);
  SumarPromocionTicket(r, QStringLiteral("2X1 GASEOSAS"), 50, 21);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Descripcion, QStringLiteral("2X1 GASEOSAS"));
  EXPECT_DOUBLE_EQ(r[0].Importe, 150);
  EXPECT_EQ(r[1].Descripcion, QStringLiteral("OTRA"));
}

TEST_F(Impresion, ElEnvioTomaLaRedElInstaladoONada) {
  TImpresoraIPPPrueba instalada(QStringLiteral("TermicaEnvio"));
  TImpresoraRedPrueba red;
  const TListaTrabajo lista{EscPos::Centro, QByteArray("Hola\r\n"), EscPos::Corte};

  // No printer and an unknown name both report Ninguna without throwing, so a caller learns from
  // the result that nothing was printed.
  EXPECT_EQ(EnviarTrabajo(lista, rsninguna, QStringLiteral("Prueba"), QStringLiteral("Mostrova - Documento"), false),
            TRutaImpresion::Ninguna);
  EXPECT_EQ(EnviarTrabajo(lista, QStringLiteral("NoInstalada"), QStringLiteral("Prueba"), QStringLiteral("t"), false),
            TRutaImpresion::Ninguna);

  EXPECT_EQ(EnviarTrabajo(lista, instalada.Nombre(), QStringLiteral("Prueba"), QStringLiteral("Mostrova - Documento"), true),
            TRutaImpresion::Local);
  // The flag must be down again once the job has been handed over, or the next print would be
  // refused.
  EXPECT_FALSE(ImpresionEnCurso);
  const QStringList trabajos = instalada.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_EQ(instalada.Contenido(trabajos[0]), lista.join());

  // A name of the network list is always printed by address, even when a queue has that name.
  Impresoras = QStringList{instalada.Nombre(), red.Host()};
  // Same name as the local job above; only the list has changed. The queue must therefore still
  // hold one job at the end, with the new one in the spooler folder.
  EXPECT_EQ(EnviarTrabajo(lista, instalada.Nombre(), QStringLiteral("Prueba"), QStringLiteral("t"), false),
            TRutaImpresion::Red);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(5000));
  const QStringList archivos = QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files);
  EXPECT_EQ(archivos.size(), 1);
  EXPECT_EQ(instalada.Trabajos().size(), 1);
}

TEST_F(Impresion, UnFalloDelTrabajoLocalLimpiaLaMarcaYLlegaAlLlamador) {
  TImpresoraIPPPrueba instalada(QStringLiteral("TermicaFalla"));
  // With the printer stopped the queue can't take the job, which forces the error path.
  instalada.Detener();
  EXPECT_THROW(EnviarTrabajo({QByteArray("x")}, instalada.Nombre(), QStringLiteral("n"), QStringLiteral("t"), false),
               Excepcion);
  // The exception must not leave the flag up: the checkout refuses to print while it is set.
  EXPECT_FALSE(ImpresionEnCurso);
}

}  // namespace
