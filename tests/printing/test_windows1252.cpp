// The Windows-1252 text the fiscal printers take, whatever the currency the receipts print with.
#include "data/globales_impresion.h"
#include "printing/uimpresion.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {

class TextoWindows1252 : public EntornoDatos {
protected:
  void TearDown() override {
    sSimboloMoneda = QStringLiteral("$");
    EntornoDatos::TearDown();
  }
};

TEST_F(TextoWindows1252, LetrasDelCastellanoSimbolosDelJuegoYLoQueNoEntraComoSignoDePregunta) {
  const struct {
    QString texto;
    QByteArray bytes;
  } casos[] = {
      {QStringLiteral("Año ñandú"), QByteArray("A\xf1o \xf1\x61nd\xfa")},
      {QStringLiteral("Ñá éíóú ü ¿¡ °º"), QByteArray("\xd1\xe1 \xe9\xed\xf3\xfa \xfc \xbf\xa1 \xb0\xba")},
      {QStringLiteral("CAFE CON LECHE 1,50"), QByteArray("CAFE CON LECHE 1,50")},
      {QStringLiteral("€ 12 – “x” … ‰ Š"), QByteArray("\x80 12 \x96 \x93x\x94 \x85 \x89 \x8a")},
      {QStringLiteral("中 → ω"), QByteArray("? ? ?")},
      {QStringLiteral("😀x"), QByteArray("?x")},  // one character outside the plane, one sign
      {QString(QChar(0x80)) + QChar(0x9F) + QChar(0x81), QByteArray("???")},
      {QStringLiteral("\t\r\n"), QByteArray("\t\r\n")},  // not a line filter: only a conversion
      {QString(), QByteArray()},
  };
  for (const QString& moneda : {QStringLiteral("$"), QStringLiteral("€")}) {
    sSimboloMoneda = moneda;
    for (const auto& c : casos) {
      SCOPED_TRACE(c.texto.toStdString() + " con " + moneda.toStdString());
      EXPECT_EQ(TextoAWindows1252(c.texto), c.bytes);
    }
  }
  // The receipts' converter gives the same bytes when their set is Windows-1252.
  sSimboloMoneda = QStringLiteral("€");
  for (const auto& c : casos) EXPECT_EQ(ConvertirTextoImpresora(c.texto), c.bytes);
}

}  // namespace
