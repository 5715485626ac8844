// The printer set-up against a fake of the fiscal-printer driver: which brand, line width,
// speed and port each protocol gives, and when the printer counts as configured.

#include "settings/uarchivoconfiguracion.h"
#include "settings/uimpresoras.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Records what the set-up writes; nothing is written until the set-up writes it.
class TDriverFalso : public TLazCF {
public:
  TLazCFMarca Marca() const override { return MarcaActual.value_or(TLazCFMarca::cfMarcaLPT); }
  void SetMarca(TLazCFMarca m) override { MarcaActual = m; }
  int CaracteresPorLinea() const override { return Caracteres.value_or(0); }
  void SetCaracteresPorLinea(int c) override { Caracteres = c; }
  QString Velocidad() const override { return VelocidadActual.value_or(QString()); }
  void SetVelocidad(const QString& v) override { VelocidadActual = v; }
  QString Puerto() const override { return PuertoActual.value_or(QString()); }
  void SetPuerto(const QString& p) override { PuertoActual = p; }

  // An empty optional means the set-up did not call that setter. "PARALELO" must leave cfMarcaLPT
  // here and "HASAR 2DA GEN HTTP" must leave nullopt, a difference that Marca() would hide.
  std::optional<TLazCFMarca> MarcaActual;
  std::optional<int> Caracteres;
  std::optional<QString> VelocidadActual;
  std::optional<QString> PuertoActual;
};

// Keeps the printer settings of the program and gives them back after each test.
class Impresoras : public ::testing::Test {
protected:
  void SetUp() override {
    // TearDown gives these back by index, so the order in both lists must match. A further text
    // goes at the end here and gets the next index there.
    guardado = {ProtocoloImpresora, PuertoSerial, VelocidadSerial, ProtocoloImpresoraAlternativa,
                PuertoSerialAlternativa};
    anchos = {AnchoLineaImpresora, AnchoLineaImpresoraAlternativa};
    usarAlternativa = UsarImpresoraSerialAlternativa;
    // The two widths differ on purpose: a plain "SERIAL" must give 48 on the main printer and 33
    // on the alternative one, which shows that each set-up reads its own width.
    AnchoLineaImpresora = 48;
    AnchoLineaImpresoraAlternativa = 33;
    VelocidadSerial = QStringLiteral("19200");
  }
  // This also runs when an assertion has ended the test early, so the globals don't leak into the
  // next test.
  void TearDown() override {
    ProtocoloImpresora = guardado[0];
    PuertoSerial = guardado[1];
    VelocidadSerial = guardado[2];
    ProtocoloImpresoraAlternativa = guardado[3];
    PuertoSerialAlternativa = guardado[4];
    AnchoLineaImpresora = anchos[0];
    AnchoLineaImpresoraAlternativa = anchos[1];
    UsarImpresoraSerialAlternativa = usarAlternativa;
  }
  std::vector<QString> guardado;
  std::vector<int> anchos;
  bool usarAlternativa = false;
};

// One row of the protocol tables. Two optionals compare equal when both are empty or both hold the
// same value, so one EXPECT_EQ covers "set to this" and "left alone".
struct TCasoProtocolo {
  const char* Protocolo;
  std::optional<TLazCFMarca> Marca;  // nullopt: the brand is not touched
  std::optional<int> Caracteres;     // nullopt: the width is not touched
};

using M = TLazCFMarca;

// SERIAL30 and SERIAL40 carry their own width and ignore the configured 48, with SERIAL40 giving
// 42 characters here. The fiscal brands and PARALELO set a brand but leave the width unwritten.
TEST_F(Impresoras, ProtocolosDeLaImpresoraPrincipal) {
  const TCasoProtocolo casos[] = {
      {"EPSON SERIAL", M::cfMarcaEpson, std::nullopt},
      {"EPSON 2DA GEN SERIAL", M::cfMarcaEpson2daGen, std::nullopt},
      {"HASAR SERIAL", M::cfMarcaHasar, std::nullopt},
      {"BEMATECH SERIAL", M::cfMarcaBematech, std::nullopt},
      {"BIXOLON SERIAL", M::cfMarcaBixolon, std::nullopt},
      {"FISCAT SERIAL", M::cfMarcaFiscat, std::nullopt},
      {"PARALELO", M::cfMarcaLPT, std::nullopt},
      {"SERIAL30", M::cfMarcaCOM, 30},
      {"SERIAL40", M::cfMarcaCOM, 42},
      {"SERIAL", M::cfMarcaCOM, 48},
      {"ESC/POS", M::cfMarcaCOMPOS, 48},
      {"TZPL", M::cfMarcaCOMZPL, 48},
      // Served by the HTTP drivers, or not a protocol at all: brand and width stay.
      {"HASAR 2DA GEN HTTP", std::nullopt, std::nullopt},
      {"EPSON 2DA GEN HTTP", std::nullopt, std::nullopt},
      {"serial40", std::nullopt, std::nullopt},
      {"SERIAL40 ", std::nullopt, std::nullopt},
  };
  // Each row gets a new driver, so a brand or width left by the row before can't pass for a fresh
  // write.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Protocolo);
    ProtocoloImpresora = QString::fromUtf8(c.Protocolo);
    PuertoSerial = QStringLiteral("COM3");
    TDriverFalso driver;
    // The result doesn't depend on the protocol being known: "serial40" and "SERIAL40 " match no
    // brand, since case and blanks count, yet they still return true because protocol and port
    // both hold text.
    EXPECT_TRUE(ConfigurarImpresora(driver));
    EXPECT_EQ(driver.MarcaActual, c.Marca);
    EXPECT_EQ(driver.Caracteres, c.Caracteres);
    // Comparing an optional with a plain value fails when it is empty, so these two lines also
    // prove that speed and port were written for protocols with no brand.
    EXPECT_EQ(driver.VelocidadActual, QStringLiteral("19200"));
    EXPECT_EQ(driver.PuertoActual, QStringLiteral("COM3"));
  }
}

