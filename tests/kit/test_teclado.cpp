// The on-screen keyboard typing into a real edit of a real window: the characters of the Latin
// American layout, Shift, the at-sign strokes of both layouts, the window's shortcuts, the
// focus that never leaves the edit, the target that follows the focused labelled edit, the
// size kept in the settings and the placement under the component.
#include "kit/ukeyboard.h"
#include "data/jsonconf2.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Every key event the edit receives, as "press:<key>:<text>" / "release:<key>".
class RegistroTeclas : public QObject {
public:
  QStringList Eventos;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      Eventos << QStringLiteral("%1:%2:%3")
                     .arg(e->type() == QEvent::KeyPress ? "press" : "release")
                     .arg(k->key(), 0, 16)
                     .arg(e->type() == QEvent::KeyPress ? k->text() : QString());
    }
    return false;
  }
};

class Teclado : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ventana.resize(400, 200);
    auto* capa = new QVBoxLayout(&ventana);
    edit = new QLineEdit(&ventana);
    otro = new QLineEdit(&ventana);
    capa->addWidget(edit);
    capa->addWidget(otro);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    edit->setFocus();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    delete TecladoActual();
    EstablecerLectorDistribucionTeclado({});
    EntornoDatos::TearDown();
  }

  TfrmKeyboard* Abrir(QLineEdit* destino) {
    AbrirTecladoPara(destino, destino);
    QCoreApplication::processEvents();
    return TecladoActual();
  }

  // Presses and releases a key with the pointer, then lets the queued strokes run.
  void Pulsar(const QString& caption) {
    TMyBCButton* tecla = TecladoActual()->BCKeyboard1->BuscarTecla(caption);
    ASSERT_NE(tecla, nullptr) << caption.toStdString();
    QTest::mouseClick(tecla, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void PulsarVarias(const QStringList& captions) {
    for (const QString& c : captions) Pulsar(c);
  }

  QWidget ventana;
  QLineEdit* edit = nullptr;
  QLineEdit* otro = nullptr;
};

}  // namespace

