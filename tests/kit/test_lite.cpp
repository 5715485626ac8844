// The Lite controls on real widgets (offscreen platform): number edits, key filters, the
// focused underline, the keyboard button switch, the keyed combo and list, the dialog footer.
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ukeyboard.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Expected texts are written with a point, and this turns each point into the local decimal
// separator, so one table serves whatever the locale is: "-2.125" becomes "-2,125" where the
// separator is a comma.
QString ConSeparador(QString texto) { return texto.replace('.', SeparadorDecimalLocal()); }

// The event goes straight to the widget and is handled before sendEvent returns. The application's
// real focus does not move, so hasFocus() is no guide after this call.
void Enfocar(QWidget* w, bool entra) {
  QFocusEvent e(entra ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(w, &e);
}

QImage Pintar(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels. Without this fill, whatever the widget leaves unpainted
  // would make the colour checks random.
  img.fill(Qt::transparent);
  w.render(&img);
  return img;
}

// MostrarBotonTeclado is a global setting. It is saved and put back around each test, also when an
// assertion fails, so that the tests run later in the same process see the value they started
// with.
class BotonTecladoApagado : public ::testing::Test {
protected:
  void SetUp() override { m_anterior = MostrarBotonTeclado; }
  void TearDown() override { MostrarBotonTeclado = m_anterior; }
  bool m_anterior = false;
};

}  // namespace

TEST(LiteSpinEdit, LeeYAsignaAcotandoAlMinimoYMaximo) {
  TLiteSpinEdit e;
  EXPECT_EQ(e.text(), "0");
  e.setText("abc");
  EXPECT_EQ(e.ObtenerValor(), 0);
  e.Minimo = 5;
  // The text still reads "abc", which counts as 0. The limit is applied when the value is read, so
  // raising Minimo to 5 changes the answer without a new text.
  EXPECT_EQ(e.ObtenerValor(), 5);
  e.setText("99999999999");  // not a 32-bit number: read as 0, then clamped
  EXPECT_EQ(e.ObtenerValor(), 5);
  e.Maximo = 100;
  e.setText("150");
  EXPECT_EQ(e.ObtenerValor(), 100);
  // On assignment the limits apply before the text is written: with the range 5 to 100, 2147483647
  // is shown as "100" and -3 as "5".
  e.AsignarValor(2147483647);
  EXPECT_EQ(e.text(), "100");
  e.AsignarValor(-3);
  EXPECT_EQ(e.text(), "5");
}

TEST(LiteFloatSpinEdit, RedondeaLaMitadLejosDeCeroYAcota) {
  TLiteFloatSpinEdit e;
  EXPECT_EQ(e.text(), ConSeparador("0.00"));
  e.Decimales = 2;
  // 2.125 has an exact binary form, so it is a true half at two decimals: away from zero gives
  // 2.13, where rounding to even would give 2.12. The limits act as well: -2.125 reads as -2.13
  // with a minimum of -100 but as 0 with a minimum of 0, and 3000000000 stops at 2147483647.
  const struct {
    const char* texto;
    double minimo;
    double esperado;
  } casos[] = {
      {"2.125", 0.0, 2.13},    {"-2.125", -100.0, -2.13}, {"-2.125", 0.0, 0.0}, {"abc", 0.0, 0.0},
      {"3000000000", 0.0, 2147483647.0},
  };
  for (const auto& c : casos) {
    e.Minimo = c.minimo;
    e.setText(ConSeparador(c.texto));
    EXPECT_DOUBLE_EQ(e.ObtenerValor(), c.esperado) << c.texto << " con mínimo " << c.minimo;
  }
  e.Minimo = -100.0;
  e.AsignarValor(-2.125);
  EXPECT_EQ(e.text(), ConSeparador("-2.13"));
  e.AsignarValor(1234567.5);  // no grouping separator in the text
  EXPECT_EQ(e.text(), ConSeparador("1234567.5"));
  // At two decimals this rounds to zero, and the text must be a plain "0", with neither a minus
  // sign nor trailing zeros.
  e.AsignarValor(-0.001);
  EXPECT_EQ(e.text(), "0");
}

