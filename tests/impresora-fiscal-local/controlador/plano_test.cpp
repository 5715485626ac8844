// Whole plain tickets through the driver: open, two lines, a payment and the close, on the three
// serial kinds against the stand-in's pseudo-terminal (every byte compared), on the in-process
// serial pair (the port settings the driver used), and on the parallel printer's device file.
#include "fiscal/LazCF.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "settings/variables_configuracion.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/upuertoserie_par.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using M = TMarcaSimulada;

// Lines joined with their ending.
QByteArray Lineas(const QList<QByteArray>& lineas, const QByteArray& fin) {
  QByteArray r;
  for (const QByteArray& l : lineas) r += l + fin;
  return r;
}

// The closing legends of the serial kinds, with the reset and cut that end them.
QByteArray LeyendaCOM() {
  return Lineas({"GRACIAS POR SU COMPRA", "LO ESPERAMOS NUEVAMENTE", "COMPROBANTE NO VALIDO", "      FISCALMENTE",
                 "   SOLICITE SU FACTURA", " ", " ", " ", " ", " "},
                "\r\n") +
         QByteArray("\x1B\x40\x1D\x56\x01");
}

QByteArray LeyendaCOMPOS() {
  return Lineas({"", "LO ESPERAMOS NUEVAMENTE", "COMPROBANTE NO VALIDO", "      FISCALMENTE", "   SOLICITE SU FACTURA",
                 " ", " ", " "},
                "\n") +
         QByteArray("\x1D\x56\x41");
}

// The ticket every case prints: number 25, two lines (2 x 5 and 1 x 3.50, total 13.50), a payment
// of 20 (change 6.50).
struct TCasoPlano {
  const char* Que;
  M Simulada;
  TLazCFMarca Marca;
  QChar Decimal;
  QByteArray Bytes;
};

QList<TCasoPlano> Casos() {
  const QByteArray d30(30, '-'), d31(31, '-'), d40(40, '-');
  return {
      {"com, coma decimal", M::COM, TLazCFMarca::cfMarcaCOM, ',',
       Lineas({d30, "28/12/26 10:15  Nro:        25", "Descripcion            Importe", d30,
               "Cant:2,00    Precio:5,00", "COCA                      10,00", "Cant:1,00    Precio:3,50",
               "PAN                       3,50", d31, "EFECTIVO              20,00", "SU VUELTO              6,50", d30,
               "               TOTAL  13,50"},
              "\r\n") +
           LeyendaCOM()},
      {"comzpl", M::COMZPL, TLazCFMarca::cfMarcaCOMZPL, '.',
       Lineas({d40, "28/12/26 10:15            Nro:        25", "Descripcion                      Importe", d40,
               "Cant:2.00    Precio:5.0000", "COCA                               10.00", "Cant:1.00    Precio:3.5000",
               "PAN                                 3.50", d40, "EFECTIVO                           20.00",
               "SU VUELTO                           6.50", d40, "                         TOTAL     13.50"},
              "\r\n") +
           LeyendaCOM()},
      {"compos", M::COMPOS, TLazCFMarca::cfMarcaCOMPOS, '.',
       QByteArray("\x1B\x40") +
           Lineas({d40, "28/12/26 10:15            Nro:        25", "Descripcion                      Importe", d40,
                   "Cant:2.00    Precio:5.0000", "COCA                               10.00",
                   "Cant:1.00    Precio:3.5000", "PAN                                 3.50", d40,
                   "EFECTIVO                           20.00", "SU VUELTO                           6.50", d40,
                   "                         TOTAL     13.50"},
                  "\n") +
           LeyendaCOMPOS()},
  };
}

class PlanoControlador : public ::testing::Test {
protected:
  void SetUp() override {
    EstablecerReloj([] { return QDateTime(QDate(2026, 12, 28), QTime(10, 15, 42)); });
  }
  void TearDown() override {
    RestablecerReloj();
    RestablecerSeparadoresRegionales();
  }

  static void Separador(QChar decimal) {
    TSeparadoresRegionales s;
    s.Decimal = decimal;
    s.Miles = decimal == ',' ? QLatin1Char('.') : QLatin1Char(',');
    EstablecerSeparadoresRegionales(s);
  }

  // The ticket of every case; the number each end returned.
  static void Imprimir(TLazCFComponente& d, int& abierto, int& cerrado) {
    ASSERT_TRUE(d.SetDocumentoNoFiscal(25));
    abierto = d.Tic_Open();
    d.TF_Item("COCA", false, Currency(2), Currency(5), Currency(), Currency(), Currency(21), Currency());
    d.TF_Item("PAN", false, Currency(1), Currency::DesdeDouble(3.5), Currency(), Currency(), Currency(21), Currency());
    d.Tic_Pago("EFECTIVO", false, 20);
    cerrado = d.Tic_Close({}, {}, {});
  }
};

}  // namespace

