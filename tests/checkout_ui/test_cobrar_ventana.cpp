// The payment window under the offscreen platform: the keys and the amount field, the keypad
// through the same filter, Enter, the rows, the one instance, the capture, and a screenshot.
#include "kit/iconos.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/ui/unuevomovcaja.h"
#include "checkout/ui/urenglontarjetas.h"
#include "data/globales_textos.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pago_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CobrarVentana : public EntornoPago {
protected:
  // Both totals get the same amount, so no discount separates them. The pointer belongs to the
  // single-instance holder: tests must not delete it, and another FormCobrarUnico call would
  // destroy it.
  TfrmCobrar* Abrir(Currency Total) {
    TfrmCobrar* v = FormCobrarUnico(nullptr, venta.get(), &principal);
    v->Logica().Total = Total;
    v->Logica().TotalSinBonificacion = Total;
    v->show();
    Procesar();
    return v;
  }
  void TearDown() override {
    // The window goes first, because it was given the sale and the principal object that the base
    // fixture provides.
    LiberarFormCobrar();
    EntornoPago::TearDown();
  }
};

TEST_F(CobrarVentana, TieneSusComponentesYAcciones) {
  TfrmCobrar* v = Abrir(Currency(1000));
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Pagar"));
  // The offscreen screen is 800 pixels wide: the keypad is left out and the window narrowed.
  ASSERT_LT(v->screen()->availableGeometry().width(), 984);
  EXPECT_FALSE(v->pnlNumerico->isVisible());
  EXPECT_LT(v->width(), 984);
  EXPECT_EQ(v->height(), 400);
  EXPECT_EQ(v->actGrabar->shortcut(), QKeySequence(Qt::Key_F10));
  EXPECT_EQ(v->actCancelar->shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_TRUE(v->btnAgregar->isEnabled());
  EXPECT_EQ(v->cbMediosDePago->currentText(), QStringLiteral("Efectivo"));
  EXPECT_FALSE(v->pnlTarjetas->isVisible());
  for (const char* nombre : {"edtTotal", "cbTarjetas", "pnlPagos", "lblVuelto", "lblAhorro", "SpeedButton12", "btnMonto4", "Footer"})
    EXPECT_NE(v->findChild<QWidget*>(QString::fromLatin1(nombre)), nullptr) << nombre;
}

TEST_F(CobrarVentana, TeclasDelImporteYTecladoNumerico) {
  TfrmCobrar* v = Abrir(Currency(1000));
  v->edtTotal->clear();
  // The logic is told of the new text by hand, as after the setText calls in the next test, so
  // that both agree on the amount.
  v->Logica().edtTotalChange(QString());
  v->edtTotal->setFocus();
  // A separator typed in an empty field gives only "0"; the separator itself needs a second press.
  // That is why ",5," then makes 0.5, its last comma being refused as a second separator.
  QTest::keyClicks(v->edtTotal, QStringLiteral(","));
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("0"));
  QTest::keyClicks(v->edtTotal, QStringLiteral(",5,"));
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("0") + SeparadorDecimal() + QStringLiteral("5"));
  QTest::keyClicks(v->edtTotal, QStringLiteral("x"));
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("0") + SeparadorDecimal() + QStringLiteral("5"));
  v->edtTotal->clear();
  // Buttons are indexed from 0, so [1] types 2 and [4] types 5; [9] is the separator and [11]
  // deletes the last character, which turns 2.5 into "2." below.
  QTest::mouseClick(v->SpeedButtons[1], Qt::LeftButton);
  QTest::mouseClick(v->SpeedButtons[9], Qt::LeftButton);  // "." on "2"
  QTest::mouseClick(v->SpeedButtons[9], Qt::LeftButton);  // a second separator refused
  QTest::mouseClick(v->SpeedButtons[4], Qt::LeftButton);
  Procesar();
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("2") + SeparadorDecimal() + QStringLiteral("5"));
  QTest::mouseClick(v->SpeedButtons[11], Qt::LeftButton);
  Procesar();
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("2") + SeparadorDecimal());
}

