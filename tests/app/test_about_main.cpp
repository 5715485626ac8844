// The about command on the main window of the demo account: the version line, the shortcut list
// of the window's own actions, the tools behind four clicks and the settings permission, the
// services' state from the window's HTTP daemon (stopped, and a real one on loopback), and the
// screenshots of the general tab and the system report.
#include "tests/support/capturas_prueba.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/uabout.h"
#include "app/ucomandos.h"
#include "app/uservicios_principal.h"
#include "httpapi/uhttpservidor.h"
#include "kit/uventanas.h"
#include "settings/udatosempresa.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

class AcercaDeMain : public EntornoMainDemo {
protected:
  void TearDown() override {
    QuitarServicio(NombreServicio::ServidorHTTP);
    if (servidor) (void)servidor->Esperar(10000);
    servidor.reset();
    bUsarPantallaAlCliente = cd;
    EntornoMainDemo::TearDown();
  }
  // Runs the command; Ver sees the window while it is shown modally. Whether it was shown.
  bool Abrir(const std::function<void(TfrmAbout&)>& Ver) {
    bool visto = false;
    InstalarEjecutorModal([&](QDialog& d) {
      if (auto* a = qobject_cast<TfrmAbout*>(&d)) {
        ventanaAbierta = a;
        d.show();
        QCoreApplication::processEvents();
        Ver(*a);
        visto = true;
        d.hide();
      }
      return 0;
    });
    QAction* accion = ventana->Accion(QStringLiteral("actConfigAcercaDe"));
    EXPECT_NE(accion, nullptr);
    if (!accion) return false;
    EXPECT_TRUE(accion->isEnabled());
    accion->trigger();
    QCoreApplication::processEvents();
    InstalarEjecutorModal({});
    return visto;
  }
  static bool HerramientasVisibles(TfrmAbout& v) {
    const bool h = v.pgMain->isTabVisible(v.pgMain->indexOf(v.tsHerramientas));
    EXPECT_EQ(h, v.pgMain->isTabVisible(v.pgMain->indexOf(v.tsRegistro)));
    if (h) {
      // Shown in the tab bar too, not only in the tab widget's model.
      QCoreApplication::processEvents();
      QTabBar* barra = v.pgMain->tabBar();
      for (QWidget* w : {v.tsHerramientas, v.tsRegistro}) {
        const QRect r = barra->tabRect(v.pgMain->indexOf(w));
        EXPECT_TRUE(r.isValid() && barra->rect().contains(r))
            << "pestaña fuera de la barra: " << r.x() << "," << r.width() << " en " << barra->width();
      }
    }
    return h;
  }

  bool cd = bUsarPantallaAlCliente;
  QPointer<TfrmAbout> ventanaAbierta;
  QTemporaryDir htdocs;
  std::unique_ptr<TTCPHttpDaemon> servidor;
};

}  // namespace

TEST_F(AcercaDeMain, LaVersionYLosAtajosDeLaVentana) {
  QAction* visible = ventana->Accion(QStringLiteral("actMainGrabar"));
  QAction* oculta = ventana->Accion(QStringLiteral("actConfigCambiarPass"));
  ASSERT_NE(visible, nullptr);
  ASSERT_NE(oculta, nullptr);
  visible->setShortcut(QKeySequence(Qt::Key_F10));
  visible->setVisible(true);
  oculta->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
  oculta->setVisible(false);
  const QString textoVisible = visible->text().remove(QLatin1Char('&'));
  const QString textoOculta = oculta->text().remove(QLatin1Char('&'));

  ASSERT_TRUE(Abrir([&](TfrmAbout& v) {
    EXPECT_EQ(v.lblVersion->text(), "Version: " + VersionPrograma + " - BD 35");
    QStringList lineas;
    for (int i = 0; i < v.lbAccesoRapido->count(); ++i) lineas << v.lbAccesoRapido->item(i)->text();
    ASSERT_GE(lineas.size(), 6);
    EXPECT_EQ(lineas.first(), QStringLiteral("************PRINCIPAL************"));
    EXPECT_EQ(lineas.mid(lineas.size() - 3), QStringList({"************GENERAL************",
                                                          "ESC: Cancelar / Cerrar ventana", "F10: Guardar cambios"}));
    EXPECT_TRUE(lineas.contains("F10: " + textoVisible)) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas.contains("Ctrl+Shift+F12: Reservada para [" + textoOculta + "]"));
    QStringList cuerpo = lineas.mid(1, lineas.size() - 5);
    QStringList ordenado = cuerpo;
    std::stable_sort(ordenado.begin(), ordenado.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(cuerpo, ordenado);

    // The general tab as the operator meets it, then the live report.
    EXPECT_EQ(v.pgMain->currentWidget(), v.tsGeneral);
    EXPECT_FALSE(v.Image2->isHidden());
    EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("about"), QSize(760, 560)));
    v.pgMain->setCurrentWidget(v.tsInforme);
    EXPECT_FALSE(v.lblSistemaOperativo->text().isEmpty());
    EXPECT_FALSE(v.lblTiempoAplicacion->text().isEmpty());
    EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("about_informe")));
  }));
  // Freed once closed.
  EXPECT_TRUE(ventanaAbierta.isNull());
}

