// The main window's size and place over a real account (the demo account of the cloud's
// stand-in), on a 1366 x 768 screen: what the synchronisation leaves of its minimum size, the
// bounds, left panel and toggles written to config.json when it closes and applied when it
// opens again, a saved place off the screen, and the frame's commands that place things on the
// window (the options menu, full screen, the offline state in the status line).
#include "tests/support/main_demo_prueba.h"

#include "kit/MostrovaHeader.h"
#include "kit/ThemeButton.h"
#include "app/ucomandos.h"
#include "app/ureloj_principal.h"
#include "data/dmConexion.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QWindow>

namespace {

constexpr int kEsperaSincronizacionMs = 240000;

class GeometriaMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
  }

  // The exit question answered "Sí", as a cashier who means to leave does.
  void ConfirmarSalida() {
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
    });
  }

  // The program started again: a new main window over the settings as they stand.
  void Abrir() {
    if (!ConexionGlobal) CrearConexionGlobal();
    ventana = std::make_unique<TfrmMain>(nullptr, QStringList{QStringLiteral("mostrova")});
    ventana->EsperaAlCerrarMs = 0;
    ventana->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
  }
  void Cerrar() {
    ventana->FormClose();
    ventana.reset();
  }
};

// One synchronisation run as F12 starts it, waited for to its end (the end adapts the screen to
// the settings, as every background run does).
void Sincronizar(TfrmMain& v) {
  const int antes = v.Reloj->CorridasIniciadas();
  QTest::keyClick(&v, Qt::Key_F12);
  ASSERT_EQ(v.Reloj->CorridasIniciadas(), antes + 1);
  QTRY_VERIFY_WITH_TIMEOUT(!v.Reloj->SincronizacionEnCurso(), kEsperaSincronizacionMs);
  QCoreApplication::processEvents();
}

void Activar(TfrmMain& v) {
  v.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
  QCoreApplication::processEvents();
}

// The window's frame corner put where a person drags it, and its size.
void Ubicar(TfrmMain& v, const QRect& Limites) {
  v.resize(Limites.size());
  v.windowHandle()->setFramePosition(Limites.topLeft());
  QTRY_COMPARE(v.pos(), Limites.topLeft());
  QTRY_COMPARE(v.size(), Limites.size());
}

// The splitter's handle dragged sideways with the mouse.
void ArrastrarSplitter(TfrmMain& v, int Desplazamiento) {
  QSplitterHandle* asa = v.Splitter->handle(1);
  const QPoint desde = asa->rect().center();
  QTest::mousePress(asa, Qt::LeftButton, {}, desde);
  QTest::mouseMove(asa, desde + QPoint(Desplazamiento, 0));
  // The handle followed the mouse: the button is let go over its centre.
  QTest::mouseRelease(asa, Qt::LeftButton, {}, desde);
}

// The options menu opened with the header's menu button and one of its commands clicked.
void ElegirDelMenu(TfrmMain& v, const char* Accion) {
  QTest::mouseClick(v.MostrovaLiteHeaderMain->btnMenu, Qt::LeftButton);
  QMenu* menu = v.Comandos->Menu(QStringLiteral("PopupMenuConfiguracion"));
  QTRY_VERIFY(menu->isVisible());
  const QRect lugar = menu->actionGeometry(v.Accion(QString::fromLatin1(Accion)));
  ASSERT_TRUE(lugar.isValid()) << Accion;
  QTest::mouseClick(menu, Qt::LeftButton, {}, lugar.center());
}

QJsonObject SeccionGuardada(const char* Seccion) {
  QFile archivo(ArchivoConfiguracionPrincipal());
  if (!archivo.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(archivo.readAll()).object().value(QLatin1String(Seccion)).toObject();
}

}  // namespace

// Every synchronisation ends by adapting the screen to the settings; twenty of them leave the
// window's minimum size, and the totals block's height, as the first show left them.
TEST_F(GeometriaMain, VeinteSincronizacionesNoAgrandanLaVentana) {
  TfrmMain& v = *ventana;
  ASSERT_NO_FATAL_FAILURE(Activar(v));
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
  // And it still fits the screen with a title bar.
  EXPECT_LE(minimo.height() + 30, 768);
}

