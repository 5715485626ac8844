// VAT and net sums of a document by rate.
#include "checkout/usumaiva.h"
#include "platform/excepcion.h"

#include <gtest/gtest.h>

namespace {

// Rows are keyed by rate. The two 21 rows merge into one entry, 21 + 4.2 = 25.2 of VAT and 100 +
// 20 = 120 net, while 10.5, added between them, takes index 0. An index equal to Count() throws
// just as a negative one does.
TEST(SumaIVA, LasAlicuotasSeDevuelvenEnOrdenAscendenteConSusSumas) {
  TSumaIVA s;
  s.Agregar(21, 21, 100);
  s.Agregar(10.5, 1.05, 10);
  s.Agregar(21, 4.2, 20);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(0).Alicuota, 10.5);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(1).Alicuota, 21);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(1).IVA, 25.2);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(1).Neto, 120);
  EXPECT_THROW(s.ObtenerItem(2), Excepcion);
  EXPECT_THROW(s.ObtenerItem(-1), Excepcion);
}

TEST(SumaIVA, UnaAlicuotaAusenteDaCeroYConservaLaAlicuotaPedida) {
  TSumaIVA s;
  s.Agregar(21, 21, 100);
  const TItemSumaIVA i = s.ObtenerPorAlicuota(27);
  EXPECT_DOUBLE_EQ(i.Alicuota, 27);
  EXPECT_DOUBLE_EQ(i.IVA, 0);
  EXPECT_DOUBLE_EQ(i.Neto, 0);
  // Rates that differ in a decimal are two entries.
  s.Agregar(21.0001, 1, 1);
  // These two are 21 and 21.0001, so the earlier lookup of 27 added no entry.
  EXPECT_EQ(s.Count(), 2);
}

TEST(SumaIVA, ElNetoAlCeroCuentaEnElTotalNetoPeroSuIVANoCuentaEnElTotalIVA) {
  TSumaIVA s;
  s.Agregar(0, 5, 50);
  s.Agregar(21, 21, 100);
  EXPECT_DOUBLE_EQ(s.TotalNeto(), 150);
  // The 5 of VAT passed at rate 0 is dropped here, otherwise the total would be 26.
  EXPECT_DOUBLE_EQ(s.TotalIVA(), 21);
}

TEST(SumaIVA, UnRenglonNegativoBajaLaSumaYUnaAlicuotaEnCeroSigueEnLaLista) {
  TSumaIVA s;
  s.Agregar(21, 21, 100);
  s.Agregar(10.5, 10.5, 100);
  s.Agregar(21, -21, -100);
  // The 21 entry has fallen to 100 - 100 = 0 but still counts.
  ASSERT_EQ(s.Count(), 2);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(1).Alicuota, 21);
  EXPECT_DOUBLE_EQ(s.ObtenerItem(1).Neto, 0);
  EXPECT_DOUBLE_EQ(s.TotalNeto(), 100);
}

TEST(SumaIVA, SinRenglonesNoHayAlicuotasYLosTotalesSonCero) {
  const TSumaIVA s;
  EXPECT_EQ(s.Count(), 0);
  EXPECT_DOUBLE_EQ(s.TotalNeto(), 0);
  EXPECT_DOUBLE_EQ(s.TotalIVA(), 0);
}

}  // namespace
