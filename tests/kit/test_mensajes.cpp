// The message box and the input dialogs, on real windows (offscreen platform): the button
// table with its Enter and Escape answers, the keypad's filter and mask, and the routines'
// results through their real modal path (ended from inside the event loop).
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/udialogos.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `accion` on the modal window as soon as its event loop runs it, once the window is
// active (as the desktop would make it), so that its shortcuts answer.
void AlAbrirModal(std::function<void(QWidget*)> accion) {
  // Call this before the routine that opens the window, since that routine blocks until the window
  // closes. The zero timer fires inside an event loop; if no modal window is active yet, another
  // one is queued. The action is captured by value because this function returns before the timer
  // fires. The action has to end the window, or the blocked routine never returns.
  QTimer::singleShot(0, qApp, [accion] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      QApplication::setActiveWindow(modal);
      accion(modal);
      return;
    }
    AlAbrirModal(accion);
  });
}

// Shows the window without a modal loop, so the test goes on and can read result() after the keys.
// The window is made active last, once it is exposed, because its shortcuts answer only in an
// active window. A failed ASSERT here leaves this helper, not the test that called it.
void Mostrar(QWidget& ventana) {
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  QApplication::setActiveWindow(&ventana);
}

// Delivers the queued keypad strokes.
void EntregarTeclas() {
  // A click on a keypad button only queues its stroke, so the edit keeps its old text until events
  // are processed. Call this before reading the text.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class Mensajes : public EntornoDatos {
protected:
  // The real windows stand behind the question seam, as in the program.
  void SetUp() override {
    EntornoDatos::SetUp();
    InstalarDialogos();
  }
  void TearDown() override {
    // The hooks are global and a test may install one that captures its locals by reference. They
    // are emptied here so that none is called after those locals are gone.
    InstalarGanchoMensaje({});
    InstalarGanchoTexto({});
    InstalarGanchoNumeroYTexto({});
    EntornoDatos::TearDown();
  }
};

}  // namespace

TEST_F(Mensajes, TablaDeBotonesConSusRespuestasAEnterYEscape) {
  using B = TBotonDialogo;
  using T = TTipoDialogo;
  // With one button or none asked for, the second button appears for warnings and confirmations
  // and is hidden for errors and information. A set without Ok is asked as SI and NO, even when it
  // is empty or holds Abortar and Ignorar. Escape gives mrNo, also where the NO button is hidden;
  // the rows with Ok and Cancelar together give mrCancel.
  const struct {
    TBotonesDialogo botones;
    TTipoDialogo tipo;
    bool noVisible;
    const char* captionNo;
    const char* captionSi;
    int enter, escape;
  } casos[] = {
      {B::Ok, T::Error, false, "", "OK", mrOk, mrNo},
      {B::Ok, T::Informacion, false, "", "OK", mrOk, mrNo},
      {B::Ok, T::Advertencia, true, "CANCELAR", "OK", mrOk, mrNo},
      {B::Ok, T::Confirmacion, true, "CANCELAR", "OK", mrOk, mrNo},
      {B::Ok | B::Cancelar, T::Error, true, "CANCELAR", "OK", mrOk, mrCancel},
      {B::Ok | B::Cancelar, T::Advertencia, true, "CANCELAR", "OK", mrOk, mrCancel},
      {B::Si | B::No, T::Informacion, true, "NO", "SI", mrYes, mrNo},
      {B::Si | B::No, T::Confirmacion, true, "NO", "SI", mrYes, mrNo},
      {B::Si, T::Advertencia, true, "NO", "SI", mrYes, mrNo},
      {B::Si, T::Error, false, "", "SI", mrYes, mrNo},
      {TBotonesDialogo(), T::Confirmacion, true, "NO", "SI", mrYes, mrNo},
      {TBotonesDialogo(), T::Error, false, "", "SI", mrYes, mrNo},
      {B::Abortar | B::Ignorar, T::Advertencia, true, "NO", "SI", mrYes, mrNo},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "botones " << c.botones.toInt() << " tipo " << int(c.tipo));
    // The key closes the window and fixes its result, so each key needs a newly prepared one.
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
      Tfrmmessagedlg ventana;
      ventana.Preparar(QStringLiteral("Título"), QStringLiteral("Mensaje"), c.tipo, c.botones, true);
      Mostrar(ventana);
      EXPECT_TRUE(ventana.btnYES->isVisible());
      EXPECT_EQ(ventana.btnYES->text(), QString::fromLatin1(c.captionSi));
      EXPECT_EQ(ventana.btnNO->isVisible(), c.noVisible);
      if (c.noVisible) {
        EXPECT_EQ(ventana.btnNO->text(), QString::fromLatin1(c.captionNo));
      }
      EXPECT_EQ(ventana.ResultadoSi(), c.enter);
      QTest::keyClick(&ventana, tecla);
      EXPECT_FALSE(ventana.isVisible());
      // Return must give the same value that ResultadoSi() announced, while Escape has its own
      // column in the table.
      EXPECT_EQ(ventana.result(), tecla == Qt::Key_Return ? c.enter : c.escape);
    }
  }
}

