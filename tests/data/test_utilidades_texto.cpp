// Text cutting, padding and checks of the general utilities.
#include "data/globales.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Compares what the text helpers return with literal expected text. Most string helpers share one
// table: each row holds a case name, a result and the expected text, and a single test body
// compares the two. The helpers run while googletest registers the table, before any test body
// starts, so a crash in one of them stops the program and not just one case. Helpers that return
// lists, flags, counts or positions have tests of their own further down.
struct CasoTexto {
  const char* nombre;
  QString obtenido;
  QString esperado;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoTexto. A failing case is then shown by its name.
void PrintTo(const CasoTexto& c, std::ostream* os) { *os << c.nombre; }

class UtilidadesTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(UtilidadesTexto, DaElTextoEsperado) {
  // Converting to std::string lets a failure print readable text. A null QString and an empty one
  // both become "", so a case cannot tell them apart.
  EXPECT_EQ(GetParam().obtenido.toStdString(), GetParam().esperado.toStdString());
}

// Limits count the whole result: cutting twenty letters to 10 keeps seven plus three dots, and a
// limit of 2 leaves only two dots. When wrapping, the blank stays before the "\r\n", so "uno dos
// tres" at 7 gives "uno dos " and "tres". An existing "\n" restarts the count, a word longer than
// the width is cut (ten letters at 4 give 4, 4 and 2), and width 0 returns the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casos, UtilidadesTexto,
    ::testing::Values(
        CasoTexto{"QuitarAcentosDoceLetras", QuitarAcentos("áéíóúñ ÁÉÍÓÚÑ ü"), "aeioun AEIOUN ü"},
        CasoTexto{"CerosIzquierda", QuitarCerosIzquierda("000120"), "120"},
        CasoTexto{"SoloCeros", QuitarCerosIzquierda("000"), ""},
        CasoTexto{"CerosInteriores", QuitarCerosIzquierda("0A0"), "A0"},
        CasoTexto{"Parentesis", ExtraerEntreParentesis("Coca (1,5 L)"), "1,5 L"},
        CasoTexto{"ParentesisUltimoPar", ExtraerEntreParentesis("A (x) B (y)"), "y"},
        CasoTexto{"ParentesisCierreExtraDescartado", ExtraerEntreParentesis("A (x)y)"), "xy"},
        CasoTexto{"SinCierre", ExtraerEntreParentesis("A (x"), ""},
        CasoTexto{"ExtraerEntre", ExtraerEntre("Temp: 21.5 C\nHum", "Temp: ", "\n"), "21.5 C"},
        CasoTexto{"ExtraerEntreHastaDespuesDeDesde", ExtraerEntre("b.a=1.", "a=", "."), "1"},
        CasoTexto{"ExtraerEntreSinHasta", ExtraerEntre("a=1", "a=", "."), ""},
        CasoTexto{"ExtraerEntreSinDesde", ExtraerEntre("x=1.", "a=", "."), ""},
        CasoTexto{"TruncarVeinteADiez", TruncarTexto("ABCDEFGHIJKLMNOPQRST", 10), "ABCDEFG..."},
        CasoTexto{"TruncarQueCabe", TruncarTexto("ABC", 3), "ABC"},
        CasoTexto{"TruncarMenosDeTres", TruncarTexto("ABCDEF", 2), ".."},
        CasoTexto{"TruncarCero", TruncarTexto("ABCDEF", 0), ""},
        CasoTexto{"AlinearDerechaCorta", AlinearDerecha("12345", 3), "123"},
        CasoTexto{"AlinearDerechaRellena", AlinearDerecha("7", 3), "  7"},
        CasoTexto{"AlinearIzquierdaRellena", AlinearIzquierda("7", 3), "7  "},
        CasoTexto{"AlinearIzquierdaCorta", AlinearIzquierda("12345", 3), "123"},
        CasoTexto{"AjustarCortaEnElUltimoBlanco", AjustarTextoAncho("uno dos tres", 7), "uno dos \r\ntres"},
        CasoTexto{"AjustarSaltoReiniciaCuenta", AjustarTextoAncho("ab cd\nabcdef", 6), "ab cd\nabcdef"},
        CasoTexto{"AjustarVariasLineas", AjustarTextoAncho("aa bb cc dd", 5), "aa bb \r\ncc dd"},
        CasoTexto{"AjustarAcentosCuentanUno", AjustarTextoAncho("ñññ ñññ", 6), "ñññ \r\nñññ"},
        CasoTexto{"AjustarPalabraLarga", AjustarTextoAncho("abcdefghij", 4), "abcd\r\nefgh\r\nij"},
        CasoTexto{"AjustarAnchoCero", AjustarTextoAncho("a b", 0), "a b"}));

