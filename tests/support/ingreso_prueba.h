#pragma once
// A login from nothing against the local stand-in of the cloud: the questions of the program
// answered by the test and kept, the single-instance guard in place, the settings file pointed
// at the stand-in, and the demo account created by a first login with its initial
// synchronisation. For the tests of the dialogs folder (it needs the login's target).

#include "dialogs/ulogin_logica.h"
#include "kit/uformbase.h"
#include "data/uunicainstancia.h"
#include "settings/uarchivoconfiguracion.h"
#include "tests/sync/nube_prueba.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

// One press of the login button; true when the window would close with OK (waiting up to EsperaMs
// for an initial synchronisation the attempt started).
inline bool EntrarEnLogin(const QString& nombre, const QString& clave, int EsperaMs = 240000) {
  TLogin login;
  login.EsperaAlFinalizarMs = 0;
  QSignalSpy cerrar(&login, &TLogin::Cerrar);
  login.Entrar(nombre, clave);
  if (login.HaySincronizacionInicial()) (void)QTest::qWaitFor([&] { return !cerrar.isEmpty(); }, EsperaMs);
  return !cerrar.isEmpty() && cerrar.last().at(0).toInt() == mrOk;
}

class EntornoIngreso : public EntornoNube {
protected:
  static constexpr int kEsperaSincronizacionMs = 240000;

  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    ClaveLogin.clear();
    RecordarLogin = false;
    UnicaInstancia = new TUnicaInstancia();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return respuesta ? respuesta(s) : BotonPorDefecto(s.Botones);
    });
  }
  void TearDown() override {
    delete UnicaInstancia;
    UnicaInstancia = nullptr;
    ClaveLogin.clear();
    TokenNube.clear();
    EntornoNube::TearDown();
  }

  // The stand-in running, config.json pointed at it as a fresh installation has it (the "local"
  // section, as nube-local --apuntar-config writes it), and the client's globals cleared: the
  // login finds the cloud in the file.
  void IniciarNubeEnConfiguracion(const QString& semilla = QStringLiteral("demo")) {
    IniciarNube(semilla);
    ApuntarConfiguracionComoInstalacion();
  }

  // One press of the login button; true when the window would close with OK (waiting for an
  // initial synchronisation the attempt started).
  bool Entrar(const QString& nombre, const QString& clave) { return EntrarEnLogin(nombre, clave, kEsperaSincronizacionMs); }

  // The first login of admin@demo, which makes the account's database and synchronises it.
  void CrearCuentaDemo() {
    ASSERT_TRUE(Entrar(QStringLiteral("admin@demo"), QStringLiteral("demo1234"))) << Textos().toStdString();
    mensajes.clear();
  }

  QString Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t.join(QStringLiteral(" | "));
  }

  std::vector<TSolicitudMensaje> mensajes;
  std::function<TBoton(const TSolicitudMensaje&)> respuesta;
};
