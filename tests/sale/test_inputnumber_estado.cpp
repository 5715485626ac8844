// The number keypads' rules without a window: the modes, the keypad's typing, the field change
// rule, the key filter, the banknote quick amounts and the strict accept.
#include "data/globales_textos.h"
#include "sale/uinputnumber_estado.h"

#include <gtest/gtest.h>

namespace {

// A text written with ',' as it reads in es_AR, in the separator of the run's locale.
QString S(const char* Texto) { return QString::fromUtf8(Texto).replace(QLatin1Char(','), SeparadorDecimal()); }

// On a subtotal of 1 x 200, an amount of 50 is 25 %. 250 is cut to 200, which is 100 %. 30 gives
// 15 %, written as 150000 because the raw value counts ten-thousandths.
TEST(InputNumber, ElDescuentoEnMontoDaElPorcentajeSobreElSubtotalYNoLoPasa) {
  struct Caso {
    const char* texto;
    Currency porcentaje, monto;
  };
  for (const Caso& c : {Caso{"50", Currency(25), Currency(50)}, Caso{"250", Currency(100), Currency(200)},
                        Caso{"30", Currency::DesdeBruto(150000), Currency(30)}}) {
    SCOPED_TRACE(c.texto);
    TEstadoInputNumber e;
    e.Cantidad = 1;
    e.Precio = Currency(200);
    e.CambiarModo(TModoInputNumber::DescuentoMonto);
    // Typed key by key as on the keypad, so 250 passes through 2 and 25 and the result has to be
    // right after the last digit.
    for (const QChar d : QString::fromUtf8(c.texto)) e.Digito(d);
    EXPECT_EQ(e.PorcentajeDescuento, c.porcentaje);
    EXPECT_EQ(e.MontoDescuento, c.monto);
  }
}

TEST(InputNumber, ElDescuentoGlobalAbreEnPorcentajeYLaPrimeraTeclaReemplaza) {
  TEstadoInputNumber e;
  // A previous use left the amount mode active: the caller's text is not reinterpreted.
  e.CambiarModo(TModoInputNumber::DescuentoMonto);
  // The raw value 125000 is 12.5, shown with two decimals as 12,50.
  e.PorcentajeDescuento = Currency::DesdeBruto(125000);
  e.Cantidad = 1;
  e.Precio = Currency(200);
  // With quantity and price hidden, the discount is what the keypad opens on, and as a percentage
  // despite the amount mode set above.
  e.VisibleCantidad = e.VisiblePrecio = false;
  EXPECT_EQ(e.ModoInicial(), TModoInputNumber::Descuento);
  e.CambiarModo(e.ModoInicial());
  EXPECT_EQ(CaptionModoInputNumber(e.Modo()), QStringLiteral("Descuento %"));
  EXPECT_EQ(e.Texto(), S("12,50"));
  EXPECT_EQ(e.PorcentajeDescuento, Currency::DesdeBruto(125000));
  // The first key after a mode change replaces the text: 12,50 becomes 7 and not 12,507.
  e.Digito(QLatin1Char('7'));
  EXPECT_EQ(e.Texto(), QStringLiteral("7"));
  EXPECT_EQ(e.PorcentajeDescuento, Currency(7));
}

// A leading zero gives way to the next digit, a thirteenth digit is dropped, and a second decimal
// point is ignored, so 1.2.3 reads 1,23. Without decimals the point has no effect and 1.5 becomes
// 15.
TEST(InputNumber, ElTecladoDeNumeros) {
  struct Caso {
    const char* teclas;  // '.' the decimal point, '<' backspace
    bool conDecimales;
    const char* texto;
  };
  const Caso casos[] = {
      {"07", true, "7"},           {"00", true, "0"},       {"1234567890123", true, "123456789012"},
      {".5", true, "0,5"},         {"1.2.3", true, "1,23"}, {"1.5", false, "15"},
      {"12<", true, "1"},          {"<", true, "0,0000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.teclas);
    TEstadoInputNumber e;
    // Set before the mode change and the typing, so the whole run follows the case's rule on
    // decimals.
    e.CantidadConDecimales = c.conDecimales;
    e.CambiarModo(TModoInputNumber::Cantidad);
    for (const QChar t : QString::fromUtf8(c.teclas)) {
      if (t == QLatin1Char('.')) e.PuntoDecimal();
      else if (t == QLatin1Char('<')) e.Retroceso();
      else e.Digito(t);
    }
    // A backspace right after the switch starts afresh and leaves the field as it was.
    EXPECT_EQ(e.Texto(), S(c.texto));
  }
}

TEST(InputNumber, ElSubtotalSinPrecioSeRechazaYPasaAlPrecio) {
  TEstadoInputNumber e;
  e.Cantidad = 2;
  e.VisibleSubtotal = true;
  e.CambiarModo(TModoInputNumber::Subtotal);
  // A text returned means the value was refused; an empty one, as further down, means it was
  // taken.
  EXPECT_EQ(e.CampoCambiado(QStringLiteral("30")),
            QStringLiteral("Antes de cargar el subtotal, ingrese un precio distinto de cero."));
  EXPECT_EQ(e.Modo(), TModoInputNumber::Precio);
  e.Precio = Currency(10);
  e.CambiarModo(TModoInputNumber::Subtotal);
  EXPECT_TRUE(e.CampoCambiado(QStringLiteral("30")).isEmpty());
  // The subtotal works back to the quantity: 30 at a price of 10 gives 3, in place of the 2 set at
  // the start.
  EXPECT_DOUBLE_EQ(e.Cantidad, 3);
  EXPECT_TRUE(e.Escribiendo);  // a physical keyboard's typing
}

// The result is the character to insert, or nothing when the key is swallowed. Both '.' and ','
// turn into the locale's separator, a separator on an empty text gives '0', and a second separator
// or minus is refused. Enter and backspace pass through.
TEST(InputNumber, ElFiltroDeTeclas) {
  const QChar sep = SeparadorDecimal();
  struct Caso {
    QString texto;
    QChar tecla;
    bool sinDecimales;
    std::optional<QChar> resultado;
  };
  const Caso casos[] = {
      {"", '.', false, QLatin1Char('0')},     {"", ',', true, QLatin1Char('0')},
      {"12", '.', false, sep},                 {"12", ',', false, sep},
      {"12", '.', true, std::nullopt},         {S("1,5"), '.', false, std::nullopt},
      {"-1", '-', false, std::nullopt},        {"1", '-', false, QLatin1Char('-')},
      {"1", 'a', false, std::nullopt},         {"1", '\r', false, QLatin1Char('\r')},
      {"1", '\b', false, QLatin1Char('\b')},   {"1", '7', false, QLatin1Char('7')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString() + " " + QString(c.tecla).toStdString());
    EXPECT_EQ(FiltrarTeclaInputNumber(c.texto, c.tecla, c.sinDecimales), c.resultado);
  }
}

TEST(InputNumberDecimal, MontosRapidosYAceptarEstricto) {
  // The list gives two amounts, so the first two captions change, rounded to whole numbers (2000.6
  // gives 2001), and the last two keep their values.
  QString captions[4] = {"100", "200", "500", "1000"};
  CaptionsMontosRapidos(QStringLiteral("[1000.4, 2000.6]"), captions);
  EXPECT_EQ(captions[0], QStringLiteral("1000"));
  EXPECT_EQ(captions[1], QStringLiteral("2001"));
  EXPECT_EQ(captions[2], QStringLiteral("500"));
  EXPECT_EQ(captions[3], QStringLiteral("1000"));
  // A text that is not JSON leaves the captions as they were, so the 2001 from the previous call
  // is still there.
  CaptionsMontosRapidos(QStringLiteral("no es json"), captions);
  EXPECT_EQ(captions[1], QStringLiteral("2001"));

  // An empty text counts as zero and each press adds to what is there: 500, then 1000,00.
  QString t = SumarMontoRapidoInputNumber(QString(), QStringLiteral("500"));
  t = SumarMontoRapidoInputNumber(t, QStringLiteral("500"));
  EXPECT_EQ(t, S("1000,00"));

  double v = 0;
  EXPECT_EQ(ValidarInputNumberDecimal(S("0,00")), QStringLiteral("Error: El número no puede ser cero."));
  EXPECT_EQ(ValidarInputNumberDecimal(QStringLiteral("abc")), QStringLiteral("Error: Número no valido."));
  EXPECT_EQ(ValidarInputNumberDecimal(QString()), QStringLiteral("Error: Número no valido."));
  // An empty result means the number was accepted, and it is then written through the optional
  // pointer.
  EXPECT_TRUE(ValidarInputNumberDecimal(S("12,5"), &v).isEmpty());
  EXPECT_DOUBLE_EQ(v, 12.5);
}

}  // namespace
