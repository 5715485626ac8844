// The operator's login: a new account against the local stand-in of the cloud, an existing one
// with the cloud gone, the lock-outs, the start options, the remembered password, the copy
// already running on an account and the hidden data wipe.
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"

#include "dialogs/ulogin.h"
#include "dialogs/ulogin_logica.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/dmConexion.h"
#include "data/globales_backup.h"
#include "data/uunicainstancia.h"
#include "records/registros.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "tools/nube-local/servidor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <unistd.h>

namespace {

// Started again by a test as a live copy of the program: it waits until its input closes.
const bool kCopiaViva = [] {
  if (qEnvironmentVariableIsSet("MOSTROVA_PRUEBA_COPIA_VIVA")) {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    std::_Exit(0);
  }
  return false;
}();

// The shared login fixture, plus the data-wipe and backup windows this file installs, and the
// first login checked step by step.
class LoginPrueba : public EntornoIngreso {
protected:
  void TearDown() override {
    InstalarVentanaLimpiarDatos({});
    InstalarVentanaRecuperarBackup({});
    EntornoIngreso::TearDown();
  }

  // The first login of admin@demo through the logic, waiting for the initial synchronisation.
  void CrearCuentaDemo() {
    TLogin login;
    login.EsperaAlFinalizarMs = 0;
    QSignalSpy cerrar(&login, &TLogin::Cerrar);
    login.Entrar("admin@demo", "demo1234");
    ASSERT_TRUE(login.HaySincronizacionInicial()) << Textos().toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(cerrar.count(), 1, kEsperaSincronizacionMs);
    ASSERT_EQ(cerrar.at(0).at(0).toInt(), mrOk) << Textos().toStdString();
    mensajes.clear();
  }

  QStringList TextosLista() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t;
  }
  QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
};

}  // namespace

// --- Pieces -----------------------------------------------------------------------------------------

TEST(LoginPiezas, NombreRealmDigestosYOpciones) {
  EXPECT_EQ(SepararNombreLogin("ana@Demo").Usuario, "ana");
  EXPECT_EQ(SepararNombreLogin("ana@Demo").Realm, "Demo");
  EXPECT_EQ(SepararNombreLogin("ana").Realm, "");
  EXPECT_EQ(SepararNombreLogin("a@b@c").Realm, "b");
  for (const char* malo : {"", " ", "../otra", "a/b", ".oculta", "a\\b", "ñandú", "x y"}) EXPECT_FALSE(RealmValido(malo)) << malo;
  for (const char* bueno : {"demo", "Mi-Empresa_2", "empresa.com"}) EXPECT_TRUE(RealmValido(bueno)) << bueno;

  const QString md5 = DigestoClave("demo1234");
  EXPECT_EQ(md5, QString::fromLatin1(QCryptographicHash::hash("demo1234", QCryptographicHash::Md5).toHex()));
  EXPECT_EQ(md5.size(), 32);
  EXPECT_TRUE(DigestosIguales(md5, md5));
  EXPECT_FALSE(DigestosIguales(md5, md5.toUpper()));  // the stored text is compared exactly
  EXPECT_FALSE(DigestosIguales(md5, md5.left(31)));
  EXPECT_FALSE(DigestosIguales(md5, QString()));

  struct Caso {
    QStringList argumentos;
    std::optional<QString> usuario, clave;
    bool completa;
  };
  const Caso casos[] = {
      {{"mostrova"}, std::nullopt, std::nullopt, false},
      {{"mostrova", "--username", "ana@demo", "--password", "x y"}, QString("ana@demo"), QString("x y"), false},
      {{"mostrova", "-u", "ana@demo", "-p", "clave", "-F"}, QString("ana@demo"), QString("clave"), true},
      {{"mostrova", "--fullscreen", "--debug-log", "archivo"}, std::nullopt, std::nullopt, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos.join(' ').toStdString());
    const TOpcionesLogin o = LeerOpcionesLogin(c.argumentos);
    EXPECT_EQ(o.Usuario, c.usuario);
    EXPECT_EQ(o.Clave, c.clave);
    EXPECT_EQ(o.PantallaCompleta, c.completa);
  }
  for (const char* si : {"CONFIRMO", " confirmo ", "Confirmo"}) EXPECT_TRUE(EsPalabraConfirmacion(si));
  for (const char* no : {"", "CONFIRMA", "CONFIRMO YA"}) EXPECT_FALSE(EsPalabraConfirmacion(no));
}

