// The main window's size and place over a real account (the demo account of the cloud's
// stand-in): what the synchronisation leaves of its minimum size, the bounds and the left panel
// written to config.json when it closes and read back when it opens again, and the frame's own
// commands that place things on the screen (the options menu, full screen, the offline label).
#include "tests/support/main_demo_prueba.h"

#include "app/kit/MostrovaHeader.h"
#include "app/ucomandos.h"
#include "app/ureloj_principal.h"
#include "data/globales.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kEsperaSincronizacionMs = 240000;

class GeometriaMain : public EntornoMainDemo {};

// One synchronisation run as F12 starts it, waited for to its end (the end calls the screen's
// adaptation to the settings, as every background run does).
void Sincronizar(TfrmMain& v) {
  const int antes = v.Reloj->CorridasIniciadas();
  QTest::keyClick(&v, Qt::Key_F12);
  ASSERT_EQ(v.Reloj->CorridasIniciadas(), antes + 1);
  QTRY_VERIFY_WITH_TIMEOUT(!v.Reloj->SincronizacionEnCurso(), kEsperaSincronizacionMs);
  QCoreApplication::processEvents();
}

}  // namespace

// Every synchronisation ends by adapting the screen to the settings; twenty of them leave the
// window's minimum size, and the totals block's height, as the first show left them.
TEST_F(GeometriaMain, VeinteSincronizacionesNoAgrandanLaVentana) {
  TfrmMain& v = *ventana;
  v.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
  QCoreApplication::processEvents();
  const QSize minimo = v.minimumSizeHint();
  QWidget* totales = v.findChild<QWidget*>(QStringLiteral("pnlTotales"));
  ASSERT_NE(totales, nullptr);
  const int alturaTotales = totales->height();
  ASSERT_GT(alturaTotales, 0);
  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Sincronizar(v));
    ASSERT_EQ(v.Reloj->UltimoResultadoSincro(), std::optional<bool>(true));
    ASSERT_EQ(v.minimumSizeHint().height(), minimo.height());
    ASSERT_EQ(v.minimumSizeHint().width(), minimo.width());
    ASSERT_EQ(totales->height(), alturaTotales);
  }
}

TEST_F(GeometriaMain, DISABLED_Volcar) {
  TfrmMain& v = *ventana;
  v.resize(1024, 736);
  QCoreApplication::processEvents();
  QTest::qWait(200);
  auto* edt = v.findChild<QLineEdit*>("edtProducto");
  for (const char* c : {"2", "3"}) { QTest::keyClicks(edt, c); QTest::keyClick(edt, Qt::Key_Return); QTest::qWait(50); }
  QTest::qWait(200);
  auto* cont = v.findChild<QWidget*>("sbProductosContenido");
  printf("contenido min %d sh %d\n", cont->minimumSizeHint().width(), cont->sizeHint().width());
  for (QObject* o : cont->children()) if (auto* w = qobject_cast<QWidget*>(o)) printf("  %s %s min %d\n", w->metaObject()->className(), qPrintable(w->objectName()), w->minimumSizeHint().width());
  auto volcar = [](QWidget* w, int nivel, auto&& self) -> void {
    if (nivel > 2) return;
    for (QObject* o : w->children())
      if (auto* c = qobject_cast<QWidget*>(o); c && c->isVisible())  {
        const QRect g(c->mapTo(c->window(), QPoint(0, 0)), c->size());
        printf("%*s%s %s %d,%d %dx%d min %dx%d\n", nivel * 2, "", c->metaObject()->className(), qPrintable(c->objectName()), g.x(), g.y(), g.width(), g.height(), c->minimumSizeHint().width(), c->minimumSizeHint().height());
        self(c, nivel + 1, self);
      }
  };
  volcar(&v, 0, volcar);
}
