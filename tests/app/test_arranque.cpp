// The program's start-up sequence: a cancelled login ends with no main window and no lock file;
// a login through the local stand-in of the cloud reaches the main window with its tables, and
// closing it ends the sequence with the lock file deleted. Also the window registry.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "dialogs/ulogin.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "app/uarranque.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "settings/uarchivoconfiguracion.h"
#include "data/uunicainstancia.h"
#include "records/registros.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// Looks for two independent traces, a top-level widget named frmMain and the registered current
// window. A false result therefore means that neither is left, which the tests rely on after the
// sequence ends.
bool HayVentanaPrincipal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return true;
  return VentanaPrincipalActual() != nullptr;
}

class Arranque : public EntornoNube {
protected:
  // Calls EntornoDatos::SetUp directly instead of EntornoNube's, so a test that needs the cloud
  // must start it with IniciarNube, as the second one does.
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    // Answering Yes to each message keeps a dialog from blocking the test and lets the exit
    // confirmation go through; the texts are kept so that a test can check what was asked.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s.Texto);
      return TBoton::Si;
    });
  }
  void TearDown() override {
    InstalarVentanaPrincipalSincro(nullptr);
    EntornoNube::TearDown();
  }
  QStringList mensajes;
};

}  // namespace

TEST_F(Arranque, LoginCanceladoTerminaSinVentanaNiBloqueo) {
  QString bloqueo;
  TPasosArranque pasos;
  pasos.Argumentos = {"mostrova"};
  pasos.MostrarLogin = [&](TfrmLogin& login) {
    // Stopped first so that an automatic login cannot fire and the click on btnSalir alone decides
    // the result.
    login.tmrAutoLogin.stop();
    // The login named the guard after the account and took its lock before being cancelled.
    EXPECT_NE(UnicaInstancia, nullptr);
    EXPECT_TRUE(ComprobarUnicaInstancia(*UnicaInstancia, "demo"));
    // The path is copied now because UnicaInstancia is null once EjecutarArranque returns, and the
    // file's deletion is checked after that.
    bloqueo = UnicaInstancia->ArchivoBloqueo();
    EXPECT_TRUE(QFile::exists(bloqueo));
    login.show();
    login.btnSalir->click();
    return login.result();
  };
  bool ejecutado = false;
  pasos.Ejecutar = [&](TfrmMain&) {
    ejecutado = true;
    return 0;
  };
  EXPECT_EQ(EjecutarArranque(pasos), 0);
  EXPECT_FALSE(ejecutado);
  EXPECT_FALSE(HayVentanaPrincipal());
  ASSERT_FALSE(bloqueo.isEmpty());
  EXPECT_FALSE(QFile::exists(bloqueo));
  EXPECT_EQ(UnicaInstancia, nullptr);
  EXPECT_EQ(ConexionGlobal, nullptr);
}

TEST_F(Arranque, LoginConLaNubeLlegaALaVentanaPrincipal) {
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  QString bloqueo;
  // Starts at -1 so that a main window never reached, or a Productos table that is not active,
  // differs from a table with 0 rows.
  int productos = -1;
  bool ventanaOK = false;
  TPasosArranque pasos;
  pasos.Argumentos = {"mostrova"};
  pasos.MostrarLogin = [&](TfrmLogin& login) {
    login.tmrAutoLogin.stop();
    login.Login.EsperaAlFinalizarMs = 0;
    login.show();
    login.edtUsuario->Edit->setText("admin@demo");
    login.edtPassword->Edit->setText("demo1234");
    login.ActionLogin->trigger();
    // On failure the QTRY macro executes a plain return, which would not compile in a lambda
    // returning int, hence the inner void lambda. A timeout, after 240000 ms or four minutes, is
    // recorded and the code below still runs, so the next line allows for a null guard.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(login.result(), mrOk, 240000); }();
    bloqueo = UnicaInstancia ? UnicaInstancia->ArchivoBloqueo() : QString();
    return login.result();
  };
  pasos.Ejecutar = [&](TfrmMain& v) {
    v.EsperaAlCerrarMs = 0;
    // Sampled here because the window exists only while the sequence runs; the checks after
    // EjecutarArranque can see just these copies.
    ventanaOK = v.isVisible() && v.Inicializado && VentanaPrincipal() != nullptr;
    productos = v.Tablas.Productos.Active() ? v.Tablas.Productos.RecordCount() : -1;
    EXPECT_EQ(productos, CuentoRegistros("Productos"));
    EXPECT_TRUE(QFile::exists(bloqueo));
    v.close();  // the confirmation is answered Yes
    EXPECT_FALSE(v.isVisible());
    return 0;
  };
  EXPECT_EQ(EjecutarArranque(pasos), 0);
  EXPECT_TRUE(ventanaOK);
  EXPECT_GT(productos, 0);
  EXPECT_TRUE(mensajes.contains("¿Confirma que desea salir?")) << mensajes.join(" | ").toStdString();
  EXPECT_FALSE(HayVentanaPrincipal());
  EXPECT_FALSE(QFile::exists(bloqueo));
  EXPECT_EQ(ConexionGlobal, nullptr);
  EXPECT_EQ(VentanaPrincipal(), nullptr);
}

TEST(Ventanas, FabricasYOpcionesDeInicio) {
  EXPECT_FALSE(HayFabricaVentana("TfrmPruebaInexistente"));
  EXPECT_EQ(CrearVentana("TfrmPruebaInexistente"), nullptr);
  InstalarFabricaVentana("TfrmPruebaVentana", [](QWidget* padre) { return new QDialog(padre); });
  EXPECT_TRUE(HayFabricaVentana("TfrmPruebaVentana"));
  QWidget padre;
  // The parent on the stack owns the new dialog and deletes it at the end of the test, so no
  // delete is needed.
  QWidget* v = CrearVentana("TfrmPruebaVentana", &padre);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->parent(), &padre);
  // A factory that throws must give a null window, without the exception reaching the caller.
  InstalarFabricaVentana("TfrmPruebaFalla", [](QWidget*) -> QWidget* { throw std::runtime_error("falla"); });
  EXPECT_EQ(CrearVentana("TfrmPruebaFalla"), nullptr);
  // An empty function unregisters the name; the registry outlives this test, so leftovers would be
  // seen by later ones.
  InstalarFabricaVentana("TfrmPruebaVentana", {});
  InstalarFabricaVentana("TfrmPruebaFalla", {});
  EXPECT_FALSE(HayFabricaVentana("TfrmPruebaVentana"));

  struct Caso {
    QStringList argumentos;
    bool kiosco;
  };
  // The last case has --fullscreen in first place, where the program name goes, so it does not
  // count as an option and the result is false.
  for (const Caso& c : {Caso{{"mostrova"}, false}, Caso{{"mostrova", "--fullscreen"}, true}, Caso{{"mostrova", "-F"}, true},
                        Caso{{"mostrova", "-u", "ana@demo"}, false}, Caso{{"--fullscreen"}, false}})
    EXPECT_EQ(ArgumentoPantallaCompleta(c.argumentos), c.kiosco) << c.argumentos.join(' ').toStdString();

  EXPECT_EQ(TfrmMain::DireccionWebApp("  ejemplo.com "), "https://ejemplo.com");
  EXPECT_EQ(TfrmMain::DireccionWebApp("http://a.test"), "http://a.test");
  EXPECT_EQ(TfrmMain::DireccionWebApp("https://b.test/x"), "https://b.test/x");
}