// The first start (no bounds saved: the defaults, 1024 x 736 at the corner) opens the window
// whole inside the screen, and the status bar shows the operator and the point of sale whole
// beside the synchronisation's text.
TEST_F(GeometriaMain, LaPrimeraVentanaAbreDentroConSusTextosDeEstadoLegibles) {
  TfrmMain& v = *ventana;
  ASSERT_NO_FATAL_FAILURE(Activar(v));
  QTRY_VERIFY(v.screen()->availableGeometry().contains(v.frameGeometry()));
  EXPECT_EQ(v.size(), QSize(1024, 736));
  v.lblInfo->setText(QStringLiteral("Sincronizado hace unos segundos"));
  QCoreApplication::processEvents();
  for (QLabel* l : {v.pnlOperador, v.lblPuntoDeVenta}) {
    SCOPED_TRACE(l->objectName().toStdString());
    EXPECT_FALSE(l->text().isEmpty());
    EXPECT_GE(l->width(), l->sizeHint().width());
  }
}

// The cashier places the window, widens the left panel with the splitter and switches offline
// work on, then leaves with SALIR: config.json holds the bounds, the panel and the toggles, and
// the program started again opens the window as it was left.
TEST_F(GeometriaMain, CerrarYVolverAAbrirDejaLaVentanaComoEstaba) {
  ConfirmarSalida();
  {
    TfrmMain& v = *ventana;
    ASSERT_NO_FATAL_FAILURE(Activar(v));
    ASSERT_NO_FATAL_FAILURE(Ubicar(v, QRect(40, 30, 1200, 700)));
    ASSERT_EQ(v.Splitter->sizes().value(0), 630);
    ArrastrarSplitter(v, 70);
    ASSERT_EQ(v.Splitter->sizes().value(0), 700);
    ASSERT_NO_FATAL_FAILURE(ElegirDelMenu(v, "actMainModoOffline"));
    ASSERT_TRUE(v.Accion(QStringLiteral("actMainModoOffline"))->isChecked());
    QTest::mouseClick(v.MostrovaLiteHeaderMain->btnSalir, Qt::LeftButton);
    ASSERT_FALSE(v.isVisible()) << Textos().toStdString();
  }
  ventana.reset();

  const QJsonObject demo = SeccionGuardada("demo");
  const struct {
    const char* clave;
    const char* valor;
  } guardadas[] = {{"NormalLeft", "40"},  {"NormalTop", "30"},   {"NormalWidth", "1200"}, {"NormalHeight", "700"},
                   {"RestoredLeft", "40"}, {"RestoredTop", "30"}, {"RestoredWidth", "1200"}, {"RestoredHeight", "700"},
                   {"WindowState", "0"},  {"LeftPanel", "700"},  {"offline", "T"},        {"sincromanual", "T"},
                   {"fullscreen", "F"}};
  for (const auto& g : guardadas) {
    SCOPED_TRACE(g.clave);
    EXPECT_EQ(demo.value(QLatin1String(g.clave)).toString(), QLatin1String(g.valor));
  }

  // The next start reads the file over the settings, as the login does.
  NormalLeft = NormalTop = 0;
  NormalWidth = 1024;
  NormalHeight = 736;
  LeftPanel = 630;
  offline = sincromanual = false;
  CrearArchivoConfiguracion();
  ASSERT_NO_FATAL_FAILURE(Abrir());
  TfrmMain& v = *ventana;
  QTRY_COMPARE(v.pos(), QPoint(40, 30));
  EXPECT_EQ(v.size(), QSize(1200, 700));
  EXPECT_EQ(v.Splitter->sizes().value(0), 700);
  EXPECT_TRUE(v.Accion(QStringLiteral("actMainModoOffline"))->isChecked());
  EXPECT_TRUE(v.Accion(QStringLiteral("actSincronizacionManual"))->isChecked());
  EXPECT_FALSE(v.Accion(QStringLiteral("actSincronizacionManual"))->isEnabled());
}

// Maximised, the window keeps the bounds it had before for the next start: it opens maximised
// and un-maximises to them.
TEST_F(GeometriaMain, MaximizadaVuelveMaximizadaConSusLimitesDeAntes) {
  ConfirmarSalida();
  ASSERT_NO_FATAL_FAILURE(Activar(*ventana));
  ASSERT_NO_FATAL_FAILURE(Ubicar(*ventana, QRect(60, 50, 1100, 690)));
  ventana->showMaximized();
  QTRY_VERIFY(ventana->isMaximized());
  QTest::mouseClick(ventana->MostrovaLiteHeaderMain->btnSalir, Qt::LeftButton);
  ASSERT_FALSE(ventana->isVisible());
  ventana.reset();
  const QJsonObject demo = SeccionGuardada("demo");
  EXPECT_EQ(demo.value(QLatin1String("WindowState")).toString(), QLatin1String("2"));
  EXPECT_EQ(demo.value(QLatin1String("RestoredLeft")).toString(), QLatin1String("60"));
  EXPECT_EQ(demo.value(QLatin1String("RestoredWidth")).toString(), QLatin1String("1100"));

  CrearArchivoConfiguracion();
  ASSERT_NO_FATAL_FAILURE(Abrir());
  QTRY_VERIFY(ventana->isMaximized());
  ventana->showNormal();
  QTRY_COMPARE(ventana->pos(), QPoint(60, 50));
  EXPECT_EQ(ventana->size(), QSize(1100, 690));
}