// --- A new account against the stand-in -------------------------------------------------------------

// On an empty data folder admin@demo logs in through the window: the encrypted account file is
// made, the first configuration binds the demo point of sale, the initial synchronisation fills
// the tables, the settings are loaded and the window closes with OK.
TEST_F(LoginPrueba, PrimerIngresoCreaLaCuentaSincronizaYEntrega) {
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  DesapuntarCliente();  // the login reads the cloud's address from the settings file
  const QString archivo = CarpetaDatos() + "demo";
  ASSERT_FALSE(QFile::exists(archivo));

  TfrmLogin ventana(nullptr, {"mostrova"});
  ventana.tmrAutoLogin.stop();
  ventana.show();
  ventana.edtUsuario->Edit->setText("admin@demo");
  ventana.edtPassword->Edit->setText("demo1234");
  ventana.chkRecordar->setChecked(true);
  ventana.ActionLogin->trigger();
  ASSERT_TRUE(ventana.Login.HaySincronizacionInicial()) << Textos().toStdString();
  EXPECT_FALSE(ventana.btnEntrar->isEnabled());
  EXPECT_FALSE(ventana.edtUsuario->isEnabled());
  EXPECT_TRUE(ventana.ProgressBar->isVisible());
  // Leaving while the synchronisation runs is asked; No keeps the window.
  respuesta = [](const TSolicitudMensaje&) { return TBoton::No; };
  ventana.ActionSalir->trigger();
  EXPECT_EQ(TextosLista(), QStringList({"¿Confirma que desea salir?"}));
  EXPECT_EQ(ventana.result(), mrNone);
  mensajes.clear();
  QTRY_COMPARE_WITH_TIMEOUT(ventana.result(), mrOk, kEsperaSincronizacionMs);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  // The account's database exists and is encrypted.
  QFile bd(archivo);
  ASSERT_TRUE(bd.open(QIODevice::ReadOnly));
  EXPECT_FALSE(bd.read(16).startsWith("SQLite format 3"));
  EXPECT_TRUE(ElModeloEstaOK());
  EXPECT_EQ(CuentoRegistros("Configuracion"), 1);
  EXPECT_GT(CuentoRegistros("Productos"), 0);
  EXPECT_GT(CuentoRegistros("Operadores"), 0);
  if (ExisteTabla("Registro")) {
    EXPECT_EQ(Valor("SELECT count(*) FROM Registro WHERE code = 1 AND message = 'Login'"), "1");
  }
  // The login values and the cloud client's state.
  EXPECT_EQ(UsuarioLogin, "admin@demo");
  EXPECT_EQ(RealmEmpresa, "demo");
  EXPECT_TRUE(LoginEnNube);
  EXPECT_FALSE(TokenNube.isEmpty());
  EXPECT_EQ(TokenApi(), TokenNube);
  EXPECT_FALSE(FechaHoraLogin.EsNula());
  EXPECT_EQ(idPV, 1);
  // Remembered: the settings keep the protected form only.
  EXPECT_EQ(lastuser, "admin@demo");
  EXPECT_NE(lastpass, "demo1234");
  EXPECT_EQ(DesencriptarTexto(lastpass), "demo1234");
  // The password never reached a log file.
  for (const QFileInfo& fi : QDir(CarpetaLog()).entryInfoList(QDir::Files)) {
    QFile f(fi.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("demo1234")) << fi.fileName().toStdString();
  }
}

// --- An existing account ----------------------------------------------------------------------------

