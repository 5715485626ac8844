// The order of sale lines by unit price, as the promotions engine sorts them.
#include "tests/support/venta_prueba.h"

#include "data/globales_textos.h"
#include "sale/ucompararrenglones.h"

#include <algorithm>

namespace {
class CompararRenglones : public EntornoVenta {};
}  // namespace

TEST_F(CompararRenglones, PorPrecioUnitario) {
  iCantidadDecimales = 4;                       // prices keep their four decimals
  TRengVentas* barato = AgregarRenglon("100");  // 10
  TRengVentas* caro = AgregarRenglon("200");    // 100
  TRengVentas* igual = AgregarRenglon("700");   // 10
  TRengVentas* fraccion = AgregarRenglon("100", Currency(1), *Currency::DesdeTexto("10.0001"));
  ASSERT_TRUE(barato && caro && igual && fraccion);
  EXPECT_EQ(CompararRenglonesPorPrecio(*barato, *igual), 0);
  EXPECT_EQ(CompararRenglonesPorPrecio(*caro, *barato), 1);
  EXPECT_EQ(CompararRenglonesPorPrecio(*barato, *caro), -1);
  // A ten-thousandth is a difference.
  EXPECT_EQ(CompararRenglonesPorPrecio(*fraccion, *barato), 1);

  std::vector<TRengVentas*> orden{caro, fraccion, barato};
  std::sort(orden.begin(), orden.end(),
            [](const TRengVentas* a, const TRengVentas* b) { return CompararRenglonesPorPrecio(*a, *b) < 0; });
  EXPECT_EQ(orden, (std::vector<TRengVentas*>{barato, fraccion, caro}));
}
