// The formatting routines the command builders share, worked by hand and the same under any
// locale (every test runs under C and es_AR); the frame trace in the program's second log
// channel; a DSR line reported off on the in-process pair of ends.
#include "data/globales.h"
#include "platform/multilog.h"
#include "tests/fiscal/driver_prueba.h"
#include "tests/support/upuertoserie_par.h"

#include <mutex>

namespace {

TEST(FormatoFiscal, ImportesSinSeparadores) {
  struct {
    int W, D;
    Currency X;
    const char* Esperado;
  } casos[] = {
      {10, 2, Currency::DesdeBruto(1234500), "12345"},    // 123.45
      {10, 2, Currency::DesdeBruto(12345), "123"},        // 1.2345 rounds to 1.23
      {10, 2, Currency::DesdeBruto(12350), "124"},        // 1.2350: a half goes away from zero
      {10, 2, Currency::DesdeBruto(-12350), "-124"},
      {4, 0, Currency::DesdeBruto(25000), "3"},           // 2.5
      {12, 4, Currency::DesdeBruto(10000000), "10000000"},  // 1000.0000, no grouping
      {6, 6, Currency::DesdeBruto(15000), "1500000"},     // more decimals than the money keeps
      {3, 2, Currency(0), "000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    EXPECT_EQ(ImporteSinSeparadores(c.W, c.D, c.X), QByteArray(c.Esperado));
  }
}

TEST(FormatoFiscal, TextosYNumeros) {
  EXPECT_EQ(TextoAncho(6, "año"), QByteArray("A\xD1O   "));
  EXPECT_EQ(TextoAncho(3, "queso"), QByteArray("QUE"));
  EXPECT_EQ(TextoAncho(2, "€x"), QByteArray("\x80X"));
  EXPECT_EQ(EnteroACeros(7, 15), QStringLiteral("0000015"));
  EXPECT_EQ(EnteroACeros(2, 12345), QStringLiteral("12345"));
  EXPECT_EQ(RellenarCeros(" 42\r\n", 5), QStringLiteral("00042"));
  EXPECT_EQ(RellenarIzquierda("ab", 4, QLatin1Char('*')), QStringLiteral("**ab"));
  EXPECT_EQ(HexATexto(QByteArray("1a2B")), Hexa("1A 2B"));
  EXPECT_EQ(HexAEntero("1aZ"), 0x1A0);
  EXPECT_EQ(SoloDigitosAEntero("PV-00005x"), 5);
  EXPECT_EQ(SoloDigitosAEntero("sin"), 0);
  EXPECT_EQ(CalcularLRC(Hexa("05 03")), char(0x06));
  EXPECT_EQ(TextoAHexa(Hexa("02 2A 00")), QStringLiteral(" 2 2A 0"));
  EXPECT_EQ(NibblesFiscat("003E"), QByteArray("003>"));
  EXPECT_EQ(NibblesFiscat("ABCDEF"), QByteArray(":;<=>?"));
  EXPECT_EQ(BCDATexto(Hexa("12 34 0F")), QByteArray("12340?"));
  EXPECT_TRUE(BitActivo(0x8000, 15));
  EXPECT_FALSE(BitActivo(0x10000, 16));
}

// A channel that keeps what it is given.
class TCanalGuardado : public TCanalLog {
public:
  void Entregar(const TMensajeLog& Mensaje) override {
    std::lock_guard<std::mutex> g(FLock);
    Mensajes.push_back(Mensaje);
  }
  std::vector<TMensajeLog> Copia() {
    std::lock_guard<std::mutex> g(FLock);
    return Mensajes;
  }

private:
  std::mutex FLock;
  std::vector<TMensajeLog> Mensajes;
};

class TrazaFiscal : public DriverFiscal {
protected:
  void SetUp() override {
    TLogger& logger = Logger();
    for (int i = 0; i < logger.CantidadCanales(); ++i) FOriginales.push_back(logger.Canal(i));
    logger.Vaciar();
    logger.AgregarCanal(primero);
    logger.AgregarCanal(segundo);
  }
  void TearDown() override {
    DriverFiscal::TearDown();
    TLogger& logger = Logger();
    logger.Vaciar();
    for (auto& c : FOriginales) logger.AgregarCanal(c);
  }
  std::shared_ptr<TCanalGuardado> primero = std::make_shared<TCanalGuardado>();
  std::shared_ptr<TCanalGuardado> segundo = std::make_shared<TCanalGuardado>();

private:
  std::vector<std::shared_ptr<TCanalLog>> FOriginales;
};

TEST_F(TrazaFiscal, LaTramaVaSoloAlSegundoCanal) {
  Preparar(TLazCFMarca::cfMarcaHasar);
  impresora->ResponderSiempre(RespuestaStx(0x21, {"*", "0000", "0000"}));
  Enviar("*");
  EXPECT_TRUE(primero->Copia().empty());
  QStringList textos;
  for (const TMensajeLog& m : segundo->Copia()) {
    EXPECT_EQ(m.Tipo, 1);
    textos << m.Texto;
  }
  ASSERT_GE(textos.size(), 3);
  EXPECT_EQ(textos.at(0), QStringLiteral("FISCAL SEND: 2 21 2A 3 30 30 35 30 \t"));
  EXPECT_TRUE(textos.at(1).startsWith("FISCAL RECV: 2 21 2A 1C"));
  EXPECT_EQ(textos.last(), QStringLiteral("ENVIADO ACK: \x06 \t"));
}

TEST(LineaDSR, ApagadaNoEsperaLaGracia) {
  for (const TLazCFMarca marca : {TLazCFMarca::cfMarcaEpson, TLazCFMarca::cfMarcaFiscat}) {
    SCOPED_TRACE(int(marca));
    TParPuertoSerie par;
    par.FijarDSR(TLadoPar::A, TLineaDSR::Apagada);
    TLazCFComponente driver;
    driver.SetMarca(marca);
    driver.SetPuerto("/dev/ttyS0");
    TTiemposFiscales t = TTiemposFiscales::Cortos();
    // Were the line not read as off, the command would wait out this grace.
    t.GraciaMs = 600000;
    driver.SetTiempos(t);
    driver.SetComPort(par.Extremo(TLadoPar::A));
    driver.Campos() = {"C"};
    driver.EnviarComando("*");
    EXPECT_TRUE(driver.Error());
    EXPECT_EQ(driver.ErrorText(), QStringLiteral("Se reintentó muchas veces."));
    // Three attempts reached the other end.
    EXPECT_EQ(par.Escritos(TLadoPar::A).count(marca == TLazCFMarca::cfMarcaEpson ? '\x02' : '\x01'), 3);
  }
}

}  // namespace