// Enter has two meanings, chosen by what is still owed. With 1000 due, 600 and then 400 are each
// added as a line, and only the third Enter, with nothing left to pay, closes the window.
TEST_F(CobrarVentana, F6CambiaLaTarjetaYEnterAgregaOConfirma) {
  TfrmCobrar* v = Abrir(Currency(1000));
  QTest::keyClick(v, Qt::Key_F6);
  Procesar();
  EXPECT_EQ(v->cbMediosDePago->currentText(), QStringLiteral("Tarjeta"));
  EXPECT_TRUE(v->pnlTarjetas->isVisible());
  EXPECT_EQ(v->cbTarjetas->currentText(), QStringLiteral("VISA DEBITO"));
  // Back to cash, so the line added below starts with "Efectivo".
  QTest::keyClick(v, Qt::Key_F5);
  Procesar();
  v->edtTotal->setFocus();
  v->edtTotal->setText(QStringLiteral("600"));
  v->Logica().edtTotalChange(QStringLiteral("600"));
  QTest::keyClick(v->edtTotal, Qt::Key_Return);
  Procesar();
  ASSERT_EQ(Tarjetas.Count(), 1);
  ASSERT_EQ(v->Renglones().size(), 1);
  EXPECT_TRUE(v->Renglones()[0]->lblTexto->text().startsWith(QStringLiteral("Efectivo ")));
  EXPECT_TRUE(v->isVisible());
  v->edtTotal->setText(QStringLiteral("400"));
  v->Logica().edtTotalChange(QStringLiteral("400"));
  QTest::keyClick(v->edtTotal, Qt::Key_Return);  // adds the rest
  Procesar();
  QTest::keyClick(v->edtTotal, Qt::Key_Return);  // now covered: confirms
  Procesar();
  // The value of QDialog::Accepted.
  EXPECT_EQ(v->Logica().ModalResult, 1);
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(principal.Estados.back(), 7);
}