TEST(LiteFloatSpinEdit, ElFiltroDeTeclasAceptaSoloUnNumero) {
  const QString sep = SeparadorDecimalLocal();
  if (QLocale().name() == "es_AR") {
    ASSERT_EQ(sep, ",");
  }
  // A typed point becomes the local separator, and a second separator is dropped, so "1.2.3"
  // leaves 1, the separator and 23. A minus is taken in the empty field but refused after "7".
  const struct {
    QString inicial;
    QString tecleado;
    QString esperado;
  } casos[] = {
      {"", "-1.5", "-1" + sep + "5"},
      {"", "1.2.3", "1" + sep + "23"},
      {"", "4" + sep + "5" + sep, "4" + sep + "5"},
      {"7", "-", "7"},
      {"", "1%a", "1"},
  };
  for (const auto& c : casos) {
    // Each row gets its own field, so no text carries over. setText leaves the cursor at the end,
    // which is where the typed keys land.
    TMostrovaLiteMaterialFloatSpinEdit campo;
    campo.Edit->setText(c.inicial);
    QTest::keyClicks(campo.Edit, c.tecleado);
    EXPECT_EQ(campo.Edit->text(), c.esperado) << c.inicial.toStdString() << " + " << c.tecleado.toStdString();
  }
  TMostrovaLiteMaterialFloatSpinEdit campo;
  EXPECT_EQ(campo.Edit->Decimales, 2);
  campo.Edit->setText("12");
  // Backspace arrives as a key press too, so the filter has to let it through or the field could
  // not be corrected.
  QTest::keyClick(campo.Edit, Qt::Key_Backspace);
  EXPECT_EQ(campo.Edit->text(), "1");
}

TEST(LiteSpinEdit, LaEdicionRotuladaIgnoraMenosYEnter) {
  TMostrovaLiteMaterialSpinEdit campo;
  campo.Edit->clear();
  QSignalSpy enter(campo.Edit, &QLineEdit::returnPressed);
  // The minus and the letter are dropped one by one while the digits around them stay, which
  // leaves "123".
  QTest::keyClicks(campo.Edit, "1-2a3");
  // Return must be swallowed before the line edit handles it. Otherwise returnPressed would be
  // emitted and the spy would count it.
  QTest::keyClick(campo.Edit, Qt::Key_Return);
  QTest::keyClick(campo.Edit, Qt::Key_Minus);
  // A digit from the numeric pad carries KeypadModifier and must still count as a digit, giving
  // "1235".
  QTest::keyClick(campo.Edit, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(campo.Edit->text(), "1235");
  EXPECT_EQ(enter.count(), 0);
  QTest::keyClick(campo.Edit, Qt::Key_Backspace);
  EXPECT_EQ(campo.Edit->text(), "123");
}

TEST(LiteMaterialEdit, EnfocadaSubrayaDosPixelesEnAcentoYSinFocoUnoGris) {
  const QColor acento = ObtenerTema().ColorAcento;
  const QColor fondo = ObtenerTema().ColorFondo;
  const QColor gris(0xA8, 0xAF, 0xB8);
  TMostrovaLiteMaterialEdit campo;
  campo.AsignarTexto("Nombre");
  EXPECT_EQ(campo.Titulo->text(), "Nombre");
  campo.resize(200, 70);
  const int h = campo.height();

  Enfocar(campo.Edit, true);
  EXPECT_TRUE(campo.Enfocado);
  EXPECT_EQ(campo.Titulo->palette().color(QPalette::WindowText), acento);
  QImage img = Pintar(campo);
  // Both ends and the middle are sampled to show that the line spans the full width of 200.
  // Focused, the two bottom rows have the accent colour and the third is background; without focus
  // just the last row is grey.
  for (int x : {0, 100, 199}) {
    EXPECT_EQ(img.pixelColor(x, h - 1), acento) << x;
    EXPECT_EQ(img.pixelColor(x, h - 2), acento) << x;
    EXPECT_EQ(img.pixelColor(x, h - 3), fondo) << x;
  }

  Enfocar(campo.Edit, false);
  EXPECT_FALSE(campo.Enfocado);
  EXPECT_EQ(campo.Titulo->palette().color(QPalette::WindowText), gris);
  img = Pintar(campo);
  for (int x : {0, 100, 199}) {
    EXPECT_EQ(img.pixelColor(x, h - 1), gris) << x;
    EXPECT_EQ(img.pixelColor(x, h - 2), fondo) << x;
  }
}

TEST_F(BotonTecladoApagado, ElBotonDeTecladoSigueElAjuste) {
  MostrarBotonTeclado = false;
  TMostrovaLiteMaterialEdit texto;
  TMostrovaLiteMaterialSpinEdit entero;
  TMostrovaLiteMaterialFloatSpinEdit decimal;
  TMostrovaLiteSearchBox busqueda;
  // isHidden() is used because these controls are never shown: isVisible() would be false whatever
  // the setting says.
  for (TThemeButton* b : {texto.BotonTeclado, entero.BotonTeclado, decimal.BotonTeclado, busqueda.BotonTeclado})
    EXPECT_TRUE(b->isHidden());
  EXPECT_EQ(busqueda.Edit->placeholderText(), "Buscar...");

  MostrarBotonTeclado = true;
  // Controls that already exist are told to read the setting again, while one built after the
  // change starts out with the button.
  busqueda.ActualizarBotonTeclado();
  texto.ActualizarBotonTeclado();
  EXPECT_FALSE(busqueda.BotonTeclado->isHidden());
  EXPECT_FALSE(texto.BotonTeclado->isHidden());
  TMostrovaLiteMaterialEdit nuevo;
  EXPECT_FALSE(nuevo.BotonTeclado->isHidden());
}

TEST_F(BotonTecladoApagado, ElBotonAbreElTecladoParaElEditYElFocoLoRedirige) {
  MostrarBotonTeclado = true;
  QWidget ventana;
  auto* busqueda = new TMostrovaLiteSearchBox(&ventana);
  auto* texto = new TMostrovaLiteMaterialEdit(&ventana);
  auto* entero = new TMostrovaLiteMaterialSpinEdit(&ventana);
  texto->move(0, 80);
  entero->move(0, 160);
  ventana.resize(400, 240);
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

  busqueda->BotonTeclado->click();
  ASSERT_NE(TecladoActual(), nullptr);
  EXPECT_EQ(TecladoActual()->EditDestino(), busqueda->Edit);
  // Only the labelled text edit takes over an open keyboard when it gains the focus.
  Enfocar(entero->Edit, true);
  EXPECT_EQ(TecladoActual()->EditDestino(), busqueda->Edit);
  Enfocar(texto->Edit, true);
  EXPECT_EQ(TecladoActual()->EditDestino(), texto->Edit);

  // The whole number field does not take the keyboard over by focus, but its own button does
  // redirect it.
  entero->BotonTeclado->click();
  EXPECT_EQ(TecladoActual()->EditDestino(), entero->Edit);
  // The keyboard is deleted while ventana and the edits it points to are still alive, and no open
  // keyboard is left for later tests.
  delete TecladoActual();
}

TEST(LiteComboBox, DevuelveLaClaveDelItemSeleccionado) {
  TMostrovaLiteComboBox combo;
  combo.AgregarItem("3", "Tarjeta");
  combo.AgregarItem("7", "Efectivo");
  EXPECT_EQ(combo.itemText(1), "Efectivo");
  combo.setCurrentIndex(1);
  EXPECT_EQ(combo.DataSeleccionado(), "7");

  combo.LimpiarItems();
  EXPECT_EQ(combo.count(), 0);
  // With no item selected there is no key to give back, so the call throws instead of returning an
  // empty text.
  EXPECT_THROW(combo.DataSeleccionado(), Excepcion);
}

TEST(LiteListBox, AvisaLaSeleccionPorCambioYDeNuevoPorElClic) {
  TMostrovaLiteListBox lista;
  lista.AgregarItem("10", "Uno");
  lista.AgregarItem("20", "Dos");
  lista.resize(200, 200);
  lista.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));

  QStringList avisos;
  QObject::connect(&lista, &TMostrovaLiteListBox::OnSelectItem,
                   [&avisos](TMostrovaLiteListBox* l, const TMostrovaLiteListBoxData& d) {
                     // The key comes from the signal's data and the text from the control, so the
                     // control must have updated Text before it emits.
                     avisos << d.ID + "/" + l->Text;
                   });
  const QRect r = lista.Items->visualItemRect(lista.Items->item(1));
  EXPECT_EQ(r.height(), 2 * lista.fontMetrics().height());
  // visualItemRect gives viewport coordinates, so the click goes to the viewport. The first click
  // on a row notifies twice, once for the change of selection and once for the click; repeating it
  // changes nothing and notifies once.
  QTest::mouseClick(lista.Items->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(avisos, QStringList({"20/Dos", "20/Dos"}));
  EXPECT_EQ(lista.ID, "20");

  avisos.clear();
  QTest::mouseClick(lista.Items->viewport(), Qt::LeftButton, {}, r.center());  // already selected
  EXPECT_EQ(avisos, QStringList({"20/Dos"}));
}