// The cloud refuses a password the local table still accepts: the login goes on the online road
// (model check) and succeeds. Then, with the cloud stopped, the local table decides every case.
TEST_F(LoginPrueba, CuentaExistenteDecideLaTablaLocal) {
  IniciarNube("usuarios");
  ApuntarConfiguracionComoInstalacion();
  DesapuntarCliente();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  ASSERT_EQ(Valor("SELECT bActivo FROM Operadores WHERE sOperador = 'inactivo'"), "F");

  {
    SCOPED_TRACE("la nube rechaza, la tabla local acepta");
    Ejecutar("UPDATE Operadores SET sClave = '" + DigestoClave("local-1") + "' WHERE sOperador = 'admin'");
    TLogin login;
    QSignalSpy cerrar(&login, &TLogin::Cerrar);
    login.Entrar("admin@demo", "local-1");
    ASSERT_EQ(cerrar.count(), 1) << Textos().toStdString();
    EXPECT_EQ(cerrar.at(0).at(0).toInt(), mrOk);
    EXPECT_FALSE(LoginEnNube);
    QFile log(CarpetaLog() + "login.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lineas = log.readAll();
    EXPECT_TRUE(lineas.contains("No se puede hacer login online [admin@demo] Error:ERROR READING DATA 4xx: login failed"));
    EXPECT_FALSE(lineas.contains("local-1"));
  }

  {
    SCOPED_TRACE("la nube dice inactivo o sin verificar: no decide la fila local");
    Ejecutar("UPDATE Operadores SET bActivo = 'T' WHERE sOperador = 'inactivo'");
    const std::pair<const char*, QString> casos[] = {{"inactivo@demo", kUsuarioInactivo},
                                                     {"sinverificar@demo", kCuentaNoVerificada}};
    for (const auto& [nombre, texto] : casos) {
      SCOPED_TRACE(nombre);
      mensajes.clear();
      TLogin login;
      QSignalSpy cerrar(&login, &TLogin::Cerrar);
      login.Entrar(nombre, "demo1234");
      ASSERT_FALSE(mensajes.empty());
      EXPECT_EQ(mensajes[0].Texto, texto);
      EXPECT_EQ(cerrar.count(), 0);
    }
    Ejecutar("UPDATE Operadores SET bActivo = 'F' WHERE sOperador = 'inactivo'");
  }

  nube->Detener();
  LiberarConexionGlobal();
  mensajes.clear();

  {
    SCOPED_TRACE("sin nube: ingreso local");
    TLogin login;
    login.Recordar = false;
    QSignalSpy cerrar(&login, &TLogin::Cerrar);
    login.Entrar("admin@demo", "local-1");
    ASSERT_EQ(cerrar.count(), 1) << Textos().toStdString();
    EXPECT_EQ(cerrar.at(0).at(0).toInt(), mrOk);
    EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
    EXPECT_TRUE(TokenNube.isEmpty());
    EXPECT_TRUE(lastpass.isEmpty());
    EXPECT_EQ(UsuarioLogin, "admin@demo");
  }

  {
    SCOPED_TRACE("usuario inactivo");
    mensajes.clear();
    TLogin login;
    login.Entrar("inactivo@demo", "demo1234");
    ASSERT_GE(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Texto, "El usuario está inactivo.");
    EXPECT_EQ(mensajes[0].Titulo, "Información");
    EXPECT_EQ(IntentosFallidosLogin, 0);
  }

  {
    SCOPED_TRACE("claves equivocadas: esperas de 2, 4 y 8 segundos, la ventana sigue");
    TLogin login;
    QSignalSpy cerrar(&login, &TLogin::Cerrar);
    QSignalSpy habilitar(&login, &TLogin::EntrarHabilitado);
    for (int segundos : {2, 4, 8}) {
      mensajes.clear();
      login.Entrar("admin@demo", "equivocada");
      ASSERT_EQ(TextosLista(), QStringList({"Verifique los datos ingresados", TextoEsperaBloqueo(segundos)}));
      EXPECT_TRUE(login.TimerEntrarEnabled.isActive());
      EXPECT_EQ(habilitar.last().at(0).toBool(), false);
      login.TimerEntrarEnabled.stop();
      login.TimerEntrarEnabledTimer();  // the lock-out ends
      EXPECT_EQ(habilitar.last().at(0).toBool(), true);
    }
    EXPECT_EQ(IntentosFallidosLogin, 0);
    EXPECT_EQ(cerrar.count(), 0);
  }

  {
    SCOPED_TRACE("un digesto guardado en mayúsculas no coincide");
    Ejecutar("UPDATE Operadores SET sClave = '" + DigestoClave("local-1").toUpper() + "' WHERE sOperador = 'admin'");
    mensajes.clear();
    TLogin login;
    QString error;
    EXPECT_FALSE(login.VerificoOperadorLocal("admin@demo", "local-1", error));
    EXPECT_EQ(error, "errorpass");
  }

  {
    SCOPED_TRACE("usuario desconocido: sin espera; el cuarto intento contado cierra");
    TLogin login;
    QSignalSpy cerrar(&login, &TLogin::Cerrar);
    QSignalSpy habilitar(&login, &TLogin::EntrarHabilitado);
    for (int i = 1; i <= 4; ++i) {
      mensajes.clear();
      login.Entrar("nadie@demo", "x");
      ASSERT_EQ(TextosLista(), QStringList({"El usuario y/o contraseña no son válidos"}));
      EXPECT_FALSE(login.TimerEntrarEnabled.isActive());
      EXPECT_EQ(habilitar.last().at(0).toBool(), true);
      EXPECT_EQ(IntentosFallidosLogin, i);
      EXPECT_EQ(cerrar.count(), i == 4 ? 1 : 0);
    }
    EXPECT_EQ(cerrar.at(0).at(0).toInt(), mrClose);
  }
}

// A damaged database: the login offers the last backup, then a fresh download, and sets the file
// aside so that the next login of admin rebuilds it from the cloud.
TEST_F(LoginPrueba, BaseDanadaOfreceBackupYLuegoInternet) {
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  DesapuntarCliente();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  nube->Detener();
  LiberarConexionGlobal();
  const QString archivo = CarpetaDatos() + "demo";
  for (const QString& extra : {archivo + "-wal", archivo + "-shm"}) QFile::remove(extra);
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(4096, 'z'));
  }
  mensajes.clear();
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  TLogin login;
  login.Entrar("admin@demo", "demo1234");
  QStringList preguntas;
  for (const auto& m : mensajes)
    if (m.Titulo == kTituloErrorGrave) preguntas << m.Texto;
  EXPECT_EQ(preguntas, QStringList({"La base de datos aparentemente esta corrupta. ¿Desea recuperar los datos desde el último "
                                    "backup?",
                                    "Recuperar desde backup no funcionó. ¿Desea recibir toda la informacion desde Internet "
                                    "del momento de la ultima sincronizacion?"}))
      << Textos().toStdString();
  EXPECT_FALSE(QFile::exists(archivo)) << Textos().toStdString();
  EXPECT_TRUE(QFile::exists(archivo + ".bak"));
  EXPECT_EQ(IntentosFallidosLogin, 1);
}