// The cashier's keys go where the cashier is: a card line added with the mouse, then F5 and the
// notes handed over typed at once; a click in the field and Ctrl+A select the amount, so typing
// replaces it; an amount the money type cannot hold is refused with a message.
TEST_F(CobrarVentana, ElImporteTomaElTecladoConSuTextoSeleccionado) {
  TfrmCobrar* v = Abrir(Currency(11700));
  v->activateWindow();
  // Without an active window QApplication::focusWidget() is not reliable, and the helper below
  // sends its keys there.
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  // Types wherever the focus is, not into edtTotal by name, so a key that leaves the focus
  // elsewhere makes the test fail.
  auto Teclear = [](const char* Texto) {
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(Texto));
  };
  // Twenty digits: refused with a message, nothing added, the amount proposed again.
  v->edtTotal->setFocus();
  v->edtTotal->selectAll();
  Teclear("99999999999999999999");
  QTest::keyClick(v->edtTotal, Qt::Key_Return);
  Procesar();
  EXPECT_EQ(Tarjetas.Count(), 0);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("El monto ingresado no es válido."));
  // The default of -1 tells a text that is no number apart from a real amount.
  EXPECT_DOUBLE_EQ(TextoAFloatDef(v->edtTotal->text(), -1), 11700);

  QTest::keyClick(v, Qt::Key_F6);
  Procesar();
  EXPECT_EQ(QApplication::focusWidget(), v->edtTotal);
  // The proposed amount must be selected at this point, or the digits would join it instead of
  // replacing it.
  Teclear("5000");
  QTest::mouseClick(v->btnAgregar, Qt::LeftButton);
  Procesar();
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 5000);
  QTest::keyClick(v, Qt::Key_F5);
  Procesar();
  EXPECT_EQ(QApplication::focusWidget(), v->edtTotal);
  EXPECT_EQ(v->edtTotal->selectedText(), v->edtTotal->text());
  Teclear("10000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Procesar();
  ASSERT_EQ(Tarjetas.Count(), 2);
  // Of 11700, the card paid 5000 and 6700 remain. The line keeps the 10000 handed over apart from
  // the 6700 it pays, and the difference, 3300, is the change.
  EXPECT_DOUBLE_EQ(Tarjetas[1]->TotalBilletes, 10000);
  EXPECT_DOUBLE_EQ(Tarjetas[1]->Total, 6700);
  EXPECT_EQ(v->Logica().Vuelto, Currency(3300));
  EXPECT_EQ(v->lblVuelto->text(), QStringLiteral("Vuelto ") + AgregarSimboloMoneda(FormatearCurrency(Currency(3300))));

  // Focus elsewhere, then a click at the start of the field: the whole amount is selected.
  v->cbMediosDePago->setFocus();
  v->edtTotal->setText(QStringLiteral("6,700.00"));
  // Three pixels from the left edge, where a plain click would just place the cursor before the
  // first digit.
  QTest::mouseClick(v->edtTotal, Qt::LeftButton, {}, QPoint(3, v->edtTotal->height() / 2));
  Procesar();
  EXPECT_EQ(v->edtTotal->selectedText(), QStringLiteral("6,700.00"));
  // End drops the selection left by the click, so the next check can pass only through Ctrl+A.
  QTest::keyClick(v->edtTotal, Qt::Key_End);
  QTest::keyClick(v->edtTotal, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(v->edtTotal->selectedText(), QStringLiteral("6,700.00"));
  Teclear("20");
  EXPECT_EQ(v->edtTotal->text(), QStringLiteral("20"));
}

// Every medium the window offers is drawn with its picture; media of one family share theirs.
TEST_F(CobrarVentana, CadaMedioSeDibujaConSuImagen) {
  TfrmCobrar* v = Abrir(Currency(1000));
  ASSERT_EQ(v->imgMediosDePago->Cantidad(), 10);
  for (int i = 0; i < v->imgMediosDePago->Cantidad(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(EsSVGValido(v->imgMediosDePago->Imagenes[i]));
    // A blank picture counts as gray too, so this also catches one that loads but draws nothing.
    EXPECT_FALSE(v->imgMediosDePago->Pixmap(i).toImage().allGray()) << "a picture in colour";
  }
  // Asked of the logic directly, because the list in this fixture offers just six media. An
  // unknown name gives -1, which means no picture.
  const struct {
    const char* Medio;
    int Imagen;
  } casos[] = {{"Clover - Fiserv", 0},       {"Efectivo", 1},         {"VALE EMPLEADO", 1},
               {"Mercado Pago (QR)", 2},     {"Mercado Pago (Point)", 2}, {"Mercado Pago (Point Plus/Smart)", 2},
               {"Mercado Pago (Transferencia)", 2}, {"Tarjeta", 3},    {"PVS - SuperPos", 3},
               {"PVS - SuperPos QR", 3},     {"Cuenta Corriente", 3}, {"Yappy", 3},
               {"Transferencia", 4},         {"BAC", 4},              {"Cheque", 5},
               {"PinPad - Fiserv", 6},       {"Bind (QR)", 7},        {"Payway (Tarjeta)", 8},
               {"Payway (QR)", 8},           {"Unicobros", 9},        {"Otro", -1}};
  for (const auto& c : casos) EXPECT_EQ(v->Logica().ImagenMedioDePago(QString::fromUtf8(c.Medio)), c.Imagen) << c.Medio;
  // The list as drawn: each entry beside its picture.
  ASSERT_EQ(v->cbMediosDePago->count(), 6);
  for (int i = 0; i < v->cbMediosDePago->count(); ++i) {
    SCOPED_TRACE(v->cbMediosDePago->itemText(i).toStdString());
    const int Imagen = v->Logica().ImagenMedioDePago(v->cbMediosDePago->itemText(i));
    // Must stop the test here: -1 is no valid index for the Pixmap call below.
    ASSERT_GE(Imagen, 0);
    const QIcon Icono = v->cbMediosDePago->itemIcon(i);
    ASSERT_FALSE(Icono.isNull());
    // Image comparison covers size as well as pixels, so the list's pictures have to be 24 x 24
    // like the icon requested.
    EXPECT_EQ(Icono.pixmap(24, 24).toImage(), v->imgMediosDePago->Pixmap(Imagen).toImage());
  }
}

TEST_F(CobrarVentana, BorrarUnRenglonRecalcula) {
  TfrmCobrar* v = Abrir(Currency(1000));
  Agregar(v->Logica(), QStringLiteral("Efectivo"), 300);
  Procesar();
  ASSERT_EQ(v->Renglones().size(), 1);
  ASSERT_NE(v->Renglones()[0]->btnEliminar, nullptr);
  // The click removes the very row that holds the button, so the rows are read again afterwards
  // and no pointer to the old one is kept.
  QTest::mouseClick(v->Renglones()[0]->btnEliminar, Qt::LeftButton);
  Procesar();
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_TRUE(v->Renglones().isEmpty());
  // The whole 1000 is proposed again, not the 700 that was left while the line existed.
  EXPECT_DOUBLE_EQ(TextoAFloatDef(v->edtTotal->text(), -1), 1000);
}

TEST_F(CobrarVentana, UnaSolaInstanciaYLaCapturaLeeLaVentana) {
  // Asking for the window twice destroys the first one, which the QPointer shows by turning null.
  // FormCobrarActual only reads the current one.
  QPointer<TfrmCobrar> primera = FormCobrarUnico();
  QPointer<TfrmCobrar> segunda = FormCobrarUnico();
  EXPECT_TRUE(primera.isNull());
  EXPECT_EQ(FormCobrarActual(), segunda.data());
  // Installed before CapturarPago, which opens the window as a modal dialog and waits for it. The
  // callback acts as the cashier and returns the dialog's result. The cast holds because the
  // payment window is the only dialog this test opens.
  TModalesPrueba modales([this](QDialog& d) {
    auto& v = static_cast<TfrmCobrar&>(d);
    v.show();
    Procesar();
    // 1000 in notes against a total of 850 gives the 150 of change checked below.
    Agregar(v.Logica(), QStringLiteral("Efectivo"), 1000);
    v.Logica().actGrabarExecute();
    return int(d.result());
  });
  TSolicitudCobro s;
  s.Total = s.TotalSinBonificacion = Currency(850);
  s.IdVenta = QStringLiteral("ID-1");
  s.CaptionTitulo = QStringLiteral("¿Confirma emitir el comprobante a CONSUMIDOR FINAL?");
  const TResultadoCobro r = CapturarPago(s, venta.get(), &principal);
  EXPECT_TRUE(segunda.isNull()) << "every capture starts from a fresh window";
  EXPECT_TRUE(r.Aceptado);
  EXPECT_EQ(r.Vuelto, Currency(150));
  EXPECT_EQ(r.Total, Currency(850));
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->TotalBilletes, 1000);
  // Releasing leaves no current window, and TearDown releases once more, so a repeated call has to
  // be harmless.
  LiberarFormCobrar();
  EXPECT_EQ(FormCobrarActual(), nullptr);
}

TEST_F(CobrarVentana, CapturaConTresRenglones) {
  TfrmCobrar* v = Abrir(Currency(3000));
  textos = {QStringLiteral("000123")};
  Agregar(v->Logica(), QStringLiteral("Cheque"), 1000);
  v->Logica().actTarjetaExecute();
  // An empty medium keeps the one already chosen, here the card that actTarjetaExecute selected.
  Agregar(v->Logica(), {}, 800);
  Agregar(v->Logica(), QStringLiteral("Efectivo"), 1500);
  Procesar();
  ASSERT_EQ(v->Renglones().size(), 3);
  // Next to the folder of the test program, so the picture does not depend on the working
  // directory.
  const QString carpeta = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../capturas")).absolutePath();
  QDir().mkpath(carpeta);
  const QString archivo = carpeta + QStringLiteral("/cobrar.png");
  // grab() renders the widget itself, which works without a real screen.
  ASSERT_TRUE(v->grab().save(archivo));
  EXPECT_GT(QFileInfo(archivo).size(), 0);
}

}  // namespace