// Bounds saved on a larger monitor that is gone now open the window whole inside this screen.
TEST_F(GeometriaMain, UnaVentanaGuardadaFueraDeLaPantallaAbreDentro) {
  Cerrar();
  NormalLeft = 3000;
  NormalTop = 2000;
  NormalWidth = 1600;
  NormalHeight = 900;
  WindowState = 0;
  ASSERT_NO_FATAL_FAILURE(Abrir());
  const QRect zona = ventana->screen()->availableGeometry();
  QTRY_VERIFY2(zona.contains(ventana->frameGeometry()),
               qPrintable(QStringLiteral("%1,%2 %3x%4")
                              .arg(ventana->frameGeometry().x())
                              .arg(ventana->frameGeometry().y())
                              .arg(ventana->frameGeometry().width())
                              .arg(ventana->frameGeometry().height())));
  NormalLeft = NormalTop = 0;
  NormalWidth = 1024;
  NormalHeight = 736;
}

// The options menu pops up under the header, 10 pixels above its lower edge (the header is 68
// pixels high), not above the window.
TEST_F(GeometriaMain, ElMenuDeOpcionesSaleBajoElEncabezado) {
  TfrmMain& v = *ventana;
  ASSERT_NO_FATAL_FAILURE(Activar(v));
  ASSERT_EQ(v.MostrovaLiteHeaderMain->height(), 68);
  QTest::mouseClick(v.MostrovaLiteHeaderMain->btnMenu, Qt::LeftButton);
  QMenu* menu = v.Comandos->Menu(QStringLiteral("PopupMenuConfiguracion"));
  QTRY_VERIFY(menu->isVisible());
  EXPECT_EQ(menu->pos(), v.mapToGlobal(QPoint(10, 58)));
  menu->close();
}

// Offline work chosen in the options menu shows at once in the status line, bold and red; the
// clock is held so that only the command writes it.
TEST_F(GeometriaMain, ElModoOfflineSeVeEnLaLineaDeEstado) {
  TfrmMain& v = *ventana;
  ASSERT_NO_FATAL_FAILURE(Activar(v));
  v.Reloj->tmrSegundos.stop();
  v.lblInfo->clear();
  ASSERT_NO_FATAL_FAILURE(ElegirDelMenu(v, "actMainModoOffline"));
  EXPECT_EQ(v.lblInfo->text(), QStringLiteral("Sincronización Desactivada (Modo Offline)"));
  EXPECT_TRUE(v.lblInfo->font().bold());
  EXPECT_EQ(v.lblInfo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// F11 takes the window to full screen and back with the left panel at the LeftPanel width, and
// back to the bounds it had.
TEST_F(GeometriaMain, PantallaCompletaConservaElPanelIzquierdo) {
  TfrmMain& v = *ventana;
  ASSERT_NO_FATAL_FAILURE(Activar(v));
  ASSERT_NO_FATAL_FAILURE(Ubicar(v, QRect(20, 10, 1100, 700)));
  ArrastrarSplitter(v, 90);
  ASSERT_EQ(LeftPanel, 720);
  const QRect cliente = v.geometry();
  QTest::keyClick(&v, Qt::Key_F11);
  QTRY_VERIFY(v.isFullScreen());
  QTRY_COMPARE(v.size(), QSize(1366, 768));
  EXPECT_EQ(v.Splitter->sizes().value(0), 720);
  EXPECT_TRUE(fullscreen);
  ASSERT_NO_FATAL_FAILURE(Activar(v));
  QTest::keyClick(&v, Qt::Key_F11);
  QTRY_VERIFY(!v.isFullScreen());
  QTRY_COMPARE(v.geometry(), cliente);
  EXPECT_EQ(v.Splitter->sizes().value(0), 720);
  EXPECT_FALSE(fullscreen);
}
