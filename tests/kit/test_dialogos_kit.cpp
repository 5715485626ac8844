// The small dialogs of the kit on real windows (offscreen platform): the option picker, the
// guided tour's stepping and placing, the audit lines, the change list rule, the wipe window
// and the QR picture.
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uchangelog.h"
#include "kit/udialogos.h"
#include "kit/uinfousuarios.h"
#include "kit/ulavarropas.h"
#include "kit/uonboarding.h"
#include "kit/useleccionaopcion.h"
#include "data/ui/globales_ui.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The action goes through a zero timer, so callers queue it before the call that blocks in the
// dialog's own event loop. That loop then fires the timer and the action can drive the window from
// inside.
void AlAbrirModal(std::function<void(QWidget*)> accion) {
  QTimer::singleShot(0, qApp, [accion] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Window shortcuts such as F10 are matched against the active window, so the dialog is
      // activated before keys are sent to it.
      QApplication::setActiveWindow(modal);
      accion(modal);
      return;
    }
    // The timer can fire before the dialog is up. Queuing the same action again keeps polling
    // until a modal window is active, and then the chain ends.
    AlAbrirModal(accion);
  });
}

// It returns void because ASSERT_TRUE can only be used in a function without a return value.
void Mostrar(QWidget& ventana) {
  ventana.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
  QApplication::setActiveWindow(&ventana);
}

// deleteLater() waits for the event loop to get round to it. Sending the DeferredDelete events by
// hand lets a test check straight away that an object is gone.
void LiberarPendientes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DialogosKit : public EntornoDatos {
protected:
  // Installed hooks would otherwise outlast the test that set them, so each is replaced by an
  // empty function before the base class cleans up.
  void TearDown() override {
    InstalarVentanaSeleccionaOpcion({});
    InstalarGanchoMensaje({});
    InstalarGanchoTexto({});
    EntornoDatos::TearDown();
  }
};

}  // namespace

// --- Option picker -------------------------------------------------------------------------------

TEST_F(DialogosKit, SelectorMuestraLasOpcionesEnterasYSeleccionaLaPrimera) {
  TfrmSeleccionaOpcion ventana;
  // A title made only of spaces counts as no title, so the default caption appears. Options are
  // separated by semicolons, and the key is the part before the colon: "1:Efectivo" has key "1".
  ventana.Preparar(QStringLiteral("  "), OpcionesSeleccionarOpcion(QStringLiteral("1:Efectivo;2:Tarjeta")));
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Seleccione Opción"));
  EXPECT_EQ(ventana.CaptionTitulo->Texto(), QStringLiteral("Seleccione una Opción"));
  // No row is current until the window is shown, so the key is still empty here. Showing it
  // selects row 0, which gives "1" below.
  EXPECT_TRUE(ventana.ClaveSeleccionada().isEmpty());
  Mostrar(ventana);
  QListWidget* lista = ventana.MostrovaLiteListBox1->Items;
  ASSERT_EQ(lista->count(), 2);
  EXPECT_EQ(lista->item(0)->text(), QStringLiteral("1:Efectivo"));
  EXPECT_EQ(lista->item(1)->text(), QStringLiteral("2:Tarjeta"));
  EXPECT_EQ(ventana.ClaveSeleccionada(), QStringLiteral("1"));

  // Escape must leave the picker open. F10 is the key that accepts it.
  QTest::keyClick(&ventana, Qt::Key_Escape);
  EXPECT_TRUE(ventana.isVisible());
  lista->setCurrentRow(1);
  EXPECT_EQ(ventana.ClaveSeleccionada(), QStringLiteral("2"));
  QTest::keyClick(&ventana, Qt::Key_F10);
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(ventana.result(), mrOk);
}