// Each byte the stand-in received is the ticket's, in order and with the kind's line ends; the
// running number is returned by both ends and then moves on.
TEST_F(PlanoControlador, UnTiqueEnteroLlegaByteAByte) {
  for (const TCasoPlano& c : Casos()) {
    SCOPED_TRACE(c.Que);
    Separador(c.Decimal);
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    o.TiempoTramaMs = 100;
    TSimuladorFiscal s(o);
    ASSERT_TRUE(s.Iniciar()) << s.Error().toStdString();
    auto d = Controlador(c.Marca, s.Puerto());
    int abierto = -1, cerrado = -1;
    Imprimir(*d, abierto, cerrado);
    EXPECT_EQ(abierto, 25);
    EXPECT_EQ(cerrado, 25);
    EXPECT_EQ(d->NumeroNoFiscal(), 26);
    EXPECT_DOUBLE_EQ(d->TotalNoFiscal(), 0) << "the next ticket starts from nothing";
    EXPECT_FALSE(d->Error());
    s.EsperarTexto(c.Bytes.size());
    EXPECT_EQ(QString::fromLatin1(s.TextoRecibido()), QString::fromLatin1(c.Bytes));
  }
}

// The driver opens a serial kind's port at the configured speed, 8 data bits, no parity and one
// stop bit (a pseudo-terminal would force 8N1 whatever it was asked), and writes the same bytes.
TEST_F(PlanoControlador, ElPuertoSeAbreA8N1) {
  const TCasoPlano c = Casos().front();
  Separador(c.Decimal);
  TParPuertoSerie par;
  auto d = Controlador(c.Marca, "/dev/ttyS0");
  d->SetVelocidad("19200");
  d->SetComPort(par.Extremo(TLadoPar::A));
  int abierto = -1, cerrado = -1;
  Imprimir(*d, abierto, cerrado);
  const TAperturaPar a = par.Apertura(TLadoPar::A);
  EXPECT_EQ(a.velocidad, "19200");
  EXPECT_EQ(a.bitsDatos, 8);
  EXPECT_EQ(a.paridad, 'N');
  EXPECT_EQ(a.bitsParada, 1);
  EXPECT_EQ(QString::fromLatin1(par.Escritos(TLadoPar::A)), QString::fromLatin1(c.Bytes));
}

// The parallel printer: each line reaches the device file as ESC "@", the line in the printer's
// code page and CR LF.
TEST_F(PlanoControlador, UnTiqueEnteroEnLaImpresoraParalela) {
  Separador('.');
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString anterior = DispositivoLPT;
  DispositivoLPT = dir.filePath("lp0");
  auto d = Controlador(TLazCFMarca::cfMarcaLPT, {});
  d->SetPtoVta(3);
  d->SetEnc1("LA ESQUINA");
  d->SetPie1("HASTA PRONTO");
  int abierto = -1, cerrado = -1;
  Imprimir(*d, abierto, cerrado);
  DispositivoLPT = anterior;
  EXPECT_EQ(abierto, 25);
  EXPECT_EQ(cerrado, 25);
  const QByteArray d27(27, '-'), d31(31, '-');
  const QByteArray esperado =
      Lineas({"\x1B\x40LA ESQUINA", "\x1B\x40" + d27, "\x1B\x40N\xB0:0003-00000025", "\x1B\x40Ticket a consumidor final",
              "\x1B\x40" + d27, "\x1B\x40" "Cant:2.00 Precio:5.0000", "\x1B\x40" "COCA                10.00",
              "\x1B\x40" "Cant:1.00 Precio:3.5000", "\x1B\x40PAN                  3.50", "\x1B\x40" + d31,
              "\x1B\x40" "EFECTIVO              20.00", "\x1B\x40SU VUELTO              6.50", "\x1B\x40" + d27,
              "\x1B\x40TOTAL................ 13.50", "\x1B\x40HASTA PRONTO", "\x1B\x40       ",
              "\x1B\x40   GRACIAS POR SU COMPRA", "\x1B\x40  LO ESPERAMOS NUEVAMENTE", "\x1B\x40  COMPROBANTE NO VALIDO",
              "\x1B\x40        FISCALMENTE", "\x1B\x40    SOLICITE SU FACTURA", "\x1B\x40        ", "\x1B\x40" + d27,
              "\x1B\x40        ", "\x1B\x40        ", "\x1B\x40        "},
             "\r\n");
  QFile f(dir.filePath("lp0"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(f.readAll()), QString::fromLatin1(esperado));
}
