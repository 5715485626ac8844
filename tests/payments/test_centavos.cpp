// Amounts in whole cents, as the terminals and gateways take them.
#include "payments/core/ucentavos.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ImporteEnCentavos, RedondeaAlCentavoComoSeLeeElImporte) {
  const struct {
    double importe;
    qint64 centavos;
  } casos[] = {
      {10.29, 1029},  // 1028.9999... as a product of doubles
      {1000, 100000},
      {1500.5, 150050},
      {0.1 + 0.2, 30},  // 0.30000000000000004
      {1.005, 101},     // a half, away from zero
      {-1.005, -101},
      {1.0049, 100},
      {19.999, 2000},
      {0.004, 0},
      {0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {1e17, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(ImporteEnCentavos(c.importe), c.centavos) << c.importe;
}

TEST(ImporteEnCentavos, DesdeElTipoMonedaSinPasarPorDouble) {
  EXPECT_EQ(ImporteEnCentavos(Currency::DesdeBruto(102950)), 1030);  // 10.2950
  EXPECT_EQ(ImporteEnCentavos(Currency::DesdeBruto(102949)), 1029);  // 10.2949
  EXPECT_EQ(ImporteEnCentavos(Currency::DesdeBruto(-50)), -1);       // -0.0050
  EXPECT_EQ(ImporteEnCentavos(Currency(1000)), 100000);
}
