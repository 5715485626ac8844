// The QR code as a module matrix and as a picture.
#include "platform/uqr.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <utility>

TEST(QR, ImagenCuadradaEnBlancoYNegroConLosTresPatronesDeEsquina) {
  const QImage qr = GenerarQRBitmap(QStringLiteral("https://ejemplo.com.ar/qr/?p=eyJ2ZXIiOjF9"), 250);
  ASSERT_FALSE(qr.isNull());
  EXPECT_EQ(qr.size(), QSize(250, 250));
  int negros = 0;
  for (int y = 0; y < qr.height(); ++y)
    for (int x = 0; x < qr.width(); ++x) {
      const QRgb p = qr.pixel(x, y) & 0xFFFFFF;
      ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
      negros += p == 0;
    }
  EXPECT_GT(negros, 250 * 250 / 4);
  EXPECT_LT(negros, 250 * 250 * 3 / 4);
  // The finder patterns: dark corners of the top-left, top-right and bottom-left squares, a
  // light ring inside them; the bottom-right corner has none.
  const auto negro = [&](int x, int y) { return (qr.pixel(x, y) & 0xFFFFFF) == 0; };
  for (const QPoint esquina : {QPoint(0, 0), QPoint(249, 0), QPoint(0, 249)}) EXPECT_TRUE(negro(esquina.x(), esquina.y()));
  // The top row starts with the seven dark modules of a finder pattern: that run gives the
  // module's size.
  int corrida = 0;
  while (corrida < qr.width() && negro(corrida, 0)) ++corrida;
  const double modulo = corrida / 7.0;
  ASSERT_GE(modulo, 2.0);
  const auto centro = [&](int m) { return int((m + 0.5) * modulo); };
  EXPECT_FALSE(negro(centro(1), centro(1)));
  EXPECT_TRUE(negro(centro(3), centro(3)));
  EXPECT_FALSE(negro(centro(7), centro(3)));  // the light separator
  EXPECT_FALSE(negro(249 - centro(1), centro(1)));
  EXPECT_TRUE(negro(249 - centro(3), centro(3)));
  EXPECT_FALSE(negro(centro(1), 249 - centro(1)));
  EXPECT_TRUE(negro(centro(3), 249 - centro(3)));

  // A longer text needs a bigger symbol, still of the asked size.
  EXPECT_EQ(GenerarQRBitmap(QString(300, QLatin1Char('x')), 120).size(), QSize(120, 120));
}

TEST(QR, TextoVacioTamanoNuloOTextoDemasiadoLargoDanImagenVacia) {
  for (const auto& [texto, tamano] : {std::pair{QString(), 250}, std::pair{QStringLiteral("hola"), 0},
                                      std::pair{QString(8000, QLatin1Char('z')), 250}}) {
    const QImage qr = GenerarQRBitmap(texto, tamano);
    EXPECT_TRUE(qr.isNull());
    EXPECT_EQ(qr.size(), QSize(0, 0));
  }
}

TEST(QR, LaMatrizEsLaDelSimboloYLaImagenLaDibujaModuloAModulo) {
  int lado = 0;
  const std::vector<bool> matriz = GenerarMatrizQR(QStringLiteral("hola"), lado);
  ASSERT_EQ(lado, 21);  // version 1
  ASSERT_EQ(matriz.size(), size_t(21 * 21));
  EXPECT_TRUE(matriz[0]);
  EXPECT_FALSE(matriz[size_t(1 * 21 + 1)]);
  const QImage qr = GenerarQRBitmap(QStringLiteral("hola"), 210);
  for (int m = 0; m < 21 * 21; ++m) {
    const bool negro = (qr.pixel((m % 21) * 10 + 5, (m / 21) * 10 + 5) & 0xFFFFFF) == 0;
    ASSERT_EQ(negro, bool(matriz[size_t(m)])) << m;
  }
  EXPECT_TRUE(GenerarMatrizQR(QString(), lado).empty());
  EXPECT_EQ(lado, 0);
}
