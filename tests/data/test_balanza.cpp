// Scale-label barcodes and the small sale-line rules.
#include "tests/support/entorno.h"

namespace {

// Keeps the settings a test changes.
class AjustesBalanza {
public:
  // The copies are taken while the fixture object is being built, before the test body can change
  // a setting.
  AjustesBalanza()
      : m_inicio(CodeBarIncio), m_suma(CodeBarCodigoDeSuma), m_contiene(CodeBarContiene), m_formato(CodeBarFormato),
        m_decimales(CodeBarDecimales), m_rango(RangoDeMesas), m_desde(RangoDeMesasDesde), m_hasta(RangoDeMesasHasta),
        m_neto(bUsarPrecioNeto), m_mesas(iCantidadDeMesas) {}
  // gtest destroys the fixture after each test, even one that ended in a failed assertion, so the
  // old values come back on every normal exit. A setting added to the constructor has to be
  // restored here too, or its last value leaks into the tests that follow.
  ~AjustesBalanza() {
    CodeBarIncio = m_inicio;
    CodeBarCodigoDeSuma = m_suma;
    CodeBarContiene = m_contiene;
    CodeBarFormato = m_formato;
    CodeBarDecimales = m_decimales;
    RangoDeMesas = m_rango;
    RangoDeMesasDesde = m_desde;
    RangoDeMesasHasta = m_hasta;
    bUsarPrecioNeto = m_neto;
    iCantidadDeMesas = m_mesas;
  }

private:
  QString m_inicio, m_suma;
  int m_contiene, m_formato, m_decimales;
  bool m_rango;
  int m_desde, m_hasta;
  bool m_neto;
  int m_mesas;
};

class Balanza : public ::testing::Test {
protected:
  AjustesBalanza m_ajustes;
};

// The member is built after the EntornoDatos base and destroyed before it, so the settings are
// saved before SetUp runs and put back after TearDown.
class BalanzaDatos : public EntornoDatos {
protected:
  AjustesBalanza m_ajustes;
};

}  // namespace

// Reads the globals without setting them first, so it passes only while the other tests in the
// process restore what they change.
TEST_F(Balanza, ValoresDeFabrica) {
  EXPECT_EQ(CodeBarIncio, "20");
  EXPECT_EQ(CodeBarContiene, 0);
  EXPECT_EQ(CodeBarFormato, 1);
  EXPECT_EQ(CodeBarDecimales, 2);
  EXPECT_EQ(CodeBarCodigoDeSuma, "99998");
  EXPECT_FALSE(RangoDeMesas);
  EXPECT_EQ(RangoDeMesasDesde, 1);
  EXPECT_EQ(RangoDeMesasHasta, 1);
  EXPECT_FALSE(bUsarPrecioNeto);
}