TEST_F(Mensajes, ClicEnUnBotonYCierreDesdeLaBarraDeTitulo) {
  {
    Tfrmmessagedlg ventana;
    ventana.Preparar("t", "m", TTipoDialogo::Advertencia, TBotonDialogo::Ok, true);
    Mostrar(ventana);
    QTest::mouseClick(ventana.btnNO, Qt::LeftButton);
    EXPECT_EQ(ventana.result(), mrNo);  // "CANCELAR" of a single OK answers No, not Cancel
  }
  {
    Tfrmmessagedlg ventana;
    ventana.Preparar("t", "m", TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No, true);
    Mostrar(ventana);
    QTest::mouseClick(ventana.btnYES, Qt::LeftButton);
    EXPECT_EQ(ventana.result(), mrYes);
  }
  {
    Tfrmmessagedlg ventana;
    ventana.Preparar("t", "m", TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No, true);
    Mostrar(ventana);
    // Closing the window is a third answer: it gives mrCancel even in a box that offers just SI
    // and NO, where Escape would give mrNo.
    ventana.close();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), mrCancel);
  }
}

TEST_F(Mensajes, SinAceptarConEnterElEnterNoCierra) {
  Tfrmmessagedlg ventana;
  // The last argument turns off accepting with Enter. Both Return and the keypad's Enter must then
  // leave the window open, while Escape still answers.
  ventana.Preparar("t", "m", TTipoDialogo::Informacion, TBotonDialogo::Ok, false);
  Mostrar(ventana);
  QTest::keyClick(&ventana, Qt::Key_Return);
  QTest::keyClick(&ventana, Qt::Key_Enter);
  EXPECT_TRUE(ventana.isVisible());
  QTest::keyClick(&ventana, Qt::Key_Escape);
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(ventana.result(), mrNo);
}

