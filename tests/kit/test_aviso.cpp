// The notice window on a clock that moves only when the test says so: the OK button after five
// quiet seconds, the closing a second after a blank text, Escape ignored, reuse after a close.
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

class Aviso : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    ventana = std::make_unique<TfrmAviso>();
  }
  void TearDown() override {
    ventana.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }
  // Moves the clock and lets both clock-driven timers look at it.
  void Avanzar(qint64 ms) {
    reloj->Avanzar(ms);
    ventana->tmrWaitTimer();
    ventana->tmrAutoCloseTimer();
  }
  bool OkVisible() const { return ventana->actOk->isVisible() && !ventana->btnCancelar->isHidden(); }

  std::unique_ptr<TRelojFijo> reloj;
  std::unique_ptr<TfrmAviso> ventana;
};

}  // namespace

TEST_F(Aviso, MuestraElTextoYDaElBotonOkTrasCincoSegundosSinNovedades) {
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Imprimiendo..."));
  EXPECT_FALSE(ventana->isVisible());
  ventana->Mostrar(QStringLiteral("Descargando..."));
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Descargando..."));
  EXPECT_TRUE(ventana->Timer2->isActive());
  EXPECT_FALSE(OkVisible());

  Avanzar(3000);
  // Any call, even with the same text, gives five more seconds.
  ventana->Mostrar(QStringLiteral("Descargando..."));
  Avanzar(4999);
  EXPECT_FALSE(OkVisible());
  Avanzar(1);
  EXPECT_TRUE(OkVisible());
  EXPECT_EQ(TfrmAviso::Contador, 5);
  EXPECT_TRUE(ventana->isVisible());

  // The same text again hides the button and restarts the wait.
  ventana->Mostrar(QStringLiteral("Descargando..."));
  EXPECT_FALSE(OkVisible());
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Descargando..."));
  Avanzar(5000);
  ASSERT_TRUE(OkVisible());

  QTest::mouseClick(ventana->btnCancelar, Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  EXPECT_EQ(ventana->actOk->text(), QStringLiteral("OK"));
  EXPECT_FALSE(ventana->tmrWait->isActive());
  EXPECT_FALSE(ventana->Timer2->isActive());
  EXPECT_FALSE(ventana->tmrAutoClose->isActive());
}

TEST_F(Aviso, UnTextoEnBlancoCierraLaVentanaAlSegundo) {
  for (const QString& vacio : {QString(), QStringLiteral("   ")}) {
    ventana->Mostrar(QStringLiteral("Recalculando stock..."));
    ASSERT_TRUE(ventana->isVisible());
    ventana->Mostrar(vacio);
    EXPECT_TRUE(ventana->tmrAutoClose->isActive());
    EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Recalculando stock..."));
    Avanzar(999);
    EXPECT_TRUE(ventana->isVisible());
    Avanzar(1);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(ventana->actOk->text(), QStringLiteral("OK"));
    EXPECT_FALSE(ventana->tmrAutoClose->isActive());
  }
}

TEST_F(Aviso, UnaNuevaNoticiaConElCierreArmadoCuentaTresSegundos) {
  ventana->Mostrar(QStringLiteral("Descargando..."));
  ventana->Mostrar(QString());
  ventana->Mostrar(QStringLiteral("Desconectando de la red"));
  Avanzar(1000);
  EXPECT_EQ(ventana->actOk->text(), QStringLiteral("OK(3)"));
  Avanzar(1000);
  EXPECT_EQ(ventana->actOk->text(), QStringLiteral("OK(2)"));
  EXPECT_TRUE(ventana->isVisible());
  Avanzar(1000);
  EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Aviso, EscapeNoCierraYTrasCerrarElMismoTextoVuelveAMostrarse) {
  ventana->Mostrar(QStringLiteral("Obteniendo Información"));
  ventana->activateWindow();
  QApplication::setActiveWindow(ventana.get());
  QTest::keyClick(ventana.get(), Qt::Key_Escape);
  QTest::keyClick(ventana->Pie, Qt::Key_Escape);
  EXPECT_TRUE(ventana->isVisible());
  // F10 does nothing while the OK button is hidden, and closes once it is shown.
  QTest::keyClick(ventana.get(), Qt::Key_F10);
  EXPECT_TRUE(ventana->isVisible());
  Avanzar(5000);
  QTest::keyClick(ventana.get(), Qt::Key_F10);
  EXPECT_FALSE(ventana->isVisible());

  ventana->Mostrar(QStringLiteral("Obteniendo Información"));
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Obteniendo Información"));
}
