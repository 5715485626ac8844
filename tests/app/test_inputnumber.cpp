// The number keypad windows offscreen: the decimal keypad's keys reach its number field through
// the field's key filter, the quick amounts, the strict accept; the keypad's modes as the global
// discount opens it.
#include "data/ganchos.h"
#include "data/globales_textos.h"
#include "sale/ui/uInputnumber.h"
#include "sale/ui/uInputnumberdecimal.h"
#include "tests/support/modales_prueba.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the two keypad windows offscreen with simulated clicks and key presses, then checks the
// field text, the state a caller reads and the dialog result. Message boxes go through a hook that
// only records their text, so a refused accept is judged by its wording and does not wait for an
// answer. Expected numbers are written with a comma and go through S, which swaps in the separator
// in force, so they match whatever that is.
QString S(const char* Texto) { return QString::fromUtf8(Texto).replace(QLatin1Char(','), SeparadorDecimal()); }

class InputNumberVentana : public testing::Test {
protected:
  void SetUp() override {
    InstalarGanchoMensaje([this](const TSolicitudMensaje& m) {
      mensajes << m.Texto;
      return TBoton::Ok;
    });
  }
  // The hook captures this fixture, so it has to go before the fixture does.
  void TearDown() override { InstalarGanchoMensaje({}); }
  QStringList mensajes;
};

QPushButton* Boton(QWidget& V, const char* Nombre) { return V.findChild<QPushButton*>(QLatin1String(Nombre)); }

TEST_F(InputNumberVentana, ElTecladoDecimalEscribeSoloEnSuCampoPorSuFiltro) {
  QLineEdit otra;  // another window that has the focus before the keypad
  otra.show();
  TfrmInputNumberDecimal v(nullptr, QStringLiteral("[2000, 5000]"));
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  v.edtNumber->clear();
  // Key by key the field reads "1", "1,", still "1,", "1,5", "1," and at last "1,2".
  for (const char* n : {"SpeedButton1", "SpeedButton13", "SpeedButton13", "SpeedButton5", "SpeedButton12", "SpeedButton2"}) {
    QTest::mouseClick(Boton(v, n), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // "." becomes the separator, the second one is refused, "<-" deletes.
  EXPECT_EQ(v.edtNumber->text(), S("1,2"));
  EXPECT_TRUE(otra.text().isEmpty());
  EXPECT_EQ(Boton(v, "btnMonto1")->text(), QStringLiteral("2000"));
  EXPECT_EQ(Boton(v, "btnMonto3")->text(), QStringLiteral("500"));

  // Quick amounts add to what the field holds: 500 twice gives 1000,00, not 500 and not the digits
  // run together.
  v.edtNumber->clear();
  QTest::mouseClick(Boton(v, "btnMonto3"), Qt::LeftButton);
  QTest::mouseClick(Boton(v, "btnMonto3"), Qt::LeftButton);
  EXPECT_EQ(v.edtNumber->text(), S("1000,00"));

  v.edtNumber->setText(S("0,00"));
  v.actGrabar->trigger();
  EXPECT_EQ(mensajes, QStringList{"Error: El número no puede ser cero."});
  EXPECT_TRUE(v.isVisible());
  v.edtNumber->setText(QStringLiteral("12"));
  v.actGrabar->trigger();
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_DOUBLE_EQ(v.Valor(), 12);
}

TEST_F(InputNumberVentana, ElDescuentoGlobalAbreEnPorcentajeYElMontoDaElPorcentaje) {
  TfrmInputNumber v;
  v.sbCantidad->setVisible(false);
  v.sbPrecio->setVisible(false);
  // The raw value carries four decimals, so 125000 is 12.5 and shows as 12,50. Estado is filled
  // before show because the window opens with its text.
  v.Estado.PorcentajeDescuento = Currency::DesdeBruto(125000);
  v.Estado.Cantidad = 1;
  v.Estado.Precio = Currency(200);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Descuento %"));
  EXPECT_EQ(v.edtNumber->text(), S("12,50"));
  EXPECT_TRUE(v.sbDescuento->isChecked());
  // The first key replaces the opening text: the field reads 3, not 12,503.
  QTest::mouseClick(Boton(v, "SpeedButton3"), Qt::LeftButton);
  EXPECT_EQ(v.edtNumber->text(), QStringLiteral("3"));
  EXPECT_EQ(v.Estado.PorcentajeDescuento, Currency(3));

  // In amount mode the typed figure becomes a share of Cantidad x Precio: 50 of 1 x 200 is 25 %.
  QTest::mouseClick(v.sbDescuentoMonto, Qt::LeftButton);
  EXPECT_TRUE(v.sbDescuentoMonto->isChecked());
  EXPECT_FALSE(v.sbDescuento->isChecked());
  QTest::keyClicks(v.edtNumber, QStringLiteral("50"));
  EXPECT_EQ(v.Estado.PorcentajeDescuento, Currency(25));
  QTest::keyClick(v.edtNumber, Qt::Key_Return);
  EXPECT_EQ(v.result(), mrOk);
}

TEST_F(InputNumberVentana, LaSolicitudDelDescuentoGlobalSeContestaConElPorcentaje) {
  TfrmInputNumber v;
  TSolicitudNumero s;
  s.Titulo = QStringLiteral("Descuento Global");
  s.Valor = 12.5;
  s.BotonDescuento = true;
  s.Cantidad = 1;
  s.ImporteBase = Currency(200);
  s.TextoEdit = S("12,50");
  // Has to exist before PedirNumeroConTeclado runs: the modal dialog is answered from this
  // callback while that call is still waiting.
  TModalesPrueba modales([&](QDialog& d) {
    d.show();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Descuento %"));
    EXPECT_FALSE(v.sbCantidad->isVisibleTo(&v));
    QTest::mouseClick(v.sbDescuentoMonto, Qt::LeftButton);
    QTest::keyClicks(v.edtNumber, QStringLiteral("50"));
    QTest::keyClick(v.edtNumber, Qt::Key_Return);
    return d.result();
  });
  const TRespuestaNumero r = PedirNumeroConTeclado(v, s);
  EXPECT_TRUE(r.Aceptado);
  EXPECT_DOUBLE_EQ(r.Valor, 25);
}

}  // namespace