TEST_F(DialogosKit, SeleccionarOpcionPorLaVentanaInstalada) {
  InstalarDialogos();
  QString titulo;
  // Queued before SeleccionarOpcion, which does not return until the window closes. The reference
  // to titulo stays valid because the action runs during that call.
  AlAbrirModal([&](QWidget* modal) {
    auto* ventana = qobject_cast<TfrmSeleccionaOpcion*>(modal);
    ASSERT_NE(ventana, nullptr);
    titulo = ventana->CaptionTitulo->Texto();
    ventana->MostrovaLiteListBox1->Items->setCurrentRow(1);
    ventana->actGrabar->trigger();
  });
  EXPECT_EQ(SeleccionarOpcion(QStringLiteral("Medio de pago"), QStringLiteral("1:Efectivo;2:Tarjeta")),
            QStringLiteral("2"));
  EXPECT_EQ(titulo, QStringLiteral("Medio de pago"));

  // Without touching the list, OK gives the first key.
  AlAbrirModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_F10); });
  EXPECT_EQ(SeleccionarOpcion(QString(), QStringLiteral("A:Mesa;B")), QStringLiteral("A"));

  // Closed from the title bar: nothing chosen.
  AlAbrirModal([](QWidget* modal) { modal->close(); });
  // Row 0 is preselected, yet closing the window must return an empty string and not its key "1".
  EXPECT_EQ(SeleccionarOpcion(QString(), QStringLiteral("1:Efectivo;2:Tarjeta")), QString());

  // No options: an empty list, and OK gives an empty key.
  int filas = -1;
  // filas starts at -1, so a count of 0 below also proves that this action ran.
  AlAbrirModal([&](QWidget* modal) {
    auto* ventana = qobject_cast<TfrmSeleccionaOpcion*>(modal);
    filas = ventana->MostrovaLiteListBox1->Items->count();
    ventana->actGrabar->trigger();
  });
  EXPECT_EQ(SeleccionarOpcion(QString(), QString()), QString());
  EXPECT_EQ(filas, 0);
}

// --- Guided tour ---------------------------------------------------------------------------------

TEST(Onboarding, UbicacionDeLaBurbujaJuntoAlControl) {
  const QRect pantalla(0, 0, 1024, 768);
  const QSize burbuja(362, 159);
  // With a 362x159 bubble the default spot is under the control, left edges aligned. For the
  // control at y 700, 730 + 159 = 889 passes 768, so it goes above at 700 - 159 = 541. At x 900,
  // 900 + 362 passes 1024, so the right edges align: 980 - 362 = 618. Touching an edge exactly
  // (662 + 362 = 1024) still fits. A side that was asked for is kept even when the position turns
  // negative.
  const struct {
    QRect control;
    bool derecha, arriba;
    QPoint posicion;
    bool esperaArriba, esperaDerecha;
  } casos[] = {
      {{100, 100, 80, 30}, false, false, {100, 130}, false, false},
      {{100, 700, 80, 30}, false, false, {100, 541}, true, false},   // would end below the screen
      {{100, 100, 80, 30}, false, true, {100, -59}, true, false},    // asked to go above
      {{900, 100, 80, 30}, false, false, {618, 130}, false, true},   // would end past the right edge
      {{100, 100, 80, 30}, true, false, {-182, 130}, false, true},   // asked to align right
      {{662, 579, 80, 30}, false, false, {662, 609}, false, false},  // ends exactly at both edges
  };
  for (const auto& c : casos) {
    const auto u = TfrmOnboarding::Ubicar(c.control, burbuja, pantalla, c.derecha, c.arriba);
    EXPECT_EQ(u.Posicion, c.posicion) << c.control.x() << "," << c.control.y();
    EXPECT_EQ(u.Arriba, c.esperaArriba);
    EXPECT_EQ(u.AlineadaDerecha, c.esperaDerecha);
  }
}

