// The table bar as the operator meets it: twelve tables from 21, each segment's colour from its
// order, the hint 100 ms after the mouse rests, and a click naming the table under the mouse.
#include "orders/ui/ubarramesas.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

QRgb ColorEn(const TBarraMesas& Barra, int X) {
  return Barra.Bitmap().pixel(X, Barra.Bitmap().height() / 2) & 0xFFFFFF;
}

TEST(BarraMesas, DoceMesasDesde21) {
  TBarraMesas barra;
  barra.resize(240, 16);
  barra.EstablecerRango(21, 32);
  TPedidosBarra pedidos;
  pedidos.insert(21, {7, 0});       // bill requested with nothing in it: still yellow
  pedidos.insert(22, {1, 1500.5});  // occupied
  pedidos.insert(23, {1, 0});       // an order row without gross total
  barra.EstablecerPedidos(pedidos);
  barra.show();
  ASSERT_EQ(barra.Cantidad(), 12);

  // Segments are 20 px: the middle of each, away from the white outline.
  EXPECT_EQ(ColorEn(barra, 10), 0xFDDA5Fu);
  EXPECT_EQ(ColorEn(barra, 30), 0xED5658u);
  EXPECT_EQ(ColorEn(barra, 50), 0x8ADD7Fu);
  EXPECT_EQ(ColorEn(barra, 70), 0x87DC82u);
  EXPECT_EQ(ColorEn(barra, 230), 0x87DC82u);
  EXPECT_EQ(barra.Bitmap().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);  // the outline

  QList<int> elegidas;
  barra.AlElegirMesa = [&](int Mesa) { elegidas << Mesa; };
  QTest::mouseMove(&barra, QPoint(5, 8));
  EXPECT_TRUE(barra.tmrBarraMesas.isActive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !barra.toolTip().isEmpty(); }, 2000));
  EXPECT_EQ(barra.toolTip(), QStringLiteral("Mesa 21\r\nCuenta pedida"));
  QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(5, 8));
  QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(20, 8));  // on the border: the left one
  QTest::mouseClick(&barra, Qt::LeftButton, {}, QPoint(239, 8));
  EXPECT_EQ(elegidas, (QList<int>{21, 21, 32}));
}

TEST(BarraMesas, SinMesasNoPintaNiElige) {
  TBarraMesas barra;
  barra.resize(100, 10);
  barra.EstablecerRango(1, 0);
  bool elegida = false;
  barra.AlElegirMesa = [&](int) { elegida = true; };
  barra.MouseXBarra = 50;
  barra.vsBarraMesasClick();
  barra.tmrBarraMesasTimer();
  EXPECT_FALSE(elegida);
  EXPECT_TRUE(barra.toolTip().isEmpty());
}

}  // namespace