TEST_F(Mensajes, TextosIconoYAlturaDelMensajeLargo) {
  // Each of these 11 letters takes two bytes in UTF-8. After 229 plain letters the message has 240
  // characters but 251 bytes.
  const QString acentuadas = QString(11, QChar(0x00E1));
  const struct {
    QString mensaje;
    bool largo;
  } casos[] = {
      {QString(250, QLatin1Char('a')), false},
      {QString(251, QLatin1Char('a')), true},
      {QString(229, QLatin1Char('a')) + acentuadas, true},
      {QString(120, QLatin1Char('a')) + QString(65, QChar(0x00F1)), false},  // 250 bytes
  };
  // A message is long from 251 bytes on, counted in UTF-8 and not in characters: 250 plain letters
  // are still short, and so are 120 letters plus 65 of two bytes, 120 + 130 = 250.
  for (const auto& c : casos) EXPECT_EQ(MensajeLargo(c.mensaje), c.largo) << c.mensaje.toStdString();

  Tfrmmessagedlg ventana;
  ventana.Preparar(QStringLiteral("Atención"), QString(251, QLatin1Char('a')), TTipoDialogo::Error,
                   TBotonDialogo::Ok, true);
  Mostrar(ventana);
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Atención"));
  EXPECT_EQ(ventana.Label2->text(), QStringLiteral("Mostrova"));
  EXPECT_EQ(ventana.Label1->text(), QString(251, QLatin1Char('a')));
  EXPECT_GE(ventana.height(), kAltoMensajeLargo);
  {
    Tfrmmessagedlg corto;
    corto.Preparar("t", QStringLiteral("Sin conexión"), TTipoDialogo::Informacion, TBotonDialogo::Ok, true);
    Mostrar(corto);
    EXPECT_EQ(corto.height(), 271);
    EXPECT_LT(corto.height(), kAltoMensajeLargo);
  }
  // A very long message grows the window instead of being cut.
  Tfrmmessagedlg extenso;
  // Each of the 60 spaces is replaced by an eight-character word with its space, which gives 480
  // characters that can wrap between words.
  extenso.Preparar("t", QString(60, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("palabra ")),
                   TTipoDialogo::Advertencia, TBotonDialogo::Ok, true);
  Mostrar(extenso);
  // heightForWidth is the height the wrapped text needs at the label's present width. A smaller
  // label would cut the last lines.
  EXPECT_GE(extenso.Label1->height(), extenso.Label1->heightForWidth(extenso.Label1->width()));
  EXPECT_EQ(ventana.BCSVGViewer1->SVG(), IconoMensajeSVG(TTipoDialogo::Error));

  const QString error = IconoMensajeSVG(TTipoDialogo::Error);
  // Only the error has an icon of its own; these four types share the warning's.
  for (const TTipoDialogo tipo : {TTipoDialogo::Advertencia, TTipoDialogo::Informacion, TTipoDialogo::Confirmacion,
                                  TTipoDialogo::Personalizado}) {
    EXPECT_NE(IconoMensajeSVG(tipo), error);
    EXPECT_EQ(IconoMensajeSVG(tipo), IconoMensajeSVG(TTipoDialogo::Advertencia));
  }
  for (const TTipoDialogo tipo : {TTipoDialogo::Error, TTipoDialogo::Advertencia}) {
    EXPECT_TRUE(IconoMensajeSVG(tipo).contains(QStringLiteral("stroke=\"#EB5952\"")));
    EXPECT_TRUE(IconoMensajeSVG(tipo).contains(QStringLiteral("stroke-width=\"2\"")));
    EXPECT_TRUE(IconoMensajeSVG(tipo).contains(QStringLiteral("viewBox=\"0 0 24 24\"")));
  }
}