TEST_F(DialogosKit, RecorridoAvanzaRetrocedeYSaltaLosPasosOcultos) {
  QWidget ventana;
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  ventana.setGeometry(pantalla);
  auto* arriba = new QPushButton(QStringLiteral("Arriba"), &ventana);
  arriba->setGeometry(20, 20, 100, 30);
  auto* oculto = new QPushButton(QStringLiteral("Oculto"), &ventana);
  oculto->setGeometry(20, 80, 100, 30);
  auto* abajo = new QPushButton(QStringLiteral("Abajo"), &ventana);
  // The button ends 10 pixels above the bottom of the screen, which leaves no room for a bubble
  // below it.
  abajo->setGeometry(20, pantalla.height() - 40, 100, 30);
  Mostrar(ventana);

  // The tour deletes itself when it ends, so it lives on the heap, and the QPointer turns null at
  // that moment.
  QPointer<TfrmOnboarding> tour = new TfrmOnboarding(&ventana);
  tour->Pasos = new TOnboardingList;
  tour->PropietarioDeLista = true;
  tour->Pasos->AgregarPaso(QStringLiteral("El botón de arriba"), arriba);
  tour->Pasos->Agregar(std::make_unique<TOnboardingStep>(QStringLiteral("Oculto"), oculto));
  tour->Pasos->AgregarPaso(QStringLiteral("El botón de abajo"), abajo);
  // Hidden only after its step was added, so the tour meets a hidden control while running. Adding
  // it again through AgregarPaso is refused, which is why the count stays at 3 and not 4.
  oculto->hide();
  tour->Pasos->AgregarPaso(QStringLiteral("No se agrega"), oculto);
  ASSERT_EQ(tour->Pasos->Count(), 3);
  QList<int> pasosMostrados;
  // Records the index of each step really displayed; a step that is passed over leaves no entry,
  // hence {0, 2} later.
  tour->OnMostrarPaso = [&](TfrmOnboarding* t) { pasosMostrados.append(t->PasoActual); };
  tour->PasoActual = 0;
  tour->MostrarPaso();

  EXPECT_TRUE(tour->isVisible());
  // The total counts the hidden step too, so the numbering does not change with visibility.
  EXPECT_EQ(tour->lblTexto->text(), QStringLiteral("El botón de arriba\n1 de 3"));
  // The bubble's top left corner meets the control's bottom left corner. lblTop is the marker for
  // a bubble below its control, lblBottom for one above.
  EXPECT_EQ(tour->pos(), arriba->mapToGlobal(QPoint(0, arriba->height())));
  EXPECT_FALSE(tour->lblTop->isHidden());
  EXPECT_TRUE(tour->lblBottom->isHidden());
  EXPECT_FALSE(tour->btnAnterior->isEnabled());
  EXPECT_TRUE(tour->btnSiguiente->isEnabled());
  EXPECT_EQ(tour->btnSaltar->text(), QStringLiteral("Saltar"));
  EXPECT_TRUE(arriba->hasFocus());

  // The hidden second step is passed over; the last one sits above its control.
  QTest::mouseClick(tour->btnSiguiente, Qt::LeftButton);
  EXPECT_EQ(tour->PasoActual, 2);
  EXPECT_EQ(tour->lblTexto->text(), QStringLiteral("El botón de abajo\n3 de 3"));
  EXPECT_EQ(tour->pos(), abajo->mapToGlobal(QPoint(0, -tour->height())));
  EXPECT_TRUE(tour->lblTop->isHidden());
  EXPECT_FALSE(tour->lblBottom->isHidden());
  // On the last step there is nothing to advance to, and the skip button turns into "Listo".
  EXPECT_FALSE(tour->btnSiguiente->isEnabled());
  EXPECT_TRUE(tour->btnAnterior->isEnabled());
  EXPECT_EQ(tour->btnSaltar->text(), QStringLiteral("Listo"));
  EXPECT_EQ(pasosMostrados, (QList<int>{0, 2}));

  // Back once more: the hidden step again gives way to the next one.
  oculto->show();
  // The control is visible again by now, so going back from index 2 stops at 1.
  QTest::mouseClick(tour->btnAnterior, Qt::LeftButton);
  EXPECT_EQ(tour->PasoActual, 1);
  EXPECT_EQ(tour->lblTexto->text(), QStringLiteral("Oculto\n2 de 3"));

  QTest::mouseClick(tour->btnSaltar, Qt::LeftButton);
  // The tour is only scheduled for deletion when it closes; without this flush the pointer would
  // not be null yet.
  LiberarPendientes();
  EXPECT_TRUE(tour.isNull());
}

TEST_F(DialogosKit, RecorridoCuyoUltimoPasoEstaOcultoSeCierra) {
  QWidget ventana;
  ventana.resize(400, 300);
  auto* visible = new QPushButton(QStringLiteral("Uno"), &ventana);
  visible->setGeometry(10, 10, 80, 30);
  auto* destruido = new QPushButton(QStringLiteral("Dos"), &ventana);
  Mostrar(ventana);

  QPointer<TfrmOnboarding> tour = new TfrmOnboarding(&ventana);
  tour->Pasos = new TOnboardingList;
  tour->PropietarioDeLista = true;
  tour->Pasos->AgregarPaso(QStringLiteral("Uno"), visible, false, false);
  tour->Pasos->AgregarPaso(QStringLiteral("Dos"), destruido, true, false);
  // The step outlives its control. The tour must notice that the control is gone instead of using
  // a dangling pointer.
  delete destruido;
  tour->MostrarPaso();
  ASSERT_TRUE(tour->isVisible());
  // No step that can be shown remains after the first, so advancing closes the tour.
  tour->btnSiguienteClick();
  // The null test covers a tour that is already deleted as well as one that is merely hidden.
  EXPECT_FALSE(tour && tour->isVisible());
  LiberarPendientes();
  EXPECT_TRUE(tour.isNull());
}

// --- Audit information ---------------------------------------------------------------------------

