// Renders the settings window on the logged-in demo account, opened through the main window's
// options command, to build/capturas/: each of its five tabs (config_general.png,
// config_impresoras.png, config_servicios.png, config_integraciones.png, config_asistentes.png)
// the "Pedidos en LAN" group with the LAN pair (config_pedidos_lan.png) and the network printer
// list (impresoras_red.png), each name with the run's locale before
// ".png" (tests/support/capturas_prueba.h); every picture's widgets are checked as well.
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "dialogs/ulogin_logica.h"
#include "kit/fuentes.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "records/registros.h"
#include "settings/ui/uConfig.h"
#include "settings/ui/uconfigimpresoras.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

class CapturaConfig : public EntornoNube {
protected:
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoNube::TearDown();
  }
};

}  // namespace

TEST_F(CapturaConfig, PestanasEImpresorasDeRedEnPNG) {
  // A login from nothing: also undoes the cancelled synchronisation a main window closed by an
  // earlier test of the program leaves behind.
  PrepararIngreso();
  ::CargarFuentes();
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  ASSERT_TRUE(EntrarEnLogin(QStringLiteral("admin@demo"), QStringLiteral("demo1234"), 240000));
  Impresoras = {QStringLiteral("192.168.0.50"), QStringLiteral("cocina.local")};

  TfrmMain v(nullptr, {"mostrova"});
  v.EsperaAlCerrarMs = 0;
  v.MostrarLogin(nullptr);
  QStringList capturas;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* c = qobject_cast<TfrmConfig*>(&d)) {
      c->resize(1100, 760);
      c->show();
      const char* nombres[] = {"config_general", "config_impresoras", "config_servicios", "config_integraciones",
                               "config_asistentes"};
      QWidget* const pestanas[] = {c->tsGeneral, c->tsImpresion, c->tsServicios, c->tsIntegraciones, c->tsAsistentes};
      for (int i = 0; i < 5; ++i) {
        c->pgOpciones->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // The picture is of the tab named, shown on the window.
        EXPECT_EQ(c->pgOpciones->currentWidget(), pestanas[i]) << nombres[i];
        EXPECT_TRUE(pestanas[i]->isVisible()) << nombres[i];
        if (GuardarCaptura(*c, nombres[i])) capturas << nombres[i];
      }
      // The "Pedidos en LAN" group scrolled into view on its tab, with the LAN pair's two edits.
      c->pgOpciones->setCurrentWidget(c->tsServicios);
      QCoreApplication::processEvents();
      QWidget* lan = c->findChild<QWidget*>(QStringLiteral("gbOtros6"));
      QScrollArea* scroll = nullptr;
      for (QWidget* p = lan; p && !scroll; p = p->parentWidget()) scroll = qobject_cast<QScrollArea*>(p);
      EXPECT_NE(scroll, nullptr);
      if (scroll) scroll->ensureWidgetVisible(lan);
      QCoreApplication::processEvents();
      for (const char* nombre : {"edtServicioLANId", "edtServicioLANCodigo"}) {
        QWidget* e = c->findChild<QWidget*>(QLatin1String(nombre));
        EXPECT_TRUE(e && lan->isAncestorOf(e) && !e->visibleRegion().isEmpty()) << nombre;
      }
      if (GuardarCaptura(*c, "config_pedidos_lan")) capturas << "config_pedidos_lan";
      c->pgOpciones->setCurrentWidget(c->tsImpresion);
      c->btnImpresorasRedClick();
      return int(mrCancel);
    }
    if (auto* r = qobject_cast<TfrmConfigImpresoras*>(&d)) {
      r->show();
      // The settings' two network printers, listed.
      QStringList listadas;
      for (int i = 0; i < r->lbImpresoras->count(); ++i) listadas << r->lbImpresoras->item(i)->text();
      EXPECT_EQ(listadas, (QStringList{"192.168.0.50", "cocina.local"}));
      EXPECT_TRUE(r->lbImpresoras->isVisible());
      if (GuardarCaptura(*r, "impresoras_red")) capturas << "impresoras_red";
      return int(mrCancel);
    }
    return int(mrCancel);
  });
  v.Accion(QStringLiteral("actConfigOpciones"))->trigger();
  EXPECT_EQ(capturas, (QStringList{"config_general", "config_impresoras", "config_servicios", "config_integraciones",
                                   "config_asistentes", "config_pedidos_lan", "impresoras_red"}));
  v.FormClose();
}