TEST(MensajesSeam, TraduccionDeLasRespuestasDelGancho) {
  using J = TJuegoBotones;
  // A box can end with a result that none of its buttons stands for, and it must still map to a
  // button of the set asked for. Escape in a lone OK box gives mrNo, which becomes Ok; closing a
  // SiNo box gives mrCancel, which becomes No. For AbortarReintentarIgnorar, mrOk means Reintentar
  // and mrCancel means Abortar.
  const struct {
    J juego;
    int resultado;
    TBoton boton;
  } casos[] = {
      {J::Ok, mrOk, TBoton::Ok},
      {J::Ok, mrNo, TBoton::Ok},
      {J::OkCancelar, mrOk, TBoton::Ok},
      {J::OkCancelar, mrCancel, TBoton::Cancelar},
      {J::SiNo, mrYes, TBoton::Si},
      {J::SiNo, mrNo, TBoton::No},
      {J::SiNo, mrCancel, TBoton::No},
      {J::SiNoCancelar, mrYes, TBoton::Si},
      {J::SiNoCancelar, mrNo, TBoton::No},
      {J::SiNoCancelar, mrCancel, TBoton::Cancelar},
      {J::AbortarReintentarIgnorar, mrOk, TBoton::Reintentar},
      {J::AbortarReintentarIgnorar, mrCancel, TBoton::Abortar},
      {J::ReintentarCancelar, mrOk, TBoton::Reintentar},
      {J::ReintentarCancelar, mrCancel, TBoton::Cancelar},
  };
  for (const auto& c : casos)
    EXPECT_EQ(BotonDesdeResultado(c.juego, c.resultado), c.boton) << int(c.juego) << " " << c.resultado;
  // The three-way question is shown with two buttons. Its Cancelar answer comes from mrCancel, the
  // result of closing the window.
  EXPECT_EQ(BotonesDialogoDesde(J::SiNoCancelar), TBotonDialogo::Si | TBotonDialogo::No);
  EXPECT_EQ(BotonesDialogoDesde(J::OkCancelar), TBotonDialogo::Ok | TBotonDialogo::Cancelar);
  EXPECT_EQ(TipoDialogoDesde(TTipoMensaje::Pregunta), TTipoDialogo::Confirmacion);
  EXPECT_EQ(TipoDialogoDesde(TTipoMensaje::Error), TTipoDialogo::Error);
}

TEST_F(Mensajes, ElGanchoInstaladoMuestraLaVentanaYDevuelveElBoton) {
  InstalarDialogos();
  QString titulo;
  bool noVisible = true;
  // The action writes to the test's locals by reference. That works because MensajeModal blocks in
  // this same scope until the action has run.
  AlAbrirModal([&](QWidget* modal) {
    auto* ventana = qobject_cast<Tfrmmessagedlg*>(modal);
    ASSERT_NE(ventana, nullptr);
    titulo = ventana->windowTitle();
    // Visibility is read before the trigger, which closes the window and would make it false.
    noVisible = ventana->btnNO->isVisible();
    ventana->actNO->trigger();
  });
  EXPECT_EQ(MensajeModal(QStringLiteral("Borrar"), QStringLiteral("¿Seguro?"), TTipoMensaje::Pregunta,
                         TJuegoBotones::SiNo),
            TBoton::No);
  EXPECT_EQ(titulo, QStringLiteral("Borrar"));
  EXPECT_TRUE(noVisible);

  // The accepting action gives mrOk in an Ok and Cancelar box, and the seam hands it back as
  // TBoton::Ok.
  AlAbrirModal([](QWidget* modal) { qobject_cast<Tfrmmessagedlg*>(modal)->actYES->trigger(); });
  EXPECT_EQ(MensajeModal("t", "m", TTipoMensaje::Advertencia, TJuegoBotones::OkCancelar), TBoton::Ok);

  // A secret asked through the text seam is typed masked.
  bool enmascarado = false;
  AlAbrirModal([&](QWidget* modal) {
    auto* ventana = qobject_cast<TfrmInputQuery*>(modal);
    ASSERT_NE(ventana, nullptr);
    // The echo mode is copied out while the window is open, since it can no longer be asked once
    // PedirTextoModal returns.
    enmascarado = ventana->Edit->EditInterno()->echoMode() == QLineEdit::Password;
    ventana->Edit->EditInterno()->setText(QStringLiteral("secreta"));
    ventana->actGuardar->trigger();
  });
  EXPECT_EQ(PedirTextoModal(TSolicitudTexto{"Clave", "Ingrese la clave", "", true}), QStringLiteral("secreta"));
  EXPECT_TRUE(enmascarado);
}

// --- Input dialogs -------------------------------------------------------------------------------