// Configured means a protocol that isn't blank plus a port that isn't blank, and PARALELO is
// excused from the port. So "ESC/POS" with three spaces as port gives false, while "PARALELO" with
// no port gives true.
TEST_F(Impresoras, PrincipalConfiguradaSoloConProtocoloYPuerto) {
  struct {
    const char* Protocolo;
    const char* Puerto;
    bool Resultado;
  } casos[] = {
      {"SERIAL40", "COM3", true},
      {"ESC/POS", "", false},
      {"ESC/POS", "   ", false},
      {"PARALELO", "", true},
      {"HASAR 2DA GEN HTTP", "COM1", true},
      {"", "COM1", false},
      {"  ", "COM1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Protocolo) + "|" + c.Puerto);
    ProtocoloImpresora = QString::fromUtf8(c.Protocolo);
    PuertoSerial = QString::fromUtf8(c.Puerto);
    TDriverFalso driver;
    EXPECT_EQ(ConfigurarImpresora(driver), c.Resultado);
    // The port is passed on even when empty, so a removed port reaches the driver.
    EXPECT_EQ(driver.PuertoActual, PuertoSerial);
  }
}

TEST_F(Impresoras, ProtocolosDeLaImpresoraAlternativa) {
  // With this switch off the function returns false whatever the protocol, so it has to be on
  // before the table runs.
  UsarImpresoraSerialAlternativa = true;
  // SERIAL40 is 40 characters wide here against 42 on the main printer, so the two tables can't be
  // merged. "EPSON SERIAL" leaves brand and width alone but still returns true, as protocol and
  // port are filled in.
  const TCasoProtocolo casos[] = {
      {"PARALELO", M::cfMarcaLPT, std::nullopt},
      {"SERIAL30", M::cfMarcaCOM, 30},
      {"SERIAL40", M::cfMarcaCOM, 40},
      {"SERIAL", M::cfMarcaCOM, 33},
      {"ESC/POS", M::cfMarcaCOMPOS, 33},
      {"TZPL", M::cfMarcaCOMZPL, 33},
      // The fiscal brands are not offered for the alternative printer.
      {"EPSON SERIAL", std::nullopt, std::nullopt},
      {"HASAR 2DA GEN HTTP", std::nullopt, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Protocolo);
    ProtocoloImpresoraAlternativa = QString::fromUtf8(c.Protocolo);
    PuertoSerialAlternativa = QStringLiteral("COM2");
    TDriverFalso driver;
    EXPECT_TRUE(ConfigurarImpresoraAlternativa(driver));
    EXPECT_EQ(driver.MarcaActual, c.Marca);
    EXPECT_EQ(driver.Caracteres, c.Caracteres);
    EXPECT_FALSE(driver.VelocidadActual.has_value());  // the speed is the main printer's
    EXPECT_EQ(driver.PuertoActual, QStringLiteral("COM2"));
  }
}

// The switch is a third condition on top of protocol and port, and it wins over the PARALELO
// exception: with no port, PARALELO gives true when in use and false when not.
TEST_F(Impresoras, AlternativaConfiguradaSoloSiSeUsa) {
  struct {
    const char* Protocolo;
    const char* Puerto;
    bool Usar;
    bool Resultado;
  } casos[] = {
      {"SERIAL", "COM2", false, false},
      {"SERIAL", "COM2", true, true},
      {"SERIAL", " ", true, false},
      {"", "COM2", true, false},
      {"PARALELO", "", true, true},
      {"PARALELO", "", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Protocolo) + "|" + c.Puerto + "|" + (c.Usar ? "T" : "F"));
    ProtocoloImpresoraAlternativa = QString::fromUtf8(c.Protocolo);
    PuertoSerialAlternativa = QString::fromUtf8(c.Puerto);
    UsarImpresoraSerialAlternativa = c.Usar;
    TDriverFalso driver;
    EXPECT_EQ(ConfigurarImpresoraAlternativa(driver), c.Resultado);
  }
}

}  // namespace