// In layout 1 the label 2012345012508 splits into 20, 12345, 01250 and a last digit. As a price
// with 2 decimals 01250 is 12.50, raw 125000; as a weight it has three decimals, 1.250, raw 12500.
// The last digit enters no value and need not be the right check digit, which here would be 9.
TEST_F(Balanza, DecodificarCodigoPesablePorFormato) {
  struct Caso {
    const char* inicio;
    const char* suma;
    int formato;
    int contiene;
    int decimales;
    const char* codigo;
    const char* producto;
    int64_t cantidad;  // ten-thousandths
    int64_t importe;
  };
  // The prefix takes one or two digits and the product code three to six, and the value gets what
  // is left before the last digit. Layout 4 reads 2123400123458 as 2, 1234, 0012345 and 8, so the
  // price is 123.45. A value is read as a whole part and a decimal part: with 2 decimals 0A250
  // gives 0A2, counted as 0, plus 50 hundredths, raw 5000.
  const Caso casos[] = {
      // Layout 1: price with 2, 0, 1 decimals; weight.
      {"20", "99998", 1, 0, 2, "2012345012508", "12345", 0, 125000},
      {"20", "99998", 1, 0, 0, "2012345012508", "12345", 0, 12500000},
      {"20", "99998", 1, 0, 1, "2012345001508", "12345", 0, 150000},
      {"20", "99998", 1, 0, 3, "2012345012508", "12345", 0, 12500},
      {"20", "99998", 1, 0, 5, "2012345012508", "12345", 0, 125},
      {"20", "99998", 1, 0, 6, "2012345012508", "12345", 0, 12},   // 0.00125, a half to even
      {"20", "99998", 1, 0, -1, "2012345012508", "12345", 0, 12500000},
      {"20", "99998", 1, 1, 2, "2012345012508", "12345", 12500, 0},
      {"20", "99998", 1, 1, 2, "2000123000028", "00123", 20, 0},
      // The other layouts.
      {"20", "99998", 2, 0, 2, "2012340012348", "1234", 0, 123400},
      {"20", "99998", 2, 1, 2, "2012340012348", "1234", 12340, 0},
      {"2", "99998", 3, 0, 2, "2123450012348", "12345", 0, 123400},
      {"2", "99998", 3, 1, 2, "2123450012348", "12345", 12340, 0},
      {"2", "99998", 4, 0, 2, "2123400123458", "1234", 0, 1234500},
      {"2", "99998", 4, 1, 2, "2123400123458", "1234", 123450, 0},
      {"20", "99998", 5, 0, 2, "2012300123458", "123", 0, 1234500},
      {"20", "99998", 5, 1, 2, "2012300123458", "123", 123450, 0},
      {"2", "99998", 6, 0, 2, "2123456012508", "123456", 0, 125000},
      {"2", "99998", 6, 1, 2, "2123456012508", "123456", 12500, 0},
      // The label of a total: both values, two decimals, whatever the layout and the kind.
      {"20", "99998", 1, 0, 2, "2099998123450", "99998", 1234500, 1234500},
      {"20", "99998", 3, 1, 0, "2099998001250", "99998", 12500, 12500},
      // An empty sum code marks no label as a total.
      {"20", "", 1, 0, 2, "2099998123450", "99998", 0, 1234500},
      // Letters: kept in the product code, a value group with one counts as 0.
      {"20", "99998", 1, 0, 2, "20123A5012508", "123A5", 0, 125000},
      {"20", "99998", 1, 0, 2, "20123450A2508", "12345", 0, 5000},
      {"20", "99998", 1, 1, 2, "201234501A508", "12345", 10000, 0},
      // Not a scale label, or settings that decode nothing.
      {"20", "99998", 1, 0, 2, "201234501250", "201234501250", 0, 0},
      {"20", "99998", 1, 0, 2, "20123450125088", "20123450125088", 0, 0},
      {"20", "99998", 1, 0, 2, "7791234567898", "7791234567898", 0, 0},
      {"20", "99998", 1, 0, 2, "", "", 0, 0},
      {"", "99998", 1, 0, 2, "2012345012508", "2012345012508", 0, 0},
      {"20", "99998", 7, 0, 2, "2012345012508", "2012345012508", 0, 0},
      {"20", "99998", 0, 1, 2, "2012345012508", "2012345012508", 0, 0},
      {"20", "99998", 1, 2, 2, "2012345012508", "2012345012508", 0, 0},
  };
  for (const Caso& c : casos) {
    // Each row sets all five globals, so its result does not depend on the row before it.
    CodeBarIncio = QString::fromUtf8(c.inicio);
    CodeBarCodigoDeSuma = QString::fromUtf8(c.suma);
    CodeBarFormato = c.formato;
    CodeBarContiene = c.contiene;
    CodeBarDecimales = c.decimales;
    // The outputs start with wrong values because a rejected label must still write them: the
    // product becomes the whole typed code and both amounts become 0.
    QString producto = QStringLiteral("basura");
    Currency cantidad(99), importe(99);
    DecodificarCodigoPesable(QString::fromUtf8(c.codigo), producto, cantidad, importe);
    // Several rows share one code and differ only in the settings, so a failure message needs both
    // to identify its row.
    const std::string etiqueta = std::string(c.codigo) + " formato " + std::to_string(c.formato) + " contiene " +
                                 std::to_string(c.contiene) + " decimales " + std::to_string(c.decimales);
    EXPECT_EQ(producto, c.producto) << etiqueta;
    // Comparing the raw integers keeps the check exact, with no floating-point tolerance to hide a
    // rounding error in the fourth decimal.
    EXPECT_EQ(cantidad.Bruto(), c.cantidad) << etiqueta;
    EXPECT_EQ(importe.Bruto(), c.importe) << etiqueta;
  }
}