TEST(FiltroNumerico, CadaCaracterSegunElCampo) {
  // The filter gets the key and the present text, and returns the character to insert or nothing.
  // A separator in an empty field turns into '0' and is refused later on. A minus is accepted
  // once, even after digits, because the check looks at the text and not at the cursor. Control
  // characters pass, so that Backspace and Enter keep working.
  const struct {
    char tecla;
    const char* texto;
    std::optional<QChar> queda;
  } casos[] = {
      {'.', "", QChar('0')}, {',', "", QChar('0')}, {'.', "5", std::nullopt}, {',', "12", std::nullopt},
      {'-', "", QChar('-')}, {'-', "3", QChar('-')}, {'-', "-3", std::nullopt}, {'a', "", std::nullopt},
      {' ', "1", std::nullopt}, {'7', "12", QChar('7')}, {'\b', "12", QChar('\b')}, {'\r', "", QChar('\r')},
  };
  for (const auto& c : casos)
    EXPECT_EQ(FiltrarTeclaNumerica(QChar(c.tecla), QString::fromLatin1(c.texto)), c.queda)
        << "'" << c.tecla << "' en \"" << c.texto << "\"";
}

TEST_F(Mensajes, TecladoDelCodigoSoloDigitosYEnterAcepta) {
  TfrmInputNumberCode ventana;
  ventana.Preparar(QStringLiteral("Cantidad"), QStringLiteral("Ingrese la cantidad"), QString(), false);
  Mostrar(ventana);
  EXPECT_EQ(ventana.Label1->text(), QStringLiteral("Ingrese la cantidad"));
  // This field is stricter than the numeric filter: signs and separators are dropped as well,
  // leaving "12".
  QTest::keyClicks(ventana.edtNumber, QStringLiteral("1a.-,2"));
  EXPECT_EQ(ventana.edtNumber->text(), QStringLiteral("12"));
  // The keypad types through the same filter: 4, 0, <-, 7.
  ventana.Teclas[4]->click();
  ventana.Teclas[0]->click();
  EntregarTeclas();
  EXPECT_EQ(ventana.edtNumber->text(), QStringLiteral("1240"));
  // The keypad's own delete key removes the last digit, so "1240" becomes "124" and the 7 then
  // makes "1247".
  ventana.TeclaBorrar->click();
  ventana.Teclas[7]->click();
  EntregarTeclas();
  EXPECT_EQ(ventana.edtNumber->text(), QStringLiteral("1247"));
  QTest::keyClick(ventana.edtNumber, Qt::Key_Return);
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(ventana.result(), mrOk);
}

TEST_F(Mensajes, CodigoEnmascaradoNoMuestraDigitos) {
  TfrmInputNumberCode ventana;
  ventana.Preparar("Supervisor", "Código de supervisor", QString(), true);
  Mostrar(ventana);
  for (int d : {9, 0, 1, 5}) ventana.Teclas[d]->click();
  EntregarTeclas();
  EXPECT_EQ(ventana.edtNumber->text(), QStringLiteral("9015"));
  // The mask affects only what is displayed; text() still returns the digits that were typed.
  EXPECT_EQ(ventana.edtNumber->displayText(), QStringLiteral("****"));
  // F10 is sent to the window and not to the edit, so it is the window's shortcut that accepts the
  // code.
  QTest::keyClick(&ventana, Qt::Key_F10);
  EXPECT_EQ(ventana.result(), mrOk);
}