// A damaged database with a backup zip: the login offers the last backup, puts it back, and the
// operator logs in from the restored local table. The zip is read with the system's unzip, so
// its layout is the standard one.
TEST_F(LoginPrueba, BaseDanadaSeRecuperaDelUltimoBackup) {
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  DesapuntarCliente();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  nube->Detener();
  ASSERT_TRUE(HacerBackup());
  const QString zip = CarpetaBackup() + NombreUltimoBackupHecho();
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  ASSERT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
  EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n')).contains(QStringLiteral("demo.bak")));

  LiberarConexionGlobal();
  const QString archivo = CarpetaDatos() + "demo";
  for (const QString& extra : {archivo + "-wal", archivo + "-shm"}) QFile::remove(extra);
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(QByteArray(4096, 'z'));
  }
  mensajes.clear();
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : TBoton::Ok; };
  TLogin login;
  QSignalSpy cerrar(&login, &TLogin::Cerrar);
  login.Entrar("admin@demo", "demo1234");
  QStringList preguntas;
  for (const auto& m : mensajes)
    if (m.Titulo == kTituloErrorGrave) preguntas << m.Texto;
  EXPECT_EQ(preguntas, QStringList({"La base de datos aparentemente esta corrupta. ¿Desea recuperar los datos desde el último "
                                    "backup?"}))
      << Textos().toStdString();
  EXPECT_TRUE(QFile::exists(archivo + ".bak1"));  // the damaged file is kept beside the restored one
  // The next attempt reads the restored operators.
  mensajes.clear();
  login.Entrar("admin@demo", "demo1234");
  ASSERT_FALSE(cerrar.isEmpty()) << Textos().toStdString();
  EXPECT_EQ(cerrar.last().at(0).toInt(), mrOk) << Textos().toStdString();
}

