// Which protocol texts name a serial fiscal printer: the fiscal commands of the main window talk
// to the serial driver only for those, although the printer set-up accepts more.

#include "settings/uarchivoconfiguracion.h"
#include "settings/uimpresoras.h"
#include "tests/support/driver_interfaz.h"

#include <gtest/gtest.h>

namespace {

// Takes whatever the set-up writes.
using TDriverMudo = TDriverInterfaz;

TEST(ProtocoloFiscalSerial, SoloLosSeisProtocolosFiscalesSerieEscritosTalCual) {
  const struct {
    const char* Protocolo;
    bool Fiscal;
  } casos[] = {
      {"EPSON SERIAL", true},
      {"EPSON 2DA GEN SERIAL", true},
      {"HASAR SERIAL", true},
      {"BEMATECH SERIAL", true},
      {"BIXOLON SERIAL", true},
      {"FISCAT SERIAL", true},
      {"PARALELO", false},
      {"SERIAL", false},
      {"SERIAL30", false},
      {"SERIAL40", false},
      {"ESC/POS", false},
      {"TZPL", false},
      {"HASAR 2DA GEN HTTP", false},
      {"EPSON 2DA GEN HTTP", false},
      {"", false},
      {"hasar serial", false},
      {" HASAR SERIAL", false},
      {"HASAR SERIAL ", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Protocolo);
    EXPECT_EQ(EsProtocoloFiscalSerial(QString::fromLatin1(c.Protocolo)), c.Fiscal);
  }
}

// The set-up says yes to a network printer whose old port was left in the settings, and to a
// plain serial printer; neither is a fiscal printer on the serial line.
TEST(ProtocoloFiscalSerial, LaConfiguracionAceptaMasQueLosFiscalesSerie) {
  const QString protocolo = ProtocoloImpresora, puerto = PuertoSerial;
  PuertoSerial = QStringLiteral("/dev/ttyS0");
  TDriverMudo driver;
  for (const char* p : {"HASAR 2DA GEN HTTP", "SERIAL", "PARALELO"}) {
    SCOPED_TRACE(p);
    ProtocoloImpresora = QString::fromLatin1(p);
    EXPECT_TRUE(ConfigurarImpresora(driver));
    EXPECT_FALSE(EsProtocoloFiscalSerial(ProtocoloImpresora));
  }
  ProtocoloImpresora = QStringLiteral("HASAR SERIAL");
  EXPECT_TRUE(ConfigurarImpresora(driver));
  EXPECT_TRUE(EsProtocoloFiscalSerial(ProtocoloImpresora));
  ProtocoloImpresora = protocolo;
  PuertoSerial = puerto;
}

}  // namespace