TEST_F(Balanza, NetoEImpuestosDelRenglon) {
  // With this flag off the price includes taxes: 121 / 1.21 is 100, and two units give 200. With
  // 3.5% added the divisor is 1.245, so 124.5 also gives 100.
  bUsarPrecioNeto = false;
  EXPECT_NEAR(CalcularNetoRenglon(2, 121, 0, 21, 0), 200.0, 1e-9);
  EXPECT_NEAR(CalcularNetoRenglon(2, 131, 10, 21, 0), 200.0, 1e-9);    // the fixed tax comes off first
  EXPECT_NEAR(CalcularNetoRenglon(1, 124.5, 0, 21, 3.5), 100.0, 1e-9); // both percentages divide
  bUsarPrecioNeto = true;
  // The price already counts as net, so the fixed tax and both percentages are ignored: 2 * 121 is
  // 242.
  EXPECT_NEAR(CalcularNetoRenglon(2, 121, 10, 21, 3.5), 242.0, 1e-9);

  // The 200 is the net of the whole line, not of one unit: 21% of it is 42 although the quantity
  // is 2.
  EXPECT_NEAR(CalcularImpuestosRenglon(2, 200, 0, 0, 0, 21, 0), 42.0, 1e-9);
  // The percentages apply to 185, the net after deductions of 10 and 5, which gives 45.325. The 20
  // is added outside the percentages, for a total of 65.325.
  EXPECT_NEAR(CalcularImpuestosRenglon(2, 200, 10, 5, 10, 21, 3.5), 0.245 * 185 + 20, 1e-9);
}

// Only 1 and 2 count as credit notes; 0, 3 and -1 check the values just outside. The 1 that
// BoolATipoOperacion returns for true is therefore a credit note, and its 0 is not.
TEST_F(Balanza, TiposDeOperacion) {
  EXPECT_FALSE(EsNotaDeCredito(0));
  EXPECT_TRUE(EsNotaDeCredito(1));
  EXPECT_TRUE(EsNotaDeCredito(2));
  EXPECT_FALSE(EsNotaDeCredito(3));
  EXPECT_FALSE(EsNotaDeCredito(-1));
  EXPECT_EQ(BoolATipoOperacion(true), 1);
  EXPECT_EQ(BoolATipoOperacion(false), 0);
}

TEST_F(Balanza, RangoDeMesasConfiguradoODeLaEmpresa) {
  int desde = -1, hasta = -1;
  RangoDeMesas = false;
  iCantidadDeMesas = 15;
  // The limits are set while the flag is off to show that they are ignored: the range is then 1 to
  // the 15 tables of iCantidadDeMesas.
  RangoDeMesasDesde = 5;
  RangoDeMesasHasta = 9;
  ObtenerRangoMesas(desde, hasta);
  EXPECT_EQ(desde, 1);
  EXPECT_EQ(hasta, 15);
  RangoDeMesas = true;
  ObtenerRangoMesas(desde, hasta);
  EXPECT_EQ(desde, 5);
  EXPECT_EQ(hasta, 9);
}

TEST_F(BalanzaDatos, ArchivoAsignarMesasEnLaCarpetaDeDatos) {
  RealmLogin = QStringLiteral("Kiosco");
  // The login goes into the file name in lower case, so "Kiosco" gives "kiosco_asignarmesas.json".
  EXPECT_EQ(ArchivoAsignarMesas(), CarpetaDatos() + QStringLiteral("kiosco_asignarmesas.json"));
  // The line above would follow CarpetaDatos() wherever it pointed; this one ties the path to the
  // fixture's own folder.
  EXPECT_TRUE(ArchivoAsignarMesas().startsWith(Carpeta()));
}

TEST(ExtraerTalle, PrimerMarcaYSusDigitos) {
  struct Caso {
    const char* nombre;
    const char* talle;
  };
  // The first "T." decides, in capitals only, and the digits end at the first other character.
  // "CAMPERA T.XL T.40" gives nothing because no digit follows the first mark, and the search does
  // not go on to T.40.
  const Caso casos[] = {
      {"REMERA T.42", "T.42"},  {"T.38 PANTALON", "T.38"}, {"BUZO T.123AZUL", "T.123"},
      {"REMERA T.XL", ""},      {"REMERA T.", ""},         {"CAMPERA T.XL T.40", ""},
      {"remera t.42", ""},      {"REMERA", ""},            {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(ExtraerTalle(QString::fromUtf8(c.nombre)), c.talle) << c.nombre;
}