// Names refused before any database or cloud access, and the first login of a new account on
// this computer, which only admin may do.
TEST_F(LoginPrueba, NombresInvalidosYPrimerIngresoSinAdmin) {
  struct Caso {
    const char* nombre;
    QString mensaje;
    int contados;
  };
  const Caso casos[] = {
      {"sinarroba", "Se produjo un error: Verifique los datos ingresados", 0},
      {"ana@", "Se produjo un error: Verifique los datos ingresados", 0},
      {"ana@../../etc", "Se produjo un error: Verifique los datos ingresados", 0},
      {"ana@nueva", kSeRequiereAdmin, 1},
  };
  TLogin login;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    mensajes.clear();
    login.Entrar(c.nombre, "x");
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes[0].Texto, c.mensaje);
    EXPECT_EQ(IntentosFallidosLogin, c.contados);
    EXPECT_TRUE(DataModule().ArchivoBaseDatos.isEmpty());
    EXPECT_EQ(ConexionGlobal, nullptr);
  }
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "nueva"));
  EXPECT_TRUE(QDir(CarpetaDatos() + "..").entryList({"etc*"}).isEmpty());
}

// The start options fill the fields and the login goes through; a remembered password fills
// them at creation and logs in by itself unless Shift+Ctrl were held.
TEST_F(LoginPrueba, OpcionesDeInicioYClaveRecordada) {
  IniciarNube("demo");
  ApuntarConfiguracionComoInstalacion();
  DesapuntarCliente();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  nube->Detener();
  LiberarConexionGlobal();
  lastuser.clear();
  lastpass.clear();

  {
    SCOPED_TRACE("opciones de la línea de órdenes");
    TfrmLogin ventana(nullptr, {"mostrova", "-u", " admin@demo ", "--password", "demo1234"});
    ventana.tmrAutoLogin.stop();
    ventana.show();
    EXPECT_EQ(ventana.TextoUsuario(), "admin@demo");
    EXPECT_EQ(ventana.TextoClave(), "demo1234");
    ventana.ActionLogin->trigger();
    EXPECT_EQ(ventana.result(), mrOk) << Textos().toStdString();
    EXPECT_TRUE(lastpass.isEmpty());  // not remembered
  }

  LiberarConexionGlobal();
  lastuser = "admin@demo";
  lastpass = EncriptarTexto("demo1234");
  {
    SCOPED_TRACE("Shift+Ctrl impiden el ingreso automático");
    TfrmLogin ventana(nullptr, {"mostrova"});
    ventana.tmrAutoLogin.stop();
    ventana.show();
    EXPECT_EQ(ventana.TextoUsuario(), "admin@demo");
    EXPECT_EQ(ventana.TextoClave(), "demo1234");
    EXPECT_TRUE(ventana.chkRecordar->isChecked());
    QTest::keyClick(&ventana, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(ventana.AutoLoginPermitido);
    ventana.tmrAutoLoginTimer();
    EXPECT_EQ(ventana.result(), mrNone);
  }
  {
    SCOPED_TRACE("ingreso automático");
    TfrmLogin ventana(nullptr, {"mostrova"});
    ventana.tmrAutoLogin.stop();
    ventana.show();
    ventana.tmrAutoLoginTimer();
    EXPECT_EQ(ventana.result(), mrOk) << Textos().toStdString();
    EXPECT_EQ(DesencriptarTexto(lastpass), "demo1234");
  }
}

// Salir, Escape and the title bar's close button end the window with Cancel.
TEST_F(LoginPrueba, SalirYCerrarDanCancelar) {
  {
    QFile f(ArchivoConfiguracionPrincipal());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{}");
  }
  for (int forma = 0; forma < 3; ++forma) {
    SCOPED_TRACE(forma);
    TfrmLogin ventana(nullptr, {"mostrova"});
    ventana.tmrAutoLogin.stop();
    ventana.show();
    if (forma == 0) ventana.btnSalir->click();
    else if (forma == 1) QTest::keyClick(&ventana, Qt::Key_Escape);
    else ventana.close();
    EXPECT_EQ(ventana.result(), mrCancel);
    EXPECT_FALSE(ventana.isVisible());
  }
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// --- One copy per account ---------------------------------------------------------------------------

// A live copy holds demo's lock: the login asks, Cancel stops before anything is touched, OK
// ends the other copy and takes the lock. Another account is not asked about.
TEST_F(LoginPrueba, OtraCopiaEnLaMismaCuentaPregunta) {
  QProcess copia;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("MOSTROVA_PRUEBA_COPIA_VIVA", "1");
  copia.setProcessEnvironment(entorno);
  copia.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(copia.waitForStarted());
  const QString bloqueo = CarpetaDatos() + "demo.lck";
  {
    QFile f(bloqueo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(copia.processId()) + "\r\n");
  }
  const QString pregunta = "Ya se está ejecutando Mostrova ¿Ejecutar de todas formas?";

  TLogin login;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  login.Entrar("admin@demo", "demo1234");
  ASSERT_EQ(TextosLista(), QStringList({pregunta}));
  EXPECT_TRUE(UnicaInstancia->Nombre.isEmpty());
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "demo"));
  EXPECT_EQ(copia.state(), QProcess::Running);

  mensajes.clear();
  respuesta = nullptr;
  login.Entrar("admin@otra", "demo1234");  // no cloud here: the local check decides
  EXPECT_FALSE(TextosLista().contains(pregunta));
  EXPECT_TRUE(QFile::exists(CarpetaDatos() + "otra.lck"));

  mensajes.clear();
  login.TimerEntrarEnabled.stop();
  respuesta = [](const TSolicitudMensaje& s) { return s.Botones == TJuegoBotones::OkCancelar ? TBoton::Ok : TBoton::No; };
  login.Entrar("admin@demo", "demo1234");
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes[0].Texto, pregunta);
  EXPECT_TRUE(copia.waitForFinished(30000));
  QFile f(bloqueo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readLine().trimmed().toLongLong(), qint64(QCoreApplication::applicationPid()));
  // The lock of the earlier attempt on the other account was given back.
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "otra.lck"));
}

