// The money type (rounding both ways, texts both ways, overflow) and the date-time type (month
// and year ends, the day-count value, calendar months).
#include "data/currency.h"
#include "data/fechahora.h"
#include "platform/excepcion.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds an amount from its raw integer, counted in ten-thousandths of a unit: B(123450) is
// 12.345.
Currency B(int64_t bruto) { return Currency::DesdeBruto(bruto); }
const Currency kMaximo = B(std::numeric_limits<int64_t>::max());
const Currency kMinimo = B(std::numeric_limits<int64_t>::min());

// Passes only if f throws an Excepcion with this exact message. Any other exception type is not
// caught here and fails the whole test. ADD_FAILURE does not abort, so the later calls in the same
// test still run.
void EsperarFueraDeRango(const std::function<void()>& f, const char* que) {
  try {
    f();
    ADD_FAILURE() << que << ": sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Importe fuera de rango") << que;
  }
}

TFechaHora F(int a, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return TFechaHora::Desde(a, m, d, h, mi, s, ms);
}

}  // namespace

TEST(Currency, RedondeoEnLosDosModos) {
  // Each row rounds one raw amount in both modes. With 2 decimals the step is 100 raw units:
  // 123450 lies halfway between 1234 and 1235 steps, so away from zero gives 123500 and half to
  // even gives 123400. 123550 lies between 1235 and 1236, where both modes pick 1236.
  const struct {
    int64_t bruto;
    int decimales;
    int64_t lejos, par;
  } casos[] = {
      {123450, 2, 123500, 123400},   // 12.345
      {123550, 2, 123600, 123600},   // 12.355
      {-123450, 2, -123500, -123400},
      {5000, 0, 10000, 0},           // 0.5
      {15000, 0, 20000, 20000},      // 1.5
      {25000, 0, 30000, 20000},      // 2.5
      {-25000, 0, -30000, -20000},
      {25001, 0, 30000, 30000},      // just above the half
      {12345, 4, 12345, 12345},      // already at four decimals
      {12345, 7, 12345, 12345},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(B(c.bruto).Redondear(c.decimales, TRedondeo::MitadLejosDeCero).Bruto(), c.lejos) << c.bruto;
    EXPECT_EQ(B(c.bruto).Redondear(c.decimales, TRedondeo::MitadAPar).Bruto(), c.par) << c.bruto;
  }
  // Products and quotients round once, by the mode.
  EXPECT_EQ(B(25).Multiplicar(0.5, TRedondeo::MitadAPar).Bruto(), 12);
  // 25 x 0.5 is 12.5 raw units, so the tie shows at the last stored digit: 13 away from zero, 12
  // to even.
  EXPECT_EQ(B(25).Multiplicar(0.5, TRedondeo::MitadLejosDeCero).Bruto(), 13);
  // -17.5 goes to -18 because 18 is the even neighbour, not because the value is negative.
  EXPECT_EQ(B(-35).Multiplicar(0.5, TRedondeo::MitadAPar).Bruto(), -18);
  EXPECT_EQ(B(1).Multiplicar(B(5000), TRedondeo::MitadAPar).Bruto(), 0);  // 0.0001 x 0.5
  EXPECT_EQ(B(1).Multiplicar(B(5000), TRedondeo::MitadLejosDeCero).Bruto(), 1);
  EXPECT_EQ((Currency(15000) * Currency(3)).Bruto(), Currency(45000).Bruto());
  EXPECT_EQ((B(15000) * B(25000)).Bruto(), 37500);  // 1.5 x 2.5 = 3.75
  EXPECT_EQ((Currency(10) / Currency(3)).Bruto(), 33333);
  // -0.66666... must come out as -6667. Truncating would give -6666.
  EXPECT_EQ((Currency(2) / Currency(-3)).Bruto(), -6667);
  EXPECT_EQ(B(5).Dividir(Currency(2), TRedondeo::MitadAPar).Bruto(), 2);
  EXPECT_EQ(B(5).Dividir(Currency(2), TRedondeo::MitadLejosDeCero).Bruto(), 3);
  EXPECT_THROW(Currency(1) / Currency(0), Excepcion);
  EXPECT_THROW(Currency(1) / 0.0, Excepcion);
  // In binary, 0.1 + 0.2 is slightly above 0.3. Rounding to four decimals has to absorb that
  // error.
  EXPECT_EQ(Currency::DesdeDouble(0.1 + 0.2).Bruto(), 3000);
  EXPECT_EQ(Currency::DesdeDouble(-1234.5678).Bruto(), -12345678);
}