TEST(LiteFormFooter, SinEliminarMuestraCancelarYGuardarAlFinal) {
  QWidget ventana;
  ventana.resize(600, 100);
  auto* pie = new TMostrovaLiteFormFooter(&ventana);
  pie->setGeometry(0, 0, 600, 60);
  // An explicit hide survives the show() of the parent, so Eliminar stays out of the layout seen
  // below.
  pie->Eliminar->hide();
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

  EXPECT_EQ(pie->Guardar->text(), "GUARDAR");
  EXPECT_EQ(pie->Cancelar->text(), "CANCELAR");
  EXPECT_EQ(pie->Eliminar->text(), "ELIMINAR");
  EXPECT_FALSE(pie->Eliminar->isVisible());
  EXPECT_TRUE(pie->Cancelar->isVisible());
  EXPECT_TRUE(pie->Guardar->isVisible());
  EXPECT_LT(pie->Cancelar->geometry().right(), pie->Guardar->geometry().left());
  // QRect::right() is the last column inside the rectangle, hence the -1: with a width of 600 and
  // a margin of 10, Guardar ends at column 589.
  EXPECT_EQ(pie->Guardar->geometry().right(), pie->width() - 1 - 10);
  EXPECT_EQ(pie->Cancelar->ColorTexto(), QColor(0xFF, 0, 0));
}