TEST(UtilidadesTextoListas, DividirTextoSeparaElLoginYConservaBlancos) {
  // The old entry must vanish: DividirTexto replaces the contents of the list and does not append
  // to them.
  QStringList lista{"viejo"};
  DividirTexto("ana@local", "@", lista);
  EXPECT_EQ(lista, QStringList({"ana", "local"}));
  // Blanks are not separators, so this gives two parts and not four.
  DividirTexto("ana maria@mi local", "@", lista);
  EXPECT_EQ(lista, QStringList({"ana maria", "mi local"}));
  DividirTexto("a|b@c", "@", lista);
  EXPECT_EQ(lista, QStringList({"a|b", "c"}));
  // Without the separator the whole text comes back as the single entry.
  DividirTexto("sinarroba", "@", lista);
  EXPECT_EQ(lista, QStringList({"sinarroba"}));
}

TEST(UtilidadesTextoListas, EstaEnListaPorComas) {
  // An empty or blank list accepts any value, but a list with entries does not accept an empty
  // one. Case is ignored and the value is trimmed. The list is trimmed only at its outer ends: "
  // A,b " matches "A", while the second entry of "A, b" is " b" and does not match "b".
  const struct {
    const char* lista;
    const char* valor;
    bool esperado;
  } casos[] = {
      {"", "x", true},     {"   ", "", true},    {"A,b", "", false},  {"A,b", "  b ", true},
      {"A, b", "b", false}, {"a,B", "A", true},  {"A,b", "c", false}, {" A,b ", "A", true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(EstaEnListaPorComas(c.lista, c.valor), c.esperado) << c.lista << " / " << c.valor;
}

TEST(UtilidadesTextoListas, BuscarPrefijoContarYCampoVirtual) {
  const QStringList lista{"Mesa 1", "mesa 2", "Barra"};
  // The prefix is case-sensitive, so "Mesa 1" at index 0 is passed over.
  EXPECT_EQ(BuscarPrefijoEnLista("mesa", lista), 1);
  EXPECT_EQ(BuscarPrefijoEnLista("Ba", lista), 2);
  EXPECT_EQ(BuscarPrefijoEnLista("Patio", lista), -1);
  EXPECT_EQ(ContarCaracter("a;b;;c", ';'), 3);
  EXPECT_TRUE(EsCampoVirtual("__TieneOpcionales"));
  // The two underscores alone are not enough; a name has to follow them.
  EXPECT_FALSE(EsCampoVirtual("__"));
  EXPECT_FALSE(EsCampoVirtual("_x_"));
}

TEST(UtilidadesTextoListas, EsEmailValido) {
  EXPECT_TRUE(EsEmailValido("ana.perez@ejemplo.com.ar"));
  EXPECT_TRUE(EsEmailValido("ana@ejemplo.info"));
  // The last part of the domain may have four letters, as in "info", but five are refused.
  EXPECT_FALSE(EsEmailValido("ana@ejemplo.comar"));
  EXPECT_TRUE(EsEmailValido("ana@[10.0.0.1]"));
  EXPECT_FALSE(EsEmailValido("ana@ejemplo"));
  EXPECT_FALSE(EsEmailValido("ana perez@ejemplo.com"));
  EXPECT_FALSE(EsEmailValido("ana@ejemplo.COM "));
}

TEST(UtilidadesTextoListas, StreamATextoLeeTodoDesdeElPrincipio) {
  QByteArray datos = QString("Señal: ok").toUtf8();
  QBuffer buffer(&datos);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Three bytes end in the middle of the two-byte "ñ". Getting the full text afterwards shows that
  // StreamATexto goes back to the start of the device.
  buffer.read(3);
  EXPECT_EQ(StreamATexto(buffer), QString("Señal: ok"));
}

}  // namespace

TEST(UtilidadesTextoListas, NombreMarcaTarjetaDistingueMayusculasYDevuelveLoDesconocido) {
  // The providers send their own codes: "VISA" and "visa" are both Visa, "AMEX" and "amex" are not
  // the same name, and a code nobody lists comes back as it is.
  const std::pair<QString, QString> marcas[] = {
      {QStringLiteral("visa"), QStringLiteral("Visa")},
      {QStringLiteral("VISA"), QStringLiteral("Visa")},
      {QStringLiteral("Visa"), QStringLiteral("Visa")},
      {QStringLiteral("elo"), QStringLiteral("elo")},
      {QStringLiteral("debvisa"), QStringLiteral("Visa Débito")},
      {QStringLiteral("AMEX"), QStringLiteral("Amex")},
      {QStringLiteral("amex"), QStringLiteral("American Express")},
      {QStringLiteral("pagofacil"), QStringLiteral("Pago Fácil")},
      {QStringLiteral("master"), QStringLiteral("Mastercard")},
      {QString(), QString()},
  };
  // One assertion serves the whole table, so the code is printed to tell which pair failed. The
  // null code at the end must give an empty name.
  for (const auto& [codigo, nombre] : marcas) EXPECT_EQ(NombreMarcaTarjeta(codigo), nombre) << codigo.toStdString();
}