TEST(Currency, TextosDeIdaYVuelta) {
  // Writing rounds ties away from zero (-0.5 with no decimals is "-1"), drops the sign when the
  // rounded result is zero, and shows at most four decimals. The minimum has its own row because
  // its magnitude does not fit in int64_t, so it cannot simply be negated and printed.
  const struct {
    int64_t bruto;
    int decimales;
    const char* texto;
  } escritos[] = {
      {15000000, 4, "1500.0000"}, {-5000, 4, "-0.5000"}, {-5000, 0, "-1"}, {123456789, 2, "12345.68"},
      {-1, 2, "0.00"},            {12345, 9, "1.2345"},  {0, 0, "0"},
      {std::numeric_limits<int64_t>::max(), 4, "922337203685477.5807"},
      {std::numeric_limits<int64_t>::min(), 4, "-922337203685477.5808"},
  };
  // The same under every locale: a point and no grouping.
  for (const auto& c : escritos) EXPECT_EQ(B(c.bruto).ATexto(c.decimales), c.texto) << c.bruto;

  // Digits past the fourth are rounded, not cut: "1.23455" is 12345.5 raw and reads as 12346,
  // while "1.234549" reads as 12345. Outer spaces, a plus sign and a trailing point are accepted.
  // Malformed or too large text gives nullopt instead of an exception.
  const struct {
    const char* texto;
    std::optional<int64_t> bruto;
  } leidos[] = {
      {"1500.0000", 15000000}, {"-0.5", -5000},   {"12", 120000},     {" +3 ", 30000},
      {"1.23455", 12346},      {"1.234549", 12345}, {"-0.00005", -1},   {"1.", 10000},
      {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
      {"-922337203685477.5808", std::numeric_limits<int64_t>::min()},
      {"922337203685477.5808", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"", std::nullopt},      {".", std::nullopt}, {"1,5", std::nullopt}, {"abc", std::nullopt},
      {"1e5", std::nullopt},   {"--1", std::nullopt},
  };
  for (const auto& c : leidos) {
    const auto v = Currency::DesdeTexto(QString::fromLatin1(c.texto));
    ASSERT_EQ(v.has_value(), c.bruto.has_value()) << c.texto;
    if (v) {
      EXPECT_EQ(v->Bruto(), *c.bruto) << c.texto;
    }
  }
  // The round trip is exact only while ATexto() without arguments writes all four decimals. With
  // fewer, -99999 (-9.9999) would come back changed.
  for (int64_t bruto : {int64_t(0), int64_t(1), int64_t(-99999), int64_t(1234567891234), kMinimo.Bruto()})
    EXPECT_EQ(Currency::DesdeTexto(B(bruto).ATexto())->Bruto(), bruto);
}

TEST(Currency, FueraDeRangoSeAvisaSiempre) {
  EsperarFueraDeRango([] { (void)(kMaximo + B(1)); }, "suma");
  EsperarFueraDeRango([] { (void)(kMinimo - B(1)); }, "resta");
  // The minimum has no positive counterpart in 64 bits, so even a sign change can overflow.
  EsperarFueraDeRango([] { (void)(-kMinimo); }, "signo");
  EsperarFueraDeRango([] { (void)(kMaximo * Currency(2)); }, "producto");
  EsperarFueraDeRango([] { (void)(kMaximo * 1.5); }, "producto real");
  EsperarFueraDeRango([] { (void)(kMaximo / B(5000)); }, "cociente");
  // Rounding can overflow too: 922337203685477.5807 would go up to ...478, whose raw value is
  // above the int64_t limit.
  EsperarFueraDeRango([] { (void)kMaximo.Redondear(0); }, "redondeo");
  EsperarFueraDeRango([] { (void)Currency::DesdeDouble(1e15); }, "desde real");
  // NaN compares false with every bound, so a plain "too large or too small" test would let it
  // through.
  EsperarFueraDeRango([] { (void)Currency::DesdeDouble(std::numeric_limits<double>::quiet_NaN()); }, "NaN");
  EsperarFueraDeRango([] { (void)Currency::DesdeDouble(-std::numeric_limits<double>::infinity()); }, "infinito");
  EXPECT_EQ((kMaximo - kMaximo).Bruto(), 0);
  EXPECT_EQ(kMinimo.Redondear(4), kMinimo);
}

TEST(FechaHora, FinesDeMesYDeAnio) {
  EXPECT_EQ(F(2023, 12, 31, 23, 59, 59, 999).SumarMs(1), F(2024, 1, 1));
  EXPECT_EQ(F(2024, 2, 28).SumarDias(int64_t(1)).Fecha(), QDate(2024, 2, 29));
  EXPECT_EQ(F(2023, 2, 28).SumarDias(0.5).SumarDias(0.5).Fecha(), QDate(2023, 3, 1));
  EXPECT_EQ(F(2024, 1, 1).SumarMs(-1).Fecha(), QDate(2023, 12, 31));
  EXPECT_EQ(F(2024, 1, 1).SumarMs(-1).Hora(), QTime(23, 59, 59, 999));
  // Subtracting two moments gives days as a double. February 2024 has 29.
  EXPECT_EQ(F(2024, 3, 1) - F(2024, 2, 1), 29.0);
  EXPECT_EQ(F(2024, 12, 31, 18, 30).SoloFecha(), F(2024, 12, 31));
  EXPECT_EQ(F(2024, 12, 31, 18, 30).MsDelDia(), (18 * 60 + 30) * 60000);
  EXPECT_EQ(F(2024, 1, 7).DiaDeLaSemana(), 1);   // Sunday
  EXPECT_EQ(F(2023, 12, 30).DiaDeLaSemana(), 7); // Saturday
  // Before the epoch the date is the day the time falls on, not the next one.
  EXPECT_EQ(F(1899, 12, 29, 6).Fecha(), QDate(1899, 12, 29));
  // Day 0 is 30 December 1899, since 1 January 1900 counts as 2. This moment is 18 hours before
  // it, and truncating towards zero would land on the 30th.
  EXPECT_EQ(F(1899, 12, 29, 6).Hora(), QTime(6, 0));
  EXPECT_TRUE(TFechaHora().EsNula());
  // Impossible dates and hour 24 are refused, not carried over into the next day.
  EXPECT_THROW(F(2023, 2, 29), Excepcion);
  EXPECT_THROW(F(2024, 1, 1, 24), Excepcion);
}

TEST(FechaHora, ValorDeDiasIdaYVuelta) {
  EXPECT_DOUBLE_EQ(F(2024, 3, 1, 12).Dias(), 45352.5);
  EXPECT_DOUBLE_EQ(F(1900, 1, 1).Dias(), 2.0);
  EXPECT_EQ(TFechaHora::DesdeDias(45352.5), F(2024, 3, 1, 12));
  EXPECT_EQ(TFechaHora::DesdeDias(45352.75), F(2024, 3, 1, 18));
  // These must return to the exact millisecond. Near the year 9999 neighbouring doubles are about
  // 0.04 ms apart, so rounding to the nearest millisecond recovers the value, whereas truncating
  // could lose one.
  for (const TFechaHora f : {F(2024, 3, 1, 13, 45, 12, 345), F(2023, 12, 31, 23, 59, 59, 999), F(1999, 1, 1, 0, 0, 0, 1),
                             F(9999, 12, 31, 23, 59, 59, 999)})
    EXPECT_EQ(TFechaHora::DesdeDias(f.Dias()), f) << f.Ms();
  EXPECT_THROW(TFechaHora::DesdeDias(std::numeric_limits<double>::quiet_NaN()), Excepcion);
}

TEST(FechaHora, SumarMesesConservaElDiaDondeExiste) {
  // A day the target month lacks becomes that month's last day, and the time of day is kept. Going
  // back 20 months from October 2024 crosses a year boundary and reaches February 2023, so the
  // 31st becomes the 28th.
  const struct {
    TFechaHora desde;
    int meses;
    TFechaHora hasta;
  } casos[] = {
      {F(2024, 1, 31, 10, 30), 1, F(2024, 2, 29, 10, 30)},
      {F(2023, 1, 31), 1, F(2023, 2, 28)},
      {F(2024, 3, 31), -1, F(2024, 2, 29)},
      {F(2023, 12, 15, 8), 1, F(2024, 1, 15, 8)},
      {F(2024, 1, 10), -1, F(2023, 12, 10)},
      {F(2024, 2, 29), 12, F(2025, 2, 28)},
      {F(2024, 5, 31), 0, F(2024, 5, 31)},
      {F(2024, 10, 31), -20, F(2023, 2, 28)},
  };
  for (const auto& c : casos) EXPECT_EQ(c.desde.SumarMeses(c.meses), c.hasta) << c.desde.Ms() << " + " << c.meses;
}