TEST(TecladoFilas, TeclasYCaptionsFilaPorFila) {
  const auto& filas = TMostrovaKeyboard::FilasTeclas();
  ASSERT_EQ(filas.size(), 6u);
  const int cuantas[] = {13, 11, 11, 9, 8, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(filas[i].size(), cuantas[i]) << "fila " << i + 1;
  EXPECT_EQ(filas[0].first(), QStringLiteral("Esc"));
  EXPECT_EQ(filas[0].last(), QStringLiteral("F12"));
  EXPECT_EQ(filas[1].join(QString()), QStringLiteral("1234567890 \u21A4 "));
  EXPECT_EQ(filas[2].join(QString()), QStringLiteral(" \u21B9 qwertyuiop"));
  EXPECT_EQ(filas[3].join(QString()), QStringLiteral("asdfghjkl"));
  EXPECT_EQ(filas[4].join(QString()), QStringLiteral(" ^ zxcvbnm"));
  EXPECT_EQ(filas[5], (QStringList{"@", "____________________", ".", ","}));
}

TEST(TecladoPulsaciones, CadaCaptionEnviaSuTecla) {
  const QString latam = kDistribucionLatinoamericana;
  const QString us = QStringLiteral("00000409");
  const struct {
    QString caption;
    bool shift;
    QString distribucion;
    TPulsacion esperada;
  } casos[] = {
      {"Esc", true, latam, {27, 0}},
      {"F1", false, latam, {112, 0}},
      {"F12", true, latam, {123, 0}},
      {" \u21A4 ", true, latam, {8, 0}},
      {".", true, latam, {190, 0}},
      {",", false, latam, {188, 0}},
      {" \u21B9 ", true, latam, {9, 0}},
      {"@", false, latam, {81, 165}},
      {"@", false, "0000080a", {81, 165}},
      {"@", false, us, {50, 16}},
      {"____________________", true, latam, {32, 0}},
      {"q", false, latam, {81, 0}},
      {"Q", true, latam, {81, 16}},
      {"f", false, latam, {70, 0}},
      {"7", true, latam, {55, 16}},
      {"0", false, latam, {48, 0}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ElegirPulsacion(c.caption, c.shift, c.distribucion), c.esperada) << c.caption.toStdString();
}

TEST_F(Teclado, EscribeEnElEditConShiftQueQuedaApretado) {
  Abrir(edit);
  PulsarVarias({"h", "o", "l", "a", "____________________"});
  EXPECT_EQ(edit->text(), QStringLiteral("hola "));

  Pulsar(" ^ ");
  auto* teclado = TecladoActual()->BCKeyboard1;
  EXPECT_TRUE(teclado->ShiftAbajo());
  EXPECT_NE(teclado->BuscarTecla("q"), nullptr);
  EXPECT_EQ(teclado->BuscarTecla("q")->text(), QStringLiteral("Q"));
  // Shift stays down: letters in upper case, digits give the Latin American symbols; the point
  // and the comma are sent alone.
  PulsarVarias({"m", "x", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", ","});
  EXPECT_EQ(edit->text(), QStringLiteral("hola MX!\"#$%&/()=.,"));

  Pulsar(" ^ ");
  EXPECT_FALSE(teclado->ShiftAbajo());
  EXPECT_EQ(teclado->BuscarTecla("q")->text(), QStringLiteral("q"));
  PulsarVarias({"z", "9"});
  EXPECT_EQ(edit->text(), QStringLiteral("hola MX!\"#$%&/()=.,z9"));

  PulsarVarias({" \u21A4 ", " \u21A4 "});
  EXPECT_EQ(edit->text(), QStringLiteral("hola MX!\"#$%&/()=.,"));
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(Teclado, ArrobaSegunLaDistribucion) {
  RegistroTeclas registro;
  edit->installEventFilter(&registro);
  Abrir(edit);
  Pulsar("@");
  EXPECT_EQ(edit->text(), QStringLiteral("@"));
  EXPECT_EQ(registro.Eventos,
            (QStringList{QStringLiteral("press:%1:").arg(Qt::Key_AltGr, 0, 16), QStringLiteral("press:40:@"),
                         QStringLiteral("release:40:"), QStringLiteral("release:%1:").arg(Qt::Key_AltGr, 0, 16)}));

  registro.Eventos.clear();
  EstablecerLectorDistribucionTeclado([] { return QStringLiteral("00000409"); });
  Pulsar("@");
  EXPECT_EQ(edit->text(), QStringLiteral("@@"));
  EXPECT_EQ(registro.Eventos,
            (QStringList{QStringLiteral("press:%1:").arg(Qt::Key_Shift, 0, 16), QStringLiteral("press:40:@"),
                         QStringLiteral("release:40:"), QStringLiteral("release:%1:").arg(Qt::Key_Shift, 0, 16)}));
}

TEST_F(Teclado, ElCursorYElFocoQuedanEnElEdit) {
  edit->setText(QStringLiteral("abcdef"));
  edit->setCursorPosition(2);
  Abrir(edit);
  EXPECT_FALSE(TecladoActual()->isActiveWindow());
  Pulsar("x");
  EXPECT_EQ(edit->text(), QStringLiteral("abxcdef"));
  EXPECT_EQ(edit->cursorPosition(), 3);
  EXPECT_EQ(QApplication::focusWidget(), edit);

  // With the focus moved elsewhere, a key brings it back to the target, caret where it was.
  otro->setFocus();
  Pulsar("y");
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(edit->text(), QStringLiteral("abxycdef"));
  EXPECT_TRUE(otro->text().isEmpty());

  // A selection typed over is replaced, as with the physical key.
  edit->setSelection(0, 2);
  Pulsar("k");
  EXPECT_EQ(edit->text(), QStringLiteral("kxycdef"));
}

TEST_F(Teclado, TeclasDeFuncionYEscapeDisparanLosAtajosDeLaVentana) {
  QAction actGrabar(&ventana), actCancelar(&ventana);
  actGrabar.setShortcut(QKeySequence(Qt::Key_F10));
  actCancelar.setShortcut(QKeySequence(Qt::Key_Escape));
  ventana.addAction(&actGrabar);
  ventana.addAction(&actCancelar);
  int grabar = 0, cancelar = 0;
  QObject::connect(&actGrabar, &QAction::triggered, [&] { ++grabar; });
  QObject::connect(&actCancelar, &QAction::triggered, [&] { ++cancelar; });
  edit->setText(QStringLiteral("12"));
  Abrir(edit);
  Pulsar("F10");
  Pulsar("Esc");
  Pulsar("F5");
  EXPECT_EQ(grabar, 1);
  EXPECT_EQ(cancelar, 1);
  EXPECT_EQ(edit->text(), QStringLiteral("12"));

  actGrabar.setEnabled(false);
  Pulsar("F10");
  EXPECT_EQ(grabar, 1);
}

TEST_F(Teclado, ElEditEnfocadoPasaASerElDestinoAunConElTecladoOculto) {
  TecladoEnfocado(otro);  // no keyboard yet: nothing happens
  Abrir(edit);
  TecladoEnfocado(otro);
  EXPECT_EQ(TecladoActual()->EditDestino(), otro);
  Pulsar("b");
  EXPECT_EQ(otro->text(), QStringLiteral("b"));
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), otro);

  TecladoActual()->close();
  EXPECT_FALSE(TecladoActual()->isVisible());
  TecladoEnfocado(edit);
  EXPECT_EQ(TecladoActual()->EditDestino(), edit);
  TecladoEnfocado(nullptr);
  EXPECT_EQ(TecladoActual()->EditDestino(), edit);
}

TEST_F(Teclado, UnaSolaVentanaYSinDestinoVivoNoFalla) {
  QPointer<TfrmKeyboard> primero = Abrir(edit);
  TfrmKeyboard* segundo = Abrir(otro);
  EXPECT_TRUE(primero.isNull());
  EXPECT_EQ(TecladoActual(), segundo);

  delete otro;
  otro = nullptr;
  Pulsar("a");
  Pulsar(" \u21B9 ");
  EXPECT_EQ(TecladoActual()->EditDestino(), nullptr);
}

TEST_F(Teclado, ElTamanoSeGuardaYVuelveAlReabrir) {
  TfrmKeyboard* teclado = Abrir(edit);
  EXPECT_EQ(teclado->size(), QSize(650, 250));
  EXPECT_EQ(teclado->windowTitle(), QStringLiteral("Teclado"));
  teclado->resize(700, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(KeyboardWidth, 700);
  EXPECT_EQ(KeyboardHeight, 300);
  for (TMyBCButton* t : teclado->BCKeyboard1->Teclas()) {
    EXPECT_EQ(t->Normal.AlturaFuente, 25);
    EXPECT_EQ(t->Hover.AlturaFuente, 25);
    EXPECT_EQ(t->Presionado.AlturaFuente, 25);
  }
  teclado->resize(100, 100);  // never below 650 x 250
  QCoreApplication::processEvents();
  EXPECT_EQ(teclado->size(), QSize(650, 250));
  teclado->resize(720, 310);
  QCoreApplication::processEvents();

  teclado->close();
  TJSONConfig config;
  config.SetFilename(CarpetaDatos() + QStringLiteral("config.json"));
  EXPECT_EQ(config.GetValue(QStringLiteral("/local/KeyboardWidth"), QString()), QStringLiteral("720"));
  EXPECT_EQ(config.GetValue(QStringLiteral("/local/KeyboardHeight"), QString()), QStringLiteral("310"));

  teclado = Abrir(edit);
  EXPECT_EQ(teclado->size(), QSize(720, 310));
  EXPECT_EQ(teclado->BCKeyboard1->AlturaFuente(), 310 / 12);
}

TEST(TecladoPosicion, DebajoDelComponenteNuncaAIzquierdaDeCero) {
  const struct {
    QPoint origen;
    QSize tamano;
    int ancho;
    QPoint esperada;
  } casos[] = {
      {{100, 200}, {300, 40}, 650, {0, 240}},      // 100 - 175 < 0
      {{800, 50}, {300, 40}, 650, {625, 90}},
      {{800, 50}, {301, 30}, 650, {626, 80}},      // (301 - 650) / 2 = -174
      {{0, 0}, {900, 30}, 650, {125, 30}},
      {{175, 10}, {300, 20}, 650, {0, 30}},
  };
  for (const auto& c : casos) EXPECT_EQ(PosicionTeclado(c.origen, c.tamano, c.ancho), c.esperada);
}

TEST_F(Teclado, AbrirLoColocaBajoElComponente) {
  ventana.move(900, 300);
  QCoreApplication::processEvents();
  KeyboardWidth = 700;
  TfrmKeyboard* teclado = Abrir(edit);
  const QPoint origen = edit->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(teclado->pos(), QPoint(qMax(0, origen.x() + (edit->width() - 700) / 2), origen.y() + edit->height()));
  EXPECT_TRUE(teclado->isVisible());
  EXPECT_TRUE(teclado->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(teclado->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

TEST(TecladoGanchos, InstalarConservaLosOtrosGanchos) {
  const TGanchosArchivoConfiguracion antes = GanchosArchivoConfiguracion();
  TGanchosArchivoConfiguracion g = antes;
  g.AnchoPantalla = [] { return 1234; };
  InstalarGanchosArchivoConfiguracion(g);
  InstalarTeclado();
  const TGanchosArchivoConfiguracion despues = GanchosArchivoConfiguracion();
  ASSERT_TRUE(despues.AnchoPantalla);
  EXPECT_EQ(despues.AnchoPantalla(), 1234);
  ASSERT_TRUE(despues.AsignarBotonTeclado);
  despues.AsignarBotonTeclado(true);
  EXPECT_TRUE(BotonTecladoEnEdits);
  despues.AsignarBotonTeclado(false);
  EXPECT_FALSE(BotonTecladoEnEdits);
  InstalarGanchosArchivoConfiguracion(antes);
}