TEST_F(Mensajes, IngresarCodigoNumericoValorInicialYResultado) {
  // The starting value is not always shown: "5" opens an empty field, "1" opens with "1", and the
  // same "1" opens empty when the code is secret.
  const struct {
    QString valor;
    bool clave;
    QString inicial;
  } casos[] = {{"5", false, ""}, {"1", false, "1"}, {"1", true, ""}, {"", false, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toStdString() + (c.clave ? " clave" : ""));
    // No row expects "?", so a value left untouched would reveal that the action never ran.
    QString inicial = QStringLiteral("?");
    bool enmascarado = false;
    AlAbrirModal([&](QWidget*) {
      // The global pointer is set while the window is open and must be null again once the routine
      // returns, as checked below.
      ASSERT_NE(frmInputNumberCode, nullptr);
      inicial = frmInputNumberCode->edtNumber->text();
      enmascarado = frmInputNumberCode->edtNumber->echoMode() == QLineEdit::Password;
      frmInputNumberCode->actCancelar->trigger();
    });
    QString valor = c.valor;
    EXPECT_FALSE(IngresarCodigoNumerico("t", "m", valor, c.clave));
    EXPECT_EQ(inicial, c.inicial);
    EXPECT_EQ(enmascarado, c.clave);
    EXPECT_EQ(frmInputNumberCode, nullptr);
  }

  AlAbrirModal([](QWidget*) {
    QTest::keyClicks(frmInputNumberCode->edtNumber, QStringLiteral("4321"));
    frmInputNumberCode->actGrabar->trigger();
  });
  // The secret field opens empty despite this "1". Were it filled in, the typed digits would
  // follow it and give "14321".
  QString valor = QStringLiteral("1");
  EXPECT_TRUE(IngresarCodigoNumerico("t", "m", valor, true));
  EXPECT_EQ(valor, QStringLiteral("4321"));
}

