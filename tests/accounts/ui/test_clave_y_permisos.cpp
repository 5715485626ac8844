// The password change against the local stand-in of the cloud, and the authorising login on the
// account's local operators.
#include "accounts/ucambioclave.h"
#include "accounts/ui/uChangePass.h"
#include "accounts/ui/uLoginPermisos.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "dialogs/ulogin_logica.h"
#include "settings/udatosempresa.h"
#include "tests/support/cuentas_prueba.h"
#include "tests/sync/nube_prueba.h"

#include <QLineEdit>

namespace {

class ClaveYPermisos : public EntornoCuentas {
protected:
  void SetUp() override {
    EntornoCuentas::SetUp();
    if (HasFatalFailure()) return;
    Ejecutar(QStringLiteral("DELETE FROM Operadores"));
    Ejecutar(QStringLiteral("INSERT INTO Operadores (id, soperador, sclave, bactivo) VALUES ('o1', 'super', %1, 'T'), "
                            "('o2', 'mayus', %2, 'T')")
                 .arg(QuotedStr(DigestoClave(QStringLiteral("clave1"))), QuotedStr(DigestoClave(QStringLiteral("clave2")).toUpper())));
  }
  struct TPrincipal : TVentanaPrincipalCuentas {
    QList<int> Terminado;
    void TerminarPrograma(int Codigo) override { Terminado << Codigo; }
  };
};

TEST_F(ClaveYPermisos, LoginAutorizanteSobreLosOperadoresLocales) {
  const struct {
    const char *login, *clave;
    bool valido;
    const char* error;
  } casos[] = {{"super@prueba", "clave1", true, ""},
               {"super@PRUEBA", "clave1", true, ""},
               {"super@prueba", "otra", false, "Password incorrecto."},
               {"mayus@prueba", "clave2", false, "Password incorrecto."},  // a digest in upper case never matches
               {"nadie@prueba", "clave1", false, "No se puede validar el usuario. Revise el nombre de usuario ingresado."},
               {"super", "clave1", false, ""},              // no realm: no file, no text
               {"super@../prueba", "clave1", false, ""},    // a realm outside the data folder
               {"super@otra", "clave1", false, ""}};        // a realm without a database
  for (const auto& c : casos) {
    QString error = QStringLiteral("x");
    EXPECT_EQ(VerificoOperadorLocal(QLatin1String(c.login), QLatin1String(c.clave), error), c.valido) << c.login;
    EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.login;
  }
  // The check never changes who is logged in.
  EXPECT_EQ(UsuarioLogin, QStringLiteral("cajero@prueba"));

  // The window keeps itself open on a refusal and shows the text; OK gives the user entered.
  TfrmLoginPermisos v;
  EXPECT_EQ(v.edtUsuario->text(), QStringLiteral("cajero@prueba"));
  v.edtUsuario->setText(QStringLiteral("super@prueba"));
  v.edtPassword->setText(QStringLiteral("mala"));
  v.btnEntrarClick();
  EXPECT_EQ(v.result(), mrNone);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("Password incorrecto."));
  v.edtPassword->setText(QStringLiteral("clave1"));
  v.btnEntrarClick();
  EXPECT_EQ(v.result(), mrOk);

  Ejecutar(QStringLiteral("DROP TABLE Operadores"));
  QString error;
  EXPECT_FALSE(VerificoOperadorLocal(QStringLiteral("super@prueba"), QStringLiteral("clave1"), error));
  EXPECT_EQ(error, QStringLiteral("No existen datos de operadores de manera local para validarlos. Conecte el sistema a Internet."));
}

TEST_F(ClaveYPermisos, CambioDeClaveContraLaNubeLocal) {
  auto nube = std::make_unique<TNubeLocal>(Carpeta() + QStringLiteral("/nube"), QStringLiteral("demo"));
  ASSERT_GT(nube->Iniciar(), 0);
  ApuntarClienteANube(*nube);
  auto principal = std::make_shared<TPrincipal>();
  InstalarVentanaPrincipalCuentas(principal);
  sEMail = QStringLiteral("admin@127.0.0.1");
  UsuarioLogin = QStringLiteral("admin@demo");
  ClaveLogin = QStringLiteral("demo1234");
  QString error;
  EstablecerTokenApi(ObtenerToken(UsuarioLogin, ClaveLogin, error));

  TfrmChangePass v;
  auto escribir = [&v](const char* a, const char* n, const char* r) {
    v.edtOldPassword->setText(QLatin1String(a));
    v.edtNewPassword->setText(QLatin1String(n));
    v.edtNewPassword2->setText(QLatin1String(r));
  };
  // Two problems in one message.
  escribir("", "nueva1", "nueva2");
  v.actGrabarExecute();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("Verifique los datos ingresados\r\n- Contraseña Actual\r\n"
                                                  "- La Contraseña nueva no coincide con su segundo ingreso.\r\n"));
  // A wrong current password keeps the window and the password.
  escribir("equivocada", "otra5678", "otra5678");
  v.actGrabarExecute();
  EXPECT_EQ(v.result(), mrNone);
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("Ocurrio el siguiente error: \r\n"))) << mensajes.back().Texto.toStdString();
  EXPECT_EQ(ClaveLogin, QStringLiteral("demo1234"));
  // The change: the new password logs in, and the held password and token follow it.
  escribir("demo1234", "otra5678", "otra5678");
  v.actGrabarExecute();
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(ClaveLogin, QStringLiteral("otra5678"));
  EXPECT_EQ(ClaveNube(), QStringLiteral("otra5678"));
  EXPECT_FALSE(TokenApiVacio());
  EXPECT_NE(ObtenerToken(QStringLiteral("admin@demo"), QStringLiteral("otra5678"), error), QStringLiteral("login failed"));
  EXPECT_TRUE(principal->Terminado.isEmpty());

  // Taken by the cloud, but the login name then gets no token: the program ends with 0.
  UsuarioLogin = QStringLiteral("inactivo@demo");
  TfrmChangePass w;
  w.edtOldPassword->setText(QStringLiteral("otra5678"));
  w.edtNewPassword->setText(QStringLiteral("tercera9"));
  w.edtNewPassword2->setText(QStringLiteral("tercera9"));
  w.actGrabarExecute();
  EXPECT_EQ(principal->Terminado, QList<int>{0});
  EXPECT_TRUE(mensajes.back().Texto.startsWith(kErrorCriticoCuenta)) << mensajes.back().Texto.toStdString();

  InstalarVentanaPrincipalCuentas(nullptr);
  DesapuntarCliente();
  sEMail.clear();
  ClaveLogin.clear();
  nube->Detener();
}

}  // namespace
