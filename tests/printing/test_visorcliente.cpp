// What the customer displays beside the sale show: the pole display's two rows, the Clover
// terminal's order screen, and when the display document and the picture probe go out.
#include "printing/uvisorcliente.h"

#include <gtest/gtest.h>
#include <QByteArray>

namespace {

// Pads the expected text to the 20 columns of a row. leftJustified does not cut by default, so an
// expectation longer than 20 stays too long and fails the comparison instead of being trimmed to
// fit.
QString Fila(const char* Texto) { return QString::fromUtf8(Texto).leftJustified(20, QLatin1Char(' ')); }

// Two texts are each cut at 20, while a single text is split over both rows only when it exceeds
// 20. That split wraps words at 19 columns: "YERBA MATE SUAVE CON" would fill exactly 20, so CON
// moves down. A hyphen stays on the upper row, the blank or tab at the break is dropped, and a
// word too long to wrap is cut at 20, with whatever passes the second row lost. A one-character
// text in either position leaves both rows empty.
TEST(VisorCliente, FilasDelVisor) {
  struct Caso {
    const char* nombre;
    const char* linea1;
    const char* linea2;
    const char* u1;  // nullptr: the row stays empty
    const char* u2;
  } casos[] = {
      {"dos lineas", "ALFAJOR DE MAIZ", "$ 1.500,00", "ALFAJOR DE MAIZ", "$ 1.500,00"},
      {"primera cortada a 20", "ABCDEFGHIJKLMNOPQRSTUVWXY", "TOTAL", "ABCDEFGHIJKLMNOPQRST", "TOTAL"},
      {"ambas cortadas", "ABCDEFGHIJKLMNOPQRSTUVWXY", "0123456789012345678901234", "ABCDEFGHIJKLMNOPQRST",
       "01234567890123456789"},
      {"una sola linea corta", "SUBTOTAL:", "", "SUBTOTAL:", nullptr},
      {"una sola linea de 20", "ABCDEFGHIJ KLMNOPQRS", "", "ABCDEFGHIJ KLMNOPQRS", nullptr},
      {"palabras ajustadas a 19", "YERBA MATE SUAVE CON PALO 1KGS", "", "YERBA MATE SUAVE", "CON PALO 1KGS"},
      {"blanco en la columna 20", "ABCDEFGHIJKLMNOPQRS TUVWXYZ12", "", "ABCDEFGHIJKLMNOPQRS", "TUVWXYZ12"},
      {"guiones", "SUPER-EXTRA-GRANDE-DOBLE", "", "SUPER-EXTRA-GRANDE-", "DOBLE"},
      {"tabulador", "ARROZ LARGO FINO\tPAQUETE DE 1KG", "", "ARROZ LARGO FINO", "PAQUETE DE 1KG"},
      {"el resto pasa de 20", "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH", "", "AAAA BBBB CCCC DDDD",
       "EEEE FFFF GGGG HHHH"},
      {"una palabra larga", "ABCDEFGHIJKLMNOPQRSTUVWXY", "", "ABCDEFGHIJKLMNOPQRST", "UVWXY"},
      {"una palabra de 45", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi", "", "ABCDEFGHIJKLMNOPQRST",
       "UVWXYZ0123456789abcd"},
      {"segunda de un caracter", "ALFAJORES", "X", nullptr, nullptr},
      {"primera de un caracter", "A", "$ 10,00", nullptr, nullptr},
      {"ambas vacias", "", "", nullptr, nullptr},
  };
  for (const Caso& c : casos) {
    const TLineasVisor l = ComponerLineasVisor(QString::fromUtf8(c.linea1), QString::fromUtf8(c.linea2));
    // An unused row must be an empty string, not twenty blanks, because the two compare as
    // different.
    EXPECT_EQ(l.U1, c.u1 ? Fila(c.u1) : QString()) << c.nombre;
    EXPECT_EQ(l.U2, c.u2 ? Fila(c.u2) : QString()) << c.nombre;
    // Never a line end or more than a row: the display has no other way to break.
    EXPECT_FALSE(l.U1.contains(QLatin1Char('\n')) || l.U2.contains(QLatin1Char('\n'))) << c.nombre;
  }
}

TEST(VisorCliente, UnByteCadaCaracter) {
  EXPECT_EQ(ReinicioVisor(), QByteArray("\x1b@"));
  const QByteArray t = TextoVisor(ComponerLineasVisor(QStringLiteral("CAFÉ CON LEÑA"), QStringLiteral("$ 1.500,00")));
  // The two rows travel back to back with no separator, so both need their full padding. In UTF-8,
  // É and Ñ would take two bytes each and make this 42.
  ASSERT_EQ(t.size(), 40);
  // The literal is split after \xd1 because A is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  EXPECT_EQ(t.left(20), QByteArray("CAF\xc9 CON LE\xd1"
                                   "A       "));
  EXPECT_EQ(t.mid(20), QByteArray("$ 1.500,00          "));
  // Empty rows produce no bytes at all, rather than 40 blanks.
  EXPECT_TRUE(TextoVisor(TLineasVisor()).isEmpty());
}

