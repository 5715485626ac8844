// Number and amount texts: display forms under fixed and system separators, the SQL forms, typed
// numbers and the rounding rules.
#include "data/globales.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

const TSeparadoresRegionales kComa{QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')};
const TSeparadoresRegionales kPunto{QLatin1Char('.'), QLatin1Char(','), QLatin1Char('/'), QLatin1Char(':')};

class TextosNumeros : public ::testing::Test {
protected:
  void SetUp() override { m_decimales = iCantidadDecimales; }
  void TearDown() override {
    iCantidadDecimales = m_decimales;
    RestablecerSeparadoresRegionales();
  }
  int m_decimales = 2;
};

Currency C(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

}  // namespace

TEST_F(TextosNumeros, ImportesConLosDecimalesDeLaEmpresaYSeparadoresDeComa) {
  EstablecerSeparadoresRegionales(kComa);
  struct Caso {
    int decimales;
    double valor;
    const char* importe;     // FormatearImporte
    const char* conMiles;    // FormatearImporteConMiles
  } casos[] = {
      {2, 1234.5, "1.234,50", "1.234,50"},
      {0, 1234.5, "1.235", "1.235"},  // a half away from zero
      {2, 1234567.891, "1.234.567,89", "1.234.567,89"},
      {0, 123, "123", "123"},
      {0, -123456, "-123.456", "-123.456"},  // never a separator right after the sign
      {2, -999.995, "-1.000,00", "-1.000,00"},
      {2, 1.005, "1,01", "1,01"},  // rounded as typed, not as the binary value below it
      {2, 0.125, "0,13", "0,13"},
      {2, -0.004, "0,00", "0,00"},  // zero carries no sign
      {3, 999.9995, "1.000,000", "1.000,000"},
      {-1, 12.5, "13", "13"},  // 0 or less: no decimals
  };
  for (const auto& c : casos) {
    iCantidadDecimales = c.decimales;
    EXPECT_EQ(FormatearImporte(c.valor), QString::fromUtf8(c.importe)) << c.valor << " con " << c.decimales;
    EXPECT_EQ(FormatearImporteConMiles(c.valor), QString::fromUtf8(c.conMiles)) << c.valor << " con " << c.decimales;
  }
  iCantidadDecimales = 2;
  EXPECT_EQ(FormatearMonto(-1234567.891), "-1.234.567,89");
  iCantidadDecimales = 0;
  EXPECT_EQ(FormatearMonto(1234.5), "1.234,50");  // the utility module keeps 2 decimals
}

TEST_F(TextosNumeros, ImportesConLosSeparadoresDelSistema) {
  // The separators come from the system locale (es_AR: ',' and '.'; C: '.' and ',').
  const QLocale sistema = QLocale::system();
  const QString dec = sistema.decimalPoint();
  QString grupo = sistema.groupSeparator();
  if (grupo.isEmpty() || grupo == dec) grupo = dec == "," ? "." : ",";
  iCantidadDecimales = 2;
  EXPECT_EQ(FormatearImporte(1234567.5), "1" + grupo + "234" + grupo + "567" + dec + "50");
  EXPECT_EQ(FormatearCurrency(C("-1234.5")), "-1" + grupo + "234" + dec + "50");
  EXPECT_EQ(CurrencyATexto(2, C("1234.5")), "1234" + dec + "50");
  EXPECT_EQ(SeparadorDecimal(), dec.at(0));
}

TEST_F(TextosNumeros, SinSeparadorDeMilesUtilizableSeAgrupaConElOtro) {
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char(','), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(SeparadorAgrupamiento(), QLatin1Char('.'));
  EXPECT_EQ(FormatearImporte(1234.5), "1.234,50");
  EstablecerSeparadoresRegionales({QLatin1Char('.'), QChar(), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(SeparadorAgrupamiento(), QLatin1Char(','));
  EXPECT_EQ(CurrencyATextoConMiles(2, C("1234567.891")), "1,234,567.89");
}

TEST_F(TextosNumeros, MascarasPorDecimalesDeLaEmpresa) {
  const struct {
    int decimales;
    const char* importe;
    const char* decimal;
  } casos[] = {{0, "#,##0", "0"}, {-2, "#,##0", "0"}, {2, "#,##0.00", "0.00"}, {3, "#,##0.000", "0.000"}};
  for (const auto& c : casos) {
    iCantidadDecimales = c.decimales;
    EXPECT_EQ(FormatoImporte(), c.importe);
    EXPECT_EQ(FormatoDecimal(), c.decimal);
  }
}

TEST_F(TextosNumeros, NumerosParaSQLIgualesEnTodoLocale) {
  const struct {
    double valor;
    const char* cuatro;
    const char* dos;
  } casos[] = {
      {2.5, "2.5000", "2.50"},
      {-0.00005, "-0.0001", "0.00"},
      {0.00004, "0.0000", "0.00"},
      {1234567.891, "1234567.8910", "1234567.89"},
      {2.005, "2.0050", "2.01"},
      {-17, "-17.0000", "-17.00"},
      {1e15, "1000000000000000.0000", "1000000000000000.00"},
  };
  for (const TSeparadoresRegionales* s : {static_cast<const TSeparadoresRegionales*>(nullptr), &kComa, &kPunto}) {
    if (s) EstablecerSeparadoresRegionales(*s);
    for (const auto& c : casos) {
      EXPECT_EQ(FormatearNumeroSQL(c.valor), c.cuatro) << c.valor;
      EXPECT_EQ(FormatearNumeroSQL2(c.valor), c.dos) << c.valor;
    }
  }
}

TEST_F(TextosNumeros, ExtraerNumeroDeTextoLibre) {
  EstablecerSeparadoresRegionales(kComa);
  const struct {
    const char* texto;
    double numero;
  } casos[] = {
      {"abc", -1},
      {"", -1},
      {"$ -12.50 ARS", 12.5},  // the minus is not the first character
      {"-3.2.1", -3.21},
      {"  -7 kg", -7},
      {"5.", 5},
      {".25", 0.25},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(ExtraerNumero(QString::fromUtf8(c.texto)), c.numero) << c.texto;
  EXPECT_THROW(ExtraerNumero("1" + QString(400, QLatin1Char('0'))), Excepcion);
}

TEST_F(TextosNumeros, NumerosTecleadosConElSeparadorDelLocale) {
  EstablecerSeparadoresRegionales(kComa);
  EXPECT_EQ(NormalizarSeparadorDecimal("1.5"), "1,5");
  EXPECT_EQ(NormalizarSeparadorDecimal("1.234,5"), "1.234,5");
  EXPECT_DOUBLE_EQ(TextoAFloatDef("1.234,5", -9), 1234.5);
  EXPECT_DOUBLE_EQ(TextoAFloatDef(" 12,5 ", -9), 12.5);
  EXPECT_DOUBLE_EQ(TextoAFloatDef("-1e3", -9), -1000);
  for (const char* malo : {"x", "", "12,5,1", "1 2", "inf", "nan", "+-1"})
    EXPECT_DOUBLE_EQ(TextoAFloatDef(malo, -9), -9) << malo;
  EXPECT_DOUBLE_EQ(TextoPuntoAFloat("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(TextoPuntoAFloat("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(TextoSinMilesAFloatDef("1.234,5", -9), 1234.5);
  try {
    TextoPuntoAFloat("abc");
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "'abc' no es un número válido");
  }

  EstablecerSeparadoresRegionales(kPunto);
  EXPECT_EQ(NormalizarSeparadorDecimal("1.5"), "1.5");
  EXPECT_DOUBLE_EQ(TextoAFloatDef("1,234.5", -9), 1234.5);
  EXPECT_DOUBLE_EQ(TextoAFloatDef("+2.5", -9), 2.5);
  EXPECT_DOUBLE_EQ(TextoPuntoAFloat("12.5"), 12.5);
  EXPECT_THROW(TextoPuntoAFloat("12,5"), Excepcion);

  // Without a thousands separator nothing is removed, and the routine without fallback reads
  // "1.234,5" as no number.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QChar(), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_DOUBLE_EQ(TextoSinMilesAFloatDef("1.234,5", -9), -9);
  EXPECT_DOUBLE_EQ(TextoAFloatDef("1.234,5", -9), 1234.5);
}

TEST_F(TextosNumeros, SoloDigitosAscii) {
  EXPECT_EQ(SoloDigitos(QString::fromUtf8("a1b2-3 \u0663,4")), "1234");
  EXPECT_EQ(SoloDigitos("sin"), "");
}

TEST_F(TextosNumeros, RedondeosDeValoresReales) {
  const struct {
    int decimales;
    long double valor, esperado;
  } mitadLejos[] = {{0, 2.5L, 3}, {0, -2.5L, -3}, {1, 0.25L, 0.3L}, {2, 0.125L, 0.13L}, {2, -0.125L, -0.13L},
                    {-1, 12.34L, 12.34L}};
  for (const auto& c : mitadLejos) {
    EXPECT_NEAR(double(RedondearDecimales(c.decimales, c.valor)), double(c.esperado), 1e-12) << double(c.valor);
    if (c.decimales >= 0) {
      EXPECT_NEAR(double(RedondearNDecimales(c.decimales, c.valor)), double(c.esperado), 1e-12) << double(c.valor);
    }
  }
  EXPECT_DOUBLE_EQ(RedondearA4Decimales(0.00005), 0.0001);
  EXPECT_DOUBLE_EQ(RedondearA4Decimales(-1.23456), -1.2346);

  const struct {
    double valor, paso, esperado;
  } multiplos[] = {{2.5, 1, 2}, {3.5, 1, 4}, {-2.5, 1, -2}, {7.3, 0.5, 7.5}, {1.25, 0.5, 1}, {5, 0, 5}};
  for (const auto& c : multiplos) EXPECT_DOUBLE_EQ(RedondearAMultiplo(c.valor, c.paso), c.esperado) << c.valor;
}

TEST_F(TextosNumeros, RedondeoDeImportesCurrency) {
  const struct {
    int decimales;
    const char* valor;
    const char* esperado;
  } casos[] = {
      {2, "1.005", "1.01"},   {2, "-1.005", "-1.01"}, {0, "-2.5", "-3"},        {3, "-0.0005", "-0.001"},
      {1, "0.0499", "0.0"},   {5, "1.2345", "1.2345"}, {4, "1.2345", "1.2345"}, {-1, "1.2345", "1.2345"},
  };
  for (const auto& c : casos) EXPECT_EQ(RedondearCurrencyDecimales(c.decimales, C(c.valor)), C(c.esperado)) << c.valor;
  const Currency maximo = Currency::DesdeBruto(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(RedondearCurrencyDecimales(2, maximo).Bruto() % 100, 0);
  EXPECT_THROW(RedondearCurrencyDecimales(0, maximo), Excepcion);
}

TEST_F(TextosNumeros, TextosDeCurrency) {
  EstablecerSeparadoresRegionales(kComa);
  const struct {
    int decimales;
    const char* valor;
    const char* texto;
    const char* conMiles;
  } casos[] = {
      {2, "-1234.5", "-1234,50", "-1.234,50"},
      {2, "0.004", "0,00", "0,00"},
      {2, "0.005", "0,01", "0,01"},
      {2, "-0.004", "0,00", "0,00"},  // zero carries no sign
      {2, "1234567.891", "1234567,89", "1.234.567,89"},
      {2, "-999.995", "-1000,00", "-1.000,00"},
      {0, "12.5", "13,0", "13,0"},  // with 0 decimals the fraction is a single "0"
      {4, "1.2345", "1,2345", "1,2345"},
      {6, "1.5", "1,500000", "1,500000"},
      {2, "922337203685477.5807", "922337203685477,58", "922.337.203.685.477,58"},
      {2, "-922337203685477.5808", "-922337203685477,58", "-922.337.203.685.477,58"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(CurrencyATexto(c.decimales, C(c.valor)), c.texto) << c.valor;
    EXPECT_EQ(CurrencyATextoConMiles(c.decimales, C(c.valor)), c.conMiles) << c.valor;
  }
  iCantidadDecimales = 3;
  EXPECT_EQ(FormatearCurrency(C("1234.5")), "1.234,500");
}

TEST_F(TextosNumeros, ImportesTecleados) {
  const Currency defecto = C("-777");
  const struct {
    const char* texto;
    const char* valor;  // nullptr: the default
  } casos[] = {
      {"$ -12,5", "-12.5"},
      {"1.234,56", "1234.56"},     // both separators: the last is the decimal one
      {"1,234.56", "1234.56"},
      {"1.234.567", "1234567"},    // repeated: thousands
      {"1.234.567,5", "1234567.5"},
      {"12.5", "12.5"},
      {"0,123456", "0.1234"},     // digits past the fourth are dropped
      {",5", "0.5"},
      {"12", "12"},
      {"5-", "-5"},
      {"007,10", "7.1"},
      {"922337203685477,5807", "922337203685477.5807"},
      {"abc", nullptr},
      {"", nullptr},
      {"-", nullptr},
      {",", nullptr},
      {"922337203685477,5808", nullptr},
      {"99999999999999999999999", nullptr},
  };
  for (const TSeparadoresRegionales& s : {kComa, kPunto}) {
    EstablecerSeparadoresRegionales(s);
    for (const auto& c : casos)
      EXPECT_EQ(TextoACurrency(QString::fromUtf8(c.texto), defecto), c.valor ? C(c.valor) : defecto) << c.texto;
  }
  // A locale whose decimal separator is neither '.' nor ',' is read too.
  EstablecerSeparadoresRegionales({QChar(0x066B), QChar(0x066C), QLatin1Char('/'), QLatin1Char(':')});
  EXPECT_EQ(TextoACurrency(QString::fromUtf8("12\u066B5"), defecto), C("12.5"));
}

TEST(SimboloMoneda, DelanteOEnEurosDetras) {
  const QString antes = sSimboloMoneda;
  sSimboloMoneda = QStringLiteral("$");
  EXPECT_EQ(AgregarSimboloMoneda(QStringLiteral("1.234,50")), QStringLiteral("$1.234,50"));
  sSimboloMoneda = QStringLiteral("€");
  EXPECT_EQ(AgregarSimboloMoneda(QStringLiteral("12,00")), QStringLiteral("12,00 €"));
  sSimboloMoneda = antes;
}