TEST_F(AcercaDeMain, CuatroClicsEnLaVersionSoloConElPermisoDeConfiguracion) {
  for (const bool permitido : {true, false}) {
    if (!permitido)
      Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) SELECT 'px-about', idRol, "
               "'actConfigOpciones', 'F' FROM Operadores WHERE sOperador = 'admin'");
    ASSERT_TRUE(Abrir([&](TfrmAbout& v) {
      // Both version labels count, the clicks spread over the window's life.
      QTest::mouseClick(v.lblVersion, Qt::LeftButton);
      QTest::mouseClick(v.lblVersion1, Qt::LeftButton);
      v.pgMain->setCurrentWidget(v.tsInforme);
      v.pgMain->setCurrentWidget(v.tsGeneral);
      QTest::mouseClick(v.lblVersion, Qt::LeftButton);
      EXPECT_EQ(v.ClicksVersion(), 3);
      EXPECT_FALSE(HerramientasVisibles(v));
      // Nor does the keyboard's walk through the tabs reach them while hidden.
      for (int i = 0; i < 6; ++i) {
        QTest::keyClick(v.pgMain, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_NE(v.pgMain->currentWidget(), v.tsHerramientas);
        EXPECT_NE(v.pgMain->currentWidget(), v.tsRegistro);
      }
      v.pgMain->setCurrentWidget(v.tsGeneral);
      QTest::mouseClick(v.lblVersion1, Qt::LeftButton);
      EXPECT_EQ(HerramientasVisibles(v), permitido) << permitido;
      QTest::mouseClick(v.lblVersion, Qt::LeftButton);
      EXPECT_EQ(HerramientasVisibles(v), permitido) << permitido;
    }));
  }
}

TEST_F(AcercaDeMain, ElEstadoDeLosServiciosSigueAlServidorHTTP) {
  bUsarPantallaAlCliente = true;
  // The window's daemon is not running.
  ASSERT_TRUE(Abrir([&](TfrmAbout& v) {
    for (const char* n : {"lblEstadoCD", "lblEstadoOSS"})
      EXPECT_EQ(v.findChild<QLabel*>(QString::fromLatin1(n))->text(), QStringLiteral("Estado: Error al iniciar")) << n;
  }));

  // A real daemon on loopback, registered where the window's services look for it.
  servidor = std::make_unique<TTCPHttpDaemon>(htdocs.path(), QStringLiteral("127.0.0.1"), 0);
  servidor->start();
  ASSERT_TRUE(EsperarQue([this] { return servidor->Listening.load() && servidor->PuertoEscuchado() > 0; }, 20000));
  TServicio s;
  s.Iniciar = [](const QVariantMap&, const TAvisosServicio&) { return 0; };
  TTCPHttpDaemon* d = servidor.get();
  s.Listo = [d] { return d->Listening.load(); };
  InstalarServicio(NombreServicio::ServidorHTTP, s);
  ASSERT_TRUE(ventana->Servicios->Listo(NombreServicio::ServidorHTTP));
  ASSERT_TRUE(Abrir([&](TfrmAbout& v) {
    for (const char* n : {"lblEstadoCD", "lblEstadoOSS"})
      EXPECT_EQ(v.findChild<QLabel*>(QString::fromLatin1(n))->text(), QStringLiteral("Estado: Activo")) << n;
  }));
}