TEST(VisorCliente, OrdenDelTerminal) {
  // No line: the welcome screen, nothing else.
  const TOrdenVisor vacia = ComponerOrdenVisor({}, 50, 0);
  EXPECT_TRUE(vacia.Bienvenida);
  EXPECT_TRUE(vacia.Items.isEmpty() && vacia.Descuentos.isEmpty());

  // The figures agree with each other: 3 x 1.5 + 2 x 800 = 1604.5, and less the 120.5 discount
  // that is 1484.
  const QList<TItemOrdenVisor> renglones = {{QStringLiteral("Café"), 3, 1.5}, {QStringLiteral("Medialuna"), 2, 800}};
  const TOrdenVisor orden = ComponerOrdenVisor(renglones, 120.5, 1484);
  EXPECT_FALSE(orden.Bienvenida);
  EXPECT_EQ(orden.Items, renglones);
  ASSERT_EQ(orden.Descuentos.size(), 1);
  // The discount comes in positive and is listed negative. The extra parentheses keep the macro
  // from splitting its arguments at the comma inside the braces.
  EXPECT_EQ(orden.Descuentos.at(0), (TDescuentoOrdenVisor{QStringLiteral("PROMOCIONES/DESCUENTOS"), -120.5}));
  EXPECT_DOUBLE_EQ(orden.Total, 1484);
  // Without discounts (or with a negative sum, a surcharge) no discount line goes.
  for (double d : {0.0, -10.0}) EXPECT_TRUE(ComponerOrdenVisor(renglones, d, 1604.5).Descuentos.isEmpty()) << d;
}

// Three conditions must hold together: the server flag, at least one screen in use and at least
// one client. The first four cases set one screen flag each, proving that any of them is enough.
TEST(VisorCliente, CuandoSaleElDocumento) {
  struct Caso {
    bool servidor;
    TPantallasEnUso uso;
    int clientes;
    bool envia;
  } casos[] = {
      {true, {true, false, false, false}, 1, true},   {true, {false, true, false, false}, 2, true},
      {true, {false, false, true, false}, 1, true},   {true, {false, false, false, true}, 1, true},
      {true, {false, false, false, false}, 3, false}, {false, {true, true, true, true}, 1, false},
      {true, {true, true, true, true}, 0, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(EnviarDocumentoPantalla(c.servidor, c.uso, c.clientes), c.envia);
}

TEST(VisorCliente, SondeoDeImagenesCadaMasDeCincoMinutos) {
  const TFechaHora t = TFechaHora::DesdeQDateTime(QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0)));
  EXPECT_TRUE(TocaDescargarImagenes(TFechaHora(), t));  // never probed
  EXPECT_FALSE(TocaDescargarImagenes(t, t));
  // 359 seconds truncate to 5 minutes, which is not more than five, so the first probe falls due
  // at 360.
  EXPECT_FALSE(TocaDescargarImagenes(t, t.SumarSegundos(5 * 60 + 59)));  // 5 whole minutes
  EXPECT_TRUE(TocaDescargarImagenes(t, t.SumarSegundos(6 * 60)));
  // A clock set back by more than that also probes again.
  EXPECT_TRUE(TocaDescargarImagenes(t, t.SumarSegundos(-7 * 60)));
}

}  // namespace
