// The ticket operations against the stand-in printer over its pseudo-terminal: two plain tickets on
// the serial kind COM, journalled byte for byte with the port set to 8 data bits, no parity and one
// stop bit; and the second-generation Epson close whose extension travels escaped.
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

QByteArray Recibido(const TSimuladorFiscal& Simulador) {
  QByteArray r;
  for (const TEntradaDiario& e : Simulador.Diario()) r += e.Crudo;
  return r;
}

// The bytes the simulator journalled once they end with Fin (the journal writes a line once it is
// complete); a bounded wait only a failing case uses up.
QByteArray EsperarRecibido(const TSimuladorFiscal& Simulador, const QByteArray& Fin) {
  QByteArray r;
  for (int i = 0; i < 400 && !(r = Recibido(Simulador)).endsWith(Fin); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return r;
}

class TiqueContraSimulador : public ::testing::Test {
protected:
  void SetUp() override {
    TSeparadoresRegionales s;
    s.Decimal = QLatin1Char(',');
    s.Miles = QLatin1Char('.');
    EstablecerSeparadoresRegionales(s);
    EstablecerReloj([] { return QDateTime(QDate(2026, 11, 30), QTime(21, 45, 10)); });
  }
  void TearDown() override {
    RestablecerReloj();
    RestablecerSeparadoresRegionales();
  }
};

TEST_F(TiqueContraSimulador, DosTiquesCOMByteAByteA8N1) {
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::COM;
  TSimuladorFiscal simulador(o);
  ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
  auto d = Controlador(TLazCFMarca::cfMarcaCOM, simulador.Puerto());
  d->SetNumeroNoFiscal(7);

  EXPECT_EQ(d->Tic_Open(), 7);
  {
    // The line as the driver set it while the ticket prints.
    const int fd = ::open(simulador.Puerto().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  }
  EXPECT_FALSE(d->TF_Item(QStringLiteral("Café"), false, 2, 5, 0, 0, 21, 0));
  EXPECT_FALSE(d->Tic_Item(QStringLiteral("1"), QStringLiteral("Medialuna"), 3, 1, 0, 0, 0, 21, 0, 3, false));
  EXPECT_FALSE(d->Tic_Pago(QStringLiteral("EFECTIVO"), false, 20));
  EXPECT_EQ(d->Tic_Close({}, {}, {}), 7);

  // The second ticket's change compares with its own total only.
  EXPECT_EQ(d->Tic_Open(), 8);
  EXPECT_DOUBLE_EQ(d->TotalNoFiscal(), 0.0);
  EXPECT_FALSE(d->TF_Item(QStringLiteral("Agua"), false, 1, 4, 0, 0, 21, 0));
  EXPECT_FALSE(d->Tic_Pago(QStringLiteral("EFECTIVO"), false, 5));
  EXPECT_EQ(d->Tic_Close({}, {}, {}), 8);
  EXPECT_EQ(d->NumeroNoFiscal(), 9);

  const QByteArray g30(30, '-'), g31(31, '-');
  const QByteArray pie =
      "GRACIAS POR SU COMPRA\r\nLO ESPERAMOS NUEVAMENTE\r\nCOMPROBANTE NO VALIDO\r\n      FISCALMENTE\r\n"
      "   SOLICITE SU FACTURA\r\n \r\n \r\n \r\n \r\n \r\n\x1B\x40\x1D\x56\x01";
  const QByteArray encabezado =
      g30 + "\r\n" + "30/11/26 21:45  Nro:         %N\r\n" + "Descripcion            Importe\r\n" + g30 + "\r\n";
  const QByteArray esperado = QByteArray(encabezado).replace("%N", "7") + "Cant:2,00    Precio:5,00\r\n" +
                              "Caf\xE9"
                              "                      10,00\r\n" +
                              "Cant:3,00    Precio:1,00\r\n" + "Medialuna                 3,00\r\n" + g31 + "\r\n" +
                              "EFECTIVO              20,00\r\n" + "SU VUELTO              7,00\r\n" + g30 + "\r\n" +
                              "               TOTAL  13,00\r\n" + pie + QByteArray(encabezado).replace("%N", "8") +
                              "Cant:1,00    Precio:4,00\r\n" + "Agua                      4,00\r\n" + g31 + "\r\n" +
                              "EFECTIVO               5,00\r\n" + "SU VUELTO              1,00\r\n" + g30 + "\r\n" +
                              "               TOTAL   4,00\r\n" + pie;
  const QByteArray recibido = EsperarRecibido(simulador, esperado.right(12));
  EXPECT_EQ(recibido, esperado) << recibido.toStdString() << "\n---\n" << esperado.toStdString();
}

// A second-generation close with only the third line: the extension's 03 escaped on the wire,
// the empty and blank lines sent as two empty fields each.
TEST_F(TiqueContraSimulador, Epson2GCierraConLaTerceraLinea) {
  TOpcionesSimulador o;
  o.Marca = TMarcaSimulada::Epson2G;
  TSimuladorFiscal simulador(o);
  ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
  auto d = Controlador(TLazCFMarca::cfMarcaEpson2daGen, simulador.Puerto());
  d->Tic_Close({}, "   ", "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR");
  ASSERT_TRUE(simulador.EsperarDiario(1));
  const TEntradaDiario e = simulador.Diario().front();
  EXPECT_TRUE(e.Valida) << e.Falla.toStdString();
  EXPECT_EQ(e.Comando, QByteArray("\x0A\x06", 2));
  EXPECT_EQ(e.Campos, (QList<QByteArray>{QByteArray("\x00\x03", 2), "", "", "", "", "3",
                                         "REG. TRANSPARENCIA FISCAL AL CONSUMIDOR"}));
  EXPECT_TRUE(e.Crudo.contains(QByteArray("\x1C\x00\x1B\x03\x1C", 5)));
}

// A whole ticket on the model printers of Hasar, Fiscat and Bematech: two lines (the first one's
// answer lost), a discount, two payments; the model ends with nothing open, one more ticket issued and the numbers the
// driver returned are the ones the printer reports (Fiscat's are 0, Bematech opens as 1).
TEST_F(TiqueContraSimulador, TiqueCompletoEnLosModelos) {
  struct Caso {
    TMarcaSimulada Simulada;
    TLazCFMarca Marca;
  };
  const Caso casos[] = {{TMarcaSimulada::Hasar, TLazCFMarca::cfMarcaHasar},
                        {TMarcaSimulada::Fiscat, TLazCFMarca::cfMarcaFiscat},
                        {TMarcaSimulada::Bematech, TLazCFMarca::cfMarcaBematech}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Simulada).toStdString());
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
    const TEstadoModelo antes = simulador.Modelo();
    auto d = Controlador(c.Marca, simulador.Puerto());
    TLineasFiscalesEnMemoria registro;
    d->SetLogWindow(&registro);
    d->SetLetraComprobante('B');
    const auto detalle = [&] {
      return d->ErrorText().toStdString() + "\n" + registro.Lineas().join('\n').toStdString();
    };

    const int abierto = d->Tic_Open();
    ASSERT_FALSE(d->Error()) << detalle();
    // The first line's answer is lost: the driver sends the same frame again.
    TFalloRespuesta perdida;
    perdida.RespuestaPerdida = true;
    simulador.ProgramarFallo(perdida);
    EXPECT_FALSE(d->TF_Item(QStringLiteral("Gaseosa"), false, 2, Currency::DesdeTexto("10.5").value(), 0, 0, 21, 0))
        << detalle();
    EXPECT_FALSE(d->TF_Item(QStringLiteral("Alfajor"), false, 1, 5, 0, 0, 21, 0)) << detalle();
    d->Tic_Descuento(QStringLiteral("Promo"), true, false, 1);
    EXPECT_FALSE(d->Error()) << detalle();
    EXPECT_FALSE(d->Tic_Pago(QStringLiteral("EFECTIVO"), false, 20)) << detalle();
    EXPECT_FALSE(d->Tic_Pago(QStringLiteral("TARJETA"), false, 5)) << detalle();
    const int cerrado = d->Tic_Close({}, {}, {});
    EXPECT_FALSE(d->Error()) << detalle();

    const TEstadoModelo despues = simulador.Modelo();
    EXPECT_TRUE(despues.Documento.Tipo.isEmpty());
    EXPECT_FALSE(despues.DocumentoAbierto);
    ASSERT_EQ(despues.Emitidos.size(), antes.Emitidos.size() + 1);
    const TDocumentoModelo& tique = despues.Emitidos.back();
    EXPECT_EQ(tique.Tipo, QByteArray("tique"));
    EXPECT_FALSE(tique.Cancelado);
    int items = 0;
    for (const TRenglonModelo& r : tique.Renglones) items += r.Tipo == "item";
    // A numbered frame is answered again from memory and the line sold once; a Bematech frame
    // carries no number and the printer sells it twice, as its journal shows.
    const bool sinNumero = c.Marca == TLazCFMarca::cfMarcaBematech;
    EXPECT_EQ(items, sinNumero ? 3 : 2);
    int repeticiones = 0;
    for (const TEntradaDiario& e : simulador.Diario()) repeticiones += e.Repeticion;
    EXPECT_EQ(repeticiones, sinNumero ? 0 : 1);
    switch (c.Marca) {
      case TLazCFMarca::cfMarcaHasar:
        EXPECT_EQ(despues.UltimoTique, antes.UltimoTique + 1);
        EXPECT_EQ(abierto, despues.UltimoTique);
        EXPECT_EQ(cerrado, despues.UltimoTique);
        break;
      case TLazCFMarca::cfMarcaFiscat:
        EXPECT_EQ(despues.UltimoTique, antes.UltimoTique + 1);
        EXPECT_EQ(abierto, 0);
        EXPECT_EQ(cerrado, 0);
        break;
      default:
        EXPECT_EQ(despues.UltimaFacturaB, antes.UltimaFacturaB + 1);
        EXPECT_EQ(abierto, 1);
        EXPECT_EQ(cerrado, despues.UltimaFacturaB);
    }
  }
}

}  // namespace
