// The scale-label coder: every code it makes reads back through the decoder as the product and
// value it was made from, and the codes that could not be read back are refused.
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"

#include <gtest/gtest.h>

namespace {

// Encodes products and values into 13-digit scale labels under each layout, checks the digits, and
// decodes them again to compare. The encoder and decoder take their layout from four program-wide
// settings, CodeBarIncio, CodeBarContiene, CodeBarFormato and CodeBarDecimales, so a test assigns
// them before it calls either one. This class copies the four when it is built and puts them back
// when it is destroyed, and the fixture holds one so that no test leaves its layout to the next.
// Refusals arrive as Excepcion, which Error turns into text that the tests can compare.
class AjustesPesable {
public:
  AjustesPesable()
      : m_inicio(CodeBarIncio), m_contiene(CodeBarContiene), m_formato(CodeBarFormato), m_decimales(CodeBarDecimales) {}
  // Runs also when an ASSERT leaves the test early, so a failed test does not pass its layout on.
  ~AjustesPesable() {
    CodeBarIncio = m_inicio;
    CodeBarContiene = m_contiene;
    CodeBarFormato = m_formato;
    CodeBarDecimales = m_decimales;
  }

private:
  QString m_inicio;
  int m_contiene, m_formato, m_decimales;
};

// GoogleTest builds a new fixture for each test, so the settings are saved before the body runs
// and restored after it.
class CodigoPesable : public ::testing::Test {
protected:
  AjustesPesable m_ajustes;
};

// The parse result is dereferenced unchecked, so the text must be a valid number; the callers pass
// only literals from their case tables.
Currency Valor(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }

// Gives the refusal text, or an empty string when the code was made. Only Excepcion is caught;
// another kind of exception reaches GoogleTest and fails the test.
QString Error(const QString& producto, Currency valor) {
  try {
    CodificarCodigoPesable(producto, valor);
  } catch (const Excepcion& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

const QString kProductoLargo =
    QString::fromUtf8("El codigo del producto es tiene más longitud, del que puede colocarse en el EAN13");
const QString kValorLargo =
    QString::fromUtf8("La cantidad/precio del producto tiene más longitud, del que puede colocarse en el EAN13");

}  // namespace

TEST_F(CodigoPesable, CodigosConocidos) {
  struct Caso {
    const char* prefijo;
    int formato, contiene;
    const char* producto;
    const char* valor;
    // The twelve digits before the check digit: prefix, product and value, the last two filled
    // with zeros on the left. The first case is 20 + 00123 + 75000, since 750 with two decimals is
    // 75000.
    const char* doce;
  } casos[] = {
      // 0.750 kg at 1000: the amount 750.00.
      {"20", 1, 0, "123", "750", "200012375000"},
      // A weight keeps its grams where the decoder reads them.
      {"20", 2, 1, "77", "1.234", "200077001234"},
      {"20", 1, 1, "12345", "1.234", "201234501234"},
      {"2", 3, 0, "5", "12.5", "200005001250"},
      // Truncated, never rounded; 1.15 keeps its cent.
      {"20", 1, 0, "1", "1.15", "200000100115"},
      {"20", 1, 0, "1", "1.159", "200000100115"},
      {"20", 1, 1, "1", "0.0169", "200000100016"},
  };
  for (const Caso& c : casos) {
    CodeBarIncio = QString::fromLatin1(c.prefijo);
    CodeBarFormato = c.formato;
    CodeBarContiene = c.contiene;
    // Counts for amounts only. The weight 1.234 is still expected as 1234, with three decimals,
    // although two are set here.
    CodeBarDecimales = 2;
    const QString codigo = CodificarCodigoPesable(QString::fromLatin1(c.producto), Valor(c.valor));
    const QString doce = QString::fromLatin1(c.doce);
    SCOPED_TRACE(c.doce);
    EXPECT_EQ(codigo, doce + CalcularDigitoEAN(doce));
    EXPECT_EQ(codigo.size(), 13);
  }
}

TEST_F(CodigoPesable, TodoCodigoSeLeeComoSeHizo) {
  // For every layout, both contents and every amount decimal count: product codes of every
  // length the field takes and values at the edges of the field.
  for (int formato = 1; formato <= 6; ++formato) {
    // Widths by layout, indexed with formato - 1. Each column of the three tables adds up to 12,
    // for example 2 + 5 + 5 for layout 1 and 1 + 4 + 7 for layout 4; the check digit makes 13.
    static const int prefijos[6] = {2, 2, 1, 1, 2, 1};
    static const int productos[6] = {5, 4, 5, 4, 3, 6};
    static const int valores[6] = {5, 6, 6, 7, 7, 5};
    CodeBarFormato = formato;
    CodeBarIncio = QString(prefijos[formato - 1], QLatin1Char('2'));
    for (int contiene = 0; contiene <= 1; ++contiene) {
      CodeBarContiene = contiene;
      for (int decimales = 0; decimales <= 2; ++decimales) {
        CodeBarDecimales = decimales;
        const int dec = contiene == 0 ? decimales : 3;
        // Digits left for the whole part. Layout 1 with an amount of two decimals leaves 5 - 2 =
        // 3, so maximo becomes 1000, the first whole value that does not fit.
        const int enteros = valores[formato - 1] - dec;
        qint64 maximo = 1;
        for (int i = 0; i < enteros; ++i) maximo *= 10;
        // The largest value the field holds, a small one, one with every decimal.
        const qint64 paso = contiene == 0 ? (dec == 0 ? 10000 : dec == 1 ? 1000 : 100) : 10;
        // Raw Currency units are ten-thousandths, and paso is the smallest step the field can
        // show. For layout 1 with two-decimal amounts, paso is 100 and maximo 1000, which gives
        // 0.01, 123.45, 999.99 and 0.07. A value between two steps would be truncated and could
        // not read back equal.
        const qint64 brutos[] = {paso, 12345 * paso % (maximo * 10000), maximo * 10000 - paso, 7 * paso};
        for (int largo = 1; largo <= productos[formato - 1]; ++largo) {
          const QString producto = QString::fromLatin1("987654").left(largo);
          for (qint64 bruto : brutos) {
            const Currency valor = Currency::DesdeBruto(bruto);
            SCOPED_TRACE(QStringLiteral("formato %1 contiene %2 decimales %3 producto %4 valor %5")
                             .arg(formato)
                             .arg(contiene)
                             .arg(decimales)
                             .arg(producto, valor.ATexto())
                             .toStdString());
            const QString codigo = CodificarCodigoPesable(producto, valor);
            ASSERT_EQ(codigo.size(), 13);
            EXPECT_EQ(CalcularDigitoEAN(codigo.left(12)), codigo.right(1));
            QString leido;
            Currency cantidad, importe;
            DecodificarCodigoPesable(codigo, leido, cantidad, importe);
            // The decoder does not strip the filling, so product 9 in layout 1 reads back as
            // 00009.
            EXPECT_EQ(leido, CompletarIzquierda(producto, productos[formato - 1], QLatin1Char('0')));
            // CodeBarContiene decides which output carries the value: the amount for 0, the
            // quantity for 1. The other must come back as zero.
            EXPECT_EQ(contiene == 0 ? importe : cantidad, valor);
            EXPECT_TRUE((contiene == 0 ? cantidad : importe).EsCero());
          }
        }
      }
    }
  }
}

TEST_F(CodigoPesable, CodigosQueNoSePuedenLeerSeRechazan) {
  struct Caso {
    const char* prefijo;
    int formato, contiene;
    const char* producto;
    const char* valor;
    // At most one flag is set in a case; with both false the code must be accepted. 1000 with two
    // decimals needs six digits, one more than layout 1 has, and a negative value gets the same
    // text as one too long.
    bool productoLargo, valorLargo;
  } casos[] = {
      {"20", 1, 0, "123456", "1", true, false},
      {"20", 2, 0, "12345", "1", true, false},
      {"2", 6, 1, " 123456 ", "1", false, false},  // surrounding blanks do not count
      {"20", 1, 0, "1", "1000", false, true},        // three whole digits at most
      {"20", 1, 0, "1", "999.99", false, false},
      {"20", 2, 1, "1", "1000", false, true},  // a weight keeps three decimals: three whole digits
      {"20", 1, 0, "1", "-1", false, true},
  };
  for (const Caso& c : casos) {
    CodeBarIncio = QString::fromLatin1(c.prefijo);
    CodeBarFormato = c.formato;
    CodeBarContiene = c.contiene;
    CodeBarDecimales = 2;
    SCOPED_TRACE(std::string(c.producto) + " " + c.valor);
    const QString e = Error(QString::fromLatin1(c.producto), Valor(c.valor));
    EXPECT_EQ(e, c.productoLargo ? kProductoLargo : c.valorLargo ? kValorLargo : QString());
  }
}

TEST_F(CodigoPesable, PrefijoYFormatoQueNoLlenanElCodigo) {
  CodeBarContiene = 0;
  CodeBarDecimales = 2;
  struct Caso {
    const char* prefijo;
    // Layout 1 needs a prefix of two digits, so 200 would give 13 digits and 2 only 11. Layout 3
    // needs one digit, and 0 and 7 lie outside the layouts 1 to 6.
    int formato;
  } casos[] = {{"200", 1}, {"2", 1}, {"", 2}, {"20", 3}, {"20", 0}, {"20", 7}};
  for (const Caso& c : casos) {
    CodeBarIncio = QString::fromLatin1(c.prefijo);
    CodeBarFormato = c.formato;
    SCOPED_TRACE(std::string(c.prefijo) + " " + std::to_string(c.formato));
    const QString e = Error(QStringLiteral("1"), Currency(1));
    EXPECT_FALSE(e.isEmpty());
    // A bad setup must not be blamed on the product or the value, so the error has to differ from
    // both length texts.
    EXPECT_NE(e, kProductoLargo);
    EXPECT_NE(e, kValorLargo);
  }
}

TEST(CompletarIzquierda, RellenaOCorta) {
  EXPECT_EQ(CompletarIzquierda(QStringLiteral("12"), 5, QLatin1Char('0')), "00012");
  // Cutting drops the left end and keeps the last characters.
  EXPECT_EQ(CompletarIzquierda(QStringLiteral("123456"), 3, QLatin1Char('0')), "456");
  EXPECT_EQ(CompletarIzquierda(QString(), 2, QLatin1Char('x')), "xx");
  EXPECT_EQ(CompletarIzquierda(QStringLiteral("1"), 0, QLatin1Char('0')), "");
}