TEST_F(DialogosKit, InfoUsuariosTextosEnHoraLocal) {
  // The expected text is built from the machine's own time zone, so the test passes anywhere. At
  // UTC-3, for example, 01:30 on 5 March reads as 22:30 on 4 March.
  const QDateTime local = QDateTime(QDate(2024, 3, 5), QTime(1, 30), Qt::UTC).toLocalTime();
  const QString cuando = local.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
                         local.toString(QStringLiteral("HH:mm"));
  const QString fecha = QStringLiteral("2024-03-05T01:30:00.000Z");
  // The two texts treat a blank operator differently: the creation text drops " por " altogether,
  // while the modification text keeps it and appends the operator untrimmed. An empty or
  // unreadable date gives the "Sin datos" text whoever the operator is.
  const struct {
    QString operador, fecha, creacion, modificacion;
  } casos[] = {
      {"juan", fecha, "Creado " + cuando + " por juan", "Modificado " + cuando + " por juan"},
      {"", fecha, "Creado " + cuando, "Modificado " + cuando + " por "},
      {"   ", fecha, "Creado " + cuando, "Modificado " + cuando + " por    "},
      {"juan", "", "Sin datos de creación", "Sin datos de modificación"},
      {"juan", "ayer", "Sin datos de creación", "Sin datos de modificación"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoCreacion(c.operador, c.fecha), c.creacion);
    EXPECT_EQ(TextoModificacion(c.operador, c.fecha), c.modificacion);
  }

  TfrmInfoUsuarios ventana;
  // The arguments are both operators first, creation then modification, followed by both dates in
  // the same order. The empty creation date therefore hides "ana".
  ventana.Preparar(QStringLiteral("ana"), QStringLiteral("luis"), QString(), fecha);
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("INFORMACION DE MODIFICACIÓN"));
  EXPECT_EQ(ventana.Label1->text(), QStringLiteral("Sin datos de creación"));
  EXPECT_EQ(ventana.Label2->text(), "Modificado " + cuando + " por luis");
}

// --- Change list ---------------------------------------------------------------------------------

TEST_F(DialogosKit, NovedadesSeComparanComoTexto) {
  const struct {
    const char* actual;
    const char* vista;
    bool forzar, mostrar;
  } casos[] = {
      {"2.3.5.2", "2.3.5.1", false, true},  {"2.3.5.1", "2.3.5.1", false, false},
      {"2.3.5.1", "2.3.5.1", true, true},   {"2.3.10.0", "2.3.9.0", false, false},
      {"2.3.10.0", "2.3.9.0", true, true},  {"2.3.5.1", "", false, true},
  };
  for (const auto& c : casos)
    EXPECT_EQ(NovedadesPendientes(c.actual, c.vista, c.forzar), c.mostrar) << c.actual << " / " << c.vista;

  TfrmChangeLog ventana;
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Lista de Cambios"));
  EXPECT_TRUE(ventana.ChangeLog->isReadOnly());
  // A missing file is reported inside the text box itself.
  ventana.CargarArchivo(Carpeta() + QStringLiteral("/no-existe.txt"));
  EXPECT_EQ(ventana.ChangeLog->toPlainText(), QStringLiteral("No se encuentra el archivo de cambios."));
  QFile archivo(Carpeta() + QStringLiteral("/whatsnew.txt"));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(QStringLiteral("2.3.5.2\n- Corrección de impresión\n").toUtf8());
  // Closing flushes the text to disk before the window opens the file on its own. The accented
  // letter checks that it is read as UTF-8.
  archivo.close();
  ventana.CargarArchivo(archivo.fileName());
  EXPECT_EQ(ventana.ChangeLog->toPlainText(), QStringLiteral("2.3.5.2\n- Corrección de impresión\n"));
}

// --- Data wipe -----------------------------------------------------------------------------------

TEST_F(DialogosKit, LavarropasHabilitaOkSoloConTexto) {
  TfrmLavarropas ventana;
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Borrar datos"));
  EXPECT_TRUE(ventana.Label1->text().endsWith(
      QStringLiteral("Escriba la palabra CONFIRMO en mayúsculas para elimiar todos los datos.")));
  Mostrar(ventana);
  // OK follows the text box: one letter enables it and deleting that letter disables it again.
  EXPECT_FALSE(ventana.Button1->isEnabled());
  QTest::keyClick(ventana.Edit1, Qt::Key_C);
  EXPECT_TRUE(ventana.Button1->isEnabled());
  QTest::keyClick(ventana.Edit1, Qt::Key_Backspace);
  EXPECT_FALSE(ventana.Button1->isEnabled());
  // The window asks only for some text and does not compare the word, so lower case is accepted
  // too. What was typed can still be read from Edit1 after closing.
  QTest::keyClicks(ventana.Edit1, QStringLiteral("confirmo"));
  ventana.chkBorrarConfiguracion->setChecked(true);
  // Return in the text box accepts just as the OK button does.
  QTest::keyClick(ventana.Edit1, Qt::Key_Return);
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(ventana.result(), mrOk);
  EXPECT_EQ(ventana.Edit1->text(), QStringLiteral("confirmo"));
}