// --- The hidden data wipe ---------------------------------------------------------------------------

TEST_F(LoginPrueba, LimpiezaOcultaConservaClavesYCarpetas) {
  const QString d = CarpetaDatos();
  QDir().mkpath(d + "backup");
  auto crear = [](const QString& ruta) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ruta.endsWith(".json") ? "{}" : "x");
  };
  for (const char* n : {"demo", "demo-wal", "demo.lck", "config.json", "demo_listas.json", "clave_bd", "clave_textos",
                        "backup/demo20240101000000.zip"})
    crear(d + n);

  TfrmLogin ventana(nullptr, {"mostrova"});
  ventana.tmrAutoLogin.stop();
  ventana.show();
  EXPECT_FALSE(ventana.imgWipeData->isVisible());
  for (int i = 0; i < 5; ++i) ventana.lblInfoClick();
  EXPECT_TRUE(ventana.imgWipeData->isVisible());

  struct Caso {
    QString texto;
    bool borrarConfiguracion;
    QStringList quedan;
  };
  const Caso casos[] = {
      {"confirma", false, {"clave_bd", "clave_textos", "config.json", "demo", "demo-wal", "demo.lck", "demo_listas.json"}},
      {" confirmo ", false, {"clave_bd", "clave_textos", "config.json", "demo_listas.json"}},
      {"CONFIRMO", true, {"clave_bd", "clave_textos"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    mensajes.clear();
    InstalarVentanaLimpiarDatos([&](QWidget*) { return TConfirmacionLimpieza{c.texto, c.borrarConfiguracion}; });
    ventana.imgWipeDataClick();
    QStringList quedan = QDir(d).entryList(QDir::Files);
    quedan.removeAll("config_backup.json");  // the settings load of the window may leave its copy
    quedan.sort();
    EXPECT_EQ(quedan, c.quedan);
    EXPECT_TRUE(QFile::exists(d + "backup/demo20240101000000.zip"));
    if (EsPalabraConfirmacion(c.texto))
      EXPECT_EQ(TextosLista(), QStringList({"Se Limpiaron los datos correctamente."}));
    else
      EXPECT_TRUE(mensajes.empty());
  }
}
