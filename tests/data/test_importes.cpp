// The one rounding of money: the company's decimals, halves away from zero, for amounts already
// held as money and for products computed in floating point (where a decimal half is held just
// under or over it).
#include "data/globales_textos.h"
#include "data/importes.h"
#include "platform/excepcion.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

class Importes : public ::testing::Test {
protected:
  void SetUp() override { m_decimales = iCantidadDecimales; }
  void TearDown() override { iCantidadDecimales = m_decimales; }
  int m_decimales = 2;
};

Currency C(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

TEST_F(Importes, LasMitadesSeAlejanDelCeroConLosDecimalesDeLaEmpresa) {
  struct Caso {
    int decimales;
    const char* valor;
    const char* esperado;
  } casos[] = {
      {2, "1.005", "1.01"},        {2, "-1.005", "-1.01"},      {2, "1.0049", "1.00"},   {2, "18382.509", "18382.51"},
      {2, "4655.0050", "4655.01"}, {2, "8589.9949", "8589.99"}, {0, "2.5", "3"},         {0, "-2.5", "-3"},
      {1, "0.25", "0.3"},          {3, "1.0005", "1.001"},      {4, "1.2345", "1.2345"}, {7, "1.2345", "1.2345"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.valor) + " con " + std::to_string(c.decimales));
    iCantidadDecimales = c.decimales;
    EXPECT_EQ(RedondearImporte(C(c.valor)), C(c.esperado));
    EXPECT_EQ(RedondearImporte(static_cast<long double>(C(c.valor).ADouble())), C(c.esperado));
  }
}

// Products as the sale computes them: a decimal half held in binary just under it still rounds
// up, and a value under the half is not pushed over it by a first rounding to four decimals.
TEST_F(Importes, LosProductosEnComaFlotanteRedondeanComoSuValorDecimal) {
  iCantidadDecimales = 2;
  struct Caso {
    long double valor;
    const char* esperado;
  } casos[] = {
      {1.005L, "1.01"},                // 1.00499999... in binary
      {2.675L, "2.68"},                // 2.67499999...
      {1.00495L, "1.00"},              // four decimals first would give 1.0050 and then 1.01
      {20425.01L * 0.9L, "18382.51"},  // the cash bonus of a sale of 20,425.01
      {2561.98L * 0.10L, "256.20"},    // 10 % of the net of 3,100 with VAT
      {2305.78L * 0.21L, "484.21"},
      {256.20L * 1.21L, "310.00"},  // 310.002
      {-0.005L, "-0.01"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(RedondearImporte(c.valor), C(c.esperado));
  }
  EXPECT_EQ(ImporteConIVA(C("256.20"), Currency(21)), C("310.00"));
  EXPECT_EQ(ImporteConIVA(C("99.17"), C("10.5")), C("109.58"));  // 109.58285
  EXPECT_EQ(ImporteConIVA(C("99.17"), Currency()), C("99.17"));
}

TEST_F(Importes, UnValorQueNoEsUnImporteSeRechaza) {
  iCantidadDecimales = 2;
  EXPECT_THROW((void)RedondearImporte(std::numeric_limits<long double>::quiet_NaN()), Excepcion);
  EXPECT_THROW((void)RedondearImporte(std::numeric_limits<long double>::infinity()), Excepcion);
  EXPECT_THROW((void)RedondearImporte(1e300L), Excepcion);
}

}  // namespace