namespace {

// Empty on purpose: this window takes no sale or payment lines, and each test can hold it on the
// stack.
class NuevoMovCaja : public ::testing::Test {};

TEST_F(NuevoMovCaja, TecladoMontosRapidosYEnter) {
  TfrmNuevoMovCaja v;
  v.show();
  QCoreApplication::processEvents();
  // The initial amount is selected on opening, so the 5 typed next replaces it.
  EXPECT_EQ(v.edtNumber->selectedText(), v.edtNumber->text());
  QTest::keyClicks(v.edtNumber, QStringLiteral("5"));
  EXPECT_EQ(v.edtNumber->text(), QStringLiteral("5"));
  v.edtNumber->clear();
  QTest::mouseClick(v.SpeedButtons[9], Qt::LeftButton);  // "." on an empty box: 0
  QCoreApplication::processEvents();
  QTest::mouseClick(v.SpeedButtons[9], Qt::LeftButton);  // then the separator
  QCoreApplication::processEvents();
  QTest::mouseClick(v.SpeedButtons[9], Qt::LeftButton);  // a second one refused
  QCoreApplication::processEvents();
  EXPECT_EQ(v.edtNumber->text(), QStringLiteral("0") + SeparadorDecimal());
  QTest::keyClicks(v.edtNumber, QStringLiteral("-a-"));
  // The filter takes one minus sign wherever it is typed, even after the separator, and refuses
  // the letter and the second minus.
  EXPECT_EQ(v.edtNumber->text(), QStringLiteral("0") + SeparadorDecimal() + QStringLiteral("-"));
  v.edtNumber->clear();
  // Quick amounts add to what the box holds, with an empty box as zero. Button 0 pressed twice and
  // button 2 once make 70, rewritten with two decimals.
  for (int i : {0, 0, 2}) QTest::mouseClick(v.btnMonto[i], Qt::LeftButton);
  EXPECT_EQ(v.edtNumber->text(), QStringLiteral("70") + SeparadorDecimal() + QStringLiteral("00"));
  QTest::keyClick(v.edtNumber, Qt::Key_Return);
  // The dialog is shown and not executed, so result() is where the acceptance by Enter can be
  // read.
  EXPECT_EQ(v.result(), int(QDialog::Accepted));
}

}  // namespace