TEST_F(Mensajes, NumeroYTextoFiltraElNumeroYCanceladoDejaAmbosVacios) {
  {
    TfrmInputNumberCode2 ventana;
    ventana.Preparar("t", "Cantidad y leyenda", false);
    Mostrar(ventana);
    EXPECT_EQ(ventana.edtNumber->Titulo->text(), QStringLiteral("Cantidad"));
    EXPECT_EQ(ventana.edtText->Titulo->text(), QStringLiteral("Leyenda"));
    // Traced through the filter: the point on an empty field becomes 0, then 5 gives "05", the
    // letter is dropped, the first minus gives "05-", the second is refused, 3 gives "05-3" and
    // the comma is refused.
    QTest::keyClicks(ventana.edtNumber->EditInterno(), QStringLiteral(".5a--3,"));
    EXPECT_EQ(ventana.Numero(), QStringLiteral("05-3"));
    QTest::keyClick(ventana.edtNumber->EditInterno(), Qt::Key_Return);
    EXPECT_EQ(ventana.result(), mrOk);
  }
  // Old contents in both variables show that cancelling empties them, even though a text was typed
  // in the window. IngresarTexto differs: on cancel it leaves its variable as it was.
  QString numero = QStringLiteral("viejo");
  QString texto = QStringLiteral("viejo");
  AlAbrirModal([](QWidget*) {
    EXPECT_TRUE(frmInputNumberCode2->Numero().isEmpty());
    frmInputNumberCode2->edtText->EditInterno()->setText(QStringLiteral("algo"));
    frmInputNumberCode2->actCancelar->trigger();
  });
  EXPECT_FALSE(IngresarNumeroYTexto("t", "m", numero, texto));
  EXPECT_TRUE(numero.isEmpty());
  EXPECT_TRUE(texto.isEmpty());

  AlAbrirModal([](QWidget*) {
    EXPECT_EQ(frmInputNumberCode2->edtNumber->EditInterno()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(frmInputNumberCode2->edtNumber->EditInterno(), QStringLiteral("3"));
    frmInputNumberCode2->edtText->EditInterno()->setText(QStringLiteral("Cajas"));
    frmInputNumberCode2->actGrabar->trigger();
  });
  // The fifth argument masks the number; the text beside it is set and returned as usual.
  EXPECT_TRUE(IngresarNumeroYTexto("t", "m", numero, texto, true));
  EXPECT_EQ(numero, QStringLiteral("3"));
  EXPECT_EQ(texto, QStringLiteral("Cajas"));
}

TEST_F(Mensajes, IngresarTextoEnterNoAceptaYCanceladoNoCambiaElTexto) {
  bool abiertaTrasEnter = false;
  QString etiqueta;
  AlAbrirModal([&](QWidget* modal) {
    auto* ventana = qobject_cast<TfrmInputQuery*>(modal);
    etiqueta = ventana->Edit->Titulo->text();
    ventana->Edit->EditInterno()->setText(QStringLiteral("cambiado"));
    // Return in this edit must not accept the text. The window's state is recorded before Escape
    // closes it, because afterwards it would be hidden in either case.
    QTest::keyClick(ventana->Edit->EditInterno(), Qt::Key_Return);
    abiertaTrasEnter = ventana->isVisible();
    QTest::keyClick(ventana, Qt::Key_Escape);
  });
  QString texto = QStringLiteral("original");
  EXPECT_FALSE(IngresarTexto(QStringLiteral("Comentario"), QStringLiteral("Texto"), texto));
  EXPECT_TRUE(abiertaTrasEnter);
  EXPECT_EQ(etiqueta, QStringLiteral("Texto"));
  EXPECT_EQ(texto, QStringLiteral("original"));

  // The second call opens with the text the cancelled one left in place. F10 accepts here, and
  // only then does the variable change.
  AlAbrirModal([](QWidget* modal) {
    auto* ventana = qobject_cast<TfrmInputQuery*>(modal);
    EXPECT_EQ(ventana->Edit->EditInterno()->text(), QStringLiteral("original"));
    ventana->Edit->EditInterno()->setText(QStringLiteral("nuevo"));
    QTest::keyClick(ventana, Qt::Key_F10);
  });
  EXPECT_TRUE(IngresarTexto("t", "e", texto));
  EXPECT_EQ(texto, QStringLiteral("nuevo"));
}

// Every question of the kit goes through the one seam, so a test answers it without a window:
// the message box with its own buttons, the keypad code (masked) and the number with a text.
TEST_F(Mensajes, LasPreguntasDelKitSeRespondenEnLaCostura) {
  TSolicitudMensaje vista;
  // The request is copied so that its fields can be examined after the call. The answer is a
  // TBoton, which MostrarMensaje turns back into the result code its callers expect, here mrNo.
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    vista = s;
    return TBoton::No;
  });
  EXPECT_EQ(MostrarMensaje("Salir", "¿Desea salir?", TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No),
            mrNo);
  // The button flags Si and No travel through the seam as the set SiNo.
  EXPECT_EQ(vista.Botones, TJuegoBotones::SiNo);
  EXPECT_EQ(vista.Tipo, TTipoMensaje::Confirmacion);
  EXPECT_EQ(vista.Texto, QStringLiteral("¿Desea salir?"));

  TSolicitudTexto pedido;
  InstalarGanchoTexto([&](const TSolicitudTexto& s) {
    pedido = s;
    return std::optional<QString>(QStringLiteral("4321"));
  });
  // A variable holding "1" would fill an open code, but this one is asked as secret, so the
  // request must carry no initial value.
  QString codigo = QStringLiteral("1");
  EXPECT_TRUE(IngresarCodigoNumerico("Supervisor", "Ingrese el código", codigo, true));
  EXPECT_EQ(codigo, QStringLiteral("4321"));
  EXPECT_EQ(pedido.Entrada, TTipoEntrada::CodigoNumerico);
  EXPECT_TRUE(pedido.Oculto);
  EXPECT_TRUE(pedido.ValorInicial.isEmpty());  // a secret code never starts filled

  InstalarGanchoNumeroYTexto([](const TSolicitudTexto&) {
    return std::optional<TRespuestaNumeroYTexto>(TRespuestaNumeroYTexto{"3", "Mesa 4"});
  });
  QString numero, texto;
  EXPECT_TRUE(IngresarNumeroYTexto("Cantidad", "Ingrese", numero, texto));
  EXPECT_EQ(numero, QStringLiteral("3"));
  EXPECT_EQ(texto, QStringLiteral("Mesa 4"));
  // With an empty hook there is nobody to ask. The routine answers false at once, as if cancelled,
  // and opens no modal window that would block the test.
  InstalarGanchoNumeroYTexto({});
  EXPECT_FALSE(IngresarNumeroYTexto("Cantidad", "Ingrese", numero, texto));
}
