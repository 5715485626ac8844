// The backup windows on real backup zips of an encrypted database and a fake removable drive,
// and the permission pattern of a window that adapts to the operator. Every question is
// answered through the modal seam; windows are shown non-modally.
#include "tests/support/entorno.h"

#include "data/globales_esquema.h"
#include "settings/ubackupexterno.h"
#include "dialogs/ubackups.h"
#include "kit/upermisos_ui.h"
#include "settings/uunidades.h"
#include "settings/variables_configuracion.h"

#include "kit/ThemeButton.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <functional>

namespace {

// Every request is logged before it is answered, so a test can check both the order of the
// messages and how many there were.
class VentanasBackup : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    EstablecerClaveBaseDatos(QStringLiteral("clave-de-esta-instalacion"));
    // While m_respuesta is empty the default button of the request's set is returned, so a test
    // that sets no answer still gets past each question without blocking.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      m_mensajes.append(s);
      return m_respuesta ? m_respuesta(s) : BotonPorDefecto(s.Botones);
    });
    // No drive unless a test mounts one.
    Escribir(Carpeta() + "/montajes", "");
    // Both paths lie in the temporary folder, so the drives of the machine that runs the tests do
    // not show up in the lists. The sys folder is only filled by MontarPendrive.
    AsignarOrigenUnidades(Carpeta() + "/montajes", Carpeta() + "/sys");
  }
  void TearDown() override {
    // Done before the base class tears down, because the paths point into the folder of this test.
    AsignarOrigenUnidades(QString(), QString());
    EntornoDatos::TearDown();
  }
  // Creates the parent folders and replaces an existing file. The void return type is required by
  // ASSERT_TRUE, which leaves only this helper: on a failed open the test is marked as failed, but
  // the caller goes on.
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  // A removable drive mounted at <temporary folder>/usb; its root with a trailing "/".
  QString MontarPendrive() {
    const QString usb = Carpeta() + "/usb";
    QDir().mkpath(usb);
    // Replaces the empty table of SetUp with one line in the layout of Linux mountinfo: the mount
    // point is the fifth field, and the file system and device follow the " - ".
    Escribir(Carpeta() + "/montajes", ("36 25 8:17 / " + usb + " rw,relatime shared:1 - vfat /dev/sdb1 rw\n").toUtf8());
    // In sysfs a partition is a folder inside its disk, and the removable flag belongs to the
    // disk. For /dev/sdb1 the flag is therefore in sdb/removable, not in sdb/sdb1.
    QDir().mkpath(Carpeta() + "/sys/block/sdb/sdb1");
    Escribir(Carpeta() + "/sys/block/sdb/removable", "1\n");
    return usb + "/";
  }
  // Needs an open global connection and an existing table A. A value that is not a number would
  // read as 0 rows.
  qint64 Filas() { return ObtenerValorQueryDesdeFS("SELECT count(*) FROM A").toLongLong(); }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : m_mensajes) r << m.Texto;
    return r;
  }
  static QStringList Items(QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
  }

  QList<TSolicitudMensaje> m_mensajes;
  std::function<TBoton(const TSolicitudMensaje&)> m_respuesta;
};

}  // namespace

// Each state has its own row count: the 09:30 zip holds 1 row, the 09:31 zip holds 2 and the live
// database 3. Filas() therefore tells which of them is in place.
TEST_F(VentanasBackup, RecuperarDesdeElZipElegidoRestauraEsaBase) {
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE A (id INTEGER PRIMARY KEY)");
  Ejecutar("INSERT INTO A VALUES (1)");
  ASSERT_TRUE(HacerBackup());
  // The zip name carries the time down to the second. One minute later the second backup becomes
  // prueba20240510093100.zip; with the clock still, both would have the same name.
  reloj.Avanzar(60000);
  Ejecutar("INSERT INTO A VALUES (2)");
  ASSERT_TRUE(HacerBackup());
  Ejecutar("INSERT INTO A VALUES (3)");

  TfrmRecuperarBackup ventana;
  ventana.show();
  EXPECT_EQ(ventana.lblRealm->text(), QStringLiteral("Recuperar desde backup para empresa: prueba"));
  EXPECT_EQ(Items(ventana.lbUnidades), QStringList({"Mostrova=" + CarpetaDatos()}));
  const QString nuevo = CarpetaBackup() + "prueba20240510093100.zip";
  const QString viejo = CarpetaBackup() + "prueba20240510093000.zip";
  // Newest first. This is an ASSERT because the steps below pick row 1 as the older zip.
  ASSERT_EQ(Items(ventana.lbArchivos), QStringList({nuevo, viejo}));
  EXPECT_TRUE(ventana.actRecuperar->isEnabled());

  // Cancelling the question restores nothing.
  ventana.lbArchivos->setCurrentRow(1);
  m_respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  ventana.actRecuperar->trigger();
  EXPECT_EQ(Filas(), 3);
  EXPECT_TRUE(ventana.isVisible());

  // Drops the cancelled question, so that index 0 is the question of the second attempt and index
  // 1 its outcome.
  m_mensajes.clear();
  m_respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  ventana.actRecuperar->trigger();
  ASSERT_EQ(m_mensajes.size(), 2);
  EXPECT_EQ(m_mensajes[0].Titulo, QStringLiteral("Recuperar desde Backup"));
  EXPECT_EQ(m_mensajes[0].Tipo, TTipoMensaje::Confirmacion);
  EXPECT_EQ(m_mensajes[0].Botones, TJuegoBotones::OkCancelar);
  EXPECT_EQ(m_mensajes[0].Texto,
            "¿Recuperar base de datos de la empresa \"prueba\" desde el archivo \"" + viejo + "\"?");
  EXPECT_EQ(m_mensajes[1].Titulo, QStringLiteral("Información"));
  EXPECT_EQ(m_mensajes[1].Texto, "Se ha recuperado correctamente el backup de \"prueba\" desde \"" + viejo + "\".");
  EXPECT_EQ(ventana.result(), mrOk);
  // The count goes through a connection opened after the restore. One row means the chosen 09:30
  // zip; the newer one would give 2.
  AbrirBaseGlobal();
  EXPECT_EQ(Filas(), 1);
}

TEST_F(VentanasBackup, RecuperarUnZipDanadoAvisaYLaVentanaSigueAbierta) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE A (id INTEGER PRIMARY KEY)");
  Ejecutar("INSERT INTO A VALUES (1)");
  // The name follows the pattern of the account, so the file is listed and can be chosen; its
  // content only matters once the restore tries to read it.
  Escribir(CarpetaBackup() + "prueba20240101000000.zip", "no es un zip");
  TfrmRecuperarBackup ventana;
  ventana.show();
  // The same answer serves the question and the error message that follows it.
  m_respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  ventana.actRecuperar->trigger();
  ASSERT_EQ(m_mensajes.size(), 2);
  EXPECT_EQ(m_mensajes[1].Tipo, TTipoMensaje::Error);
  EXPECT_EQ(m_mensajes[1].Texto, QStringLiteral("No se pudo recuperar desde backup."));
  EXPECT_TRUE(ventana.isVisible());
  // The test accepts a connection left open or closed by the failed restore. What it requires is
  // that the original row can still be read.
  if (!ConexionGlobal || !ConexionGlobal->Connected()) AbrirBaseGlobal();
  EXPECT_EQ(Filas(), 1);
}

TEST_F(VentanasBackup, RecuperarDesdeUnDiscoListaSoloLosZipsDeLaCuenta) {
  const QString raiz = MontarPendrive();
  // The content is just the word "zip": the list goes by file name and account, so no real archive
  // is needed. The second file belongs to another account and must stay out.
  Escribir(raiz + "backup/prueba20240102000000.zip", "zip");
  Escribir(raiz + "backup/otra20240103000000.zip", "zip");
  TfrmRecuperarBackup ventana;
  ventana.show();
  // The data folder holds none: nothing to restore.
  EXPECT_EQ(Items(ventana.lbUnidades), QStringList({"Mostrova=" + CarpetaDatos(), "Pendrive=" + raiz}));
  EXPECT_EQ(ventana.lbArchivos->count(), 0);
  EXPECT_FALSE(ventana.actRecuperar->isEnabled());
  // Triggering a disabled QAction does nothing, so not even the question appears.
  ventana.actRecuperar->trigger();
  EXPECT_TRUE(m_mensajes.isEmpty());

  // Moving to the drive has to refill the file list and enable the action again, without reopening
  // the window.
  ventana.lbUnidades->setCurrentRow(1);
  EXPECT_EQ(Items(ventana.lbArchivos), QStringList({raiz + "backup/prueba20240102000000.zip"}));
  EXPECT_TRUE(ventana.actRecuperar->isEnabled());
}

TEST_F(VentanasBackup, CopiaExternaSinBackupsOSinDiscosTerminaConCancelar) {
  {
    TfrmBackupExterno ventana;
    // Zips and drives are both lacking here, yet only the message about the zips is shown: that
    // check comes first.
    EXPECT_FALSE(ventana.Utilizable());
    // Nobody closes this window, so exec has to return by itself; otherwise the test would hang
    // here.
    EXPECT_EQ(ventana.exec(), mrCancel);
    EXPECT_EQ(Textos(), QStringList({"No se encontraron archivos de backup. Haga un backup con el botón \"Ahora\" y "
                                     "vuelva a intentarlo."}));
  }
  m_mensajes.clear();
  // With a zip present the first check passes and the lack of a drive becomes the reason for
  // closing.
  Escribir(CarpetaBackup() + "prueba20240101000000.zip", "zip");
  TfrmBackupExterno ventana;
  EXPECT_EQ(ventana.exec(), mrCancel);
  EXPECT_EQ(Textos(), QStringList({"No se encontraron unidades USB conectadas para hacer el backup externo."}));
}

TEST_F(VentanasBackup, CopiaExternaCopiaLosCuatroMasNuevosAlDiscoElegido) {
  const QString raiz = MontarPendrive();
  // Gives prueba20240301000000.zip to prueba20240306000000.zip, so the four newest are those of
  // days 3 to 6.
  for (int dia = 1; dia <= 6; ++dia) Escribir(CarpetaBackup() + "prueba2024030" + QString::number(dia) + "000000.zip", "zip");
  // Newer than all the others but of another account: if the account were not checked, it would
  // take one of the four places.
  Escribir(CarpetaBackup() + "otra20240307000000.zip", "zip");

  TfrmBackupExterno ventana;
  ASSERT_TRUE(ventana.Utilizable());
  EXPECT_EQ(Items(ventana.lbUnidades), QStringList({"Pendrive=" + raiz}));
  EXPECT_TRUE(ventana.btnCopiar->isEnabled());
  ventana.show();
  ventana.actCopiar->trigger();
  ASSERT_EQ(m_mensajes.size(), 1);
  EXPECT_EQ(m_mensajes[0].Titulo, QStringLiteral("Información"));
  EXPECT_EQ(m_mensajes[0].Texto,
            "Se han copiado 4 archivo(s) correctamente a la carpeta \"" + raiz + "backup/\".");
  EXPECT_EQ(ventana.result(), mrOk);
  // The drive had no backup folder before, so finding the files also shows that the copy creates
  // it.
  QStringList copiados = QDir(raiz + "backup").entryList(QDir::Files);
  copiados.sort();
  EXPECT_EQ(copiados, QStringList({"prueba20240303000000.zip", "prueba20240304000000.zip", "prueba20240305000000.zip",
                                   "prueba20240306000000.zip"}));
}

TEST_F(VentanasBackup, CopiaExternaSinPoderCrearLaCarpetaAvisaYSigueAbierta) {
  const QString raiz = MontarPendrive();
  // A plain file that already has the folder's name makes creating the folder fail whatever the
  // user's permissions, even for root.
  Escribir(raiz + "backup", "un archivo, no una carpeta");
  // Without a zip the window would stop at its earlier check and not reach the folder.
  Escribir(CarpetaBackup() + "prueba20240301000000.zip", "zip");
  TfrmBackupExterno ventana;
  ventana.show();
  ventana.actCopiar->trigger();
  EXPECT_EQ(Textos(), QStringList({"No se pudo crear el directorio de backup."}));
  EXPECT_TRUE(ventana.isVisible());
}

TEST_F(VentanasBackup, BackupProgramadoCierraConOkOCancelar) {
  {
    // No database: the backup fails, says so and closes with Cancel.
    TfrmBackup ventana;
    ventana.show();
    // The handler is called directly, so the test does not wait for the timer.
    ventana.Timer1Timer();
    EXPECT_EQ(ventana.result(), mrCancel);
    EXPECT_EQ(Textos(), QStringList({"Error Guardando el backup."}));
    // A failed backup must not count as the last one made.
    EXPECT_TRUE(UltimoBackup.EsNula());
  }
  m_mensajes.clear();
  // The time is read once and then frozen, so the zip name and UltimoBackup can be compared with
  // the same instant.
  const QDateTime ahora = QDateTime::currentDateTime();
  TRelojFijo reloj(ahora);
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE A (id INTEGER PRIMARY KEY)");
  TfrmBackup ventana;
  ventana.show();
  ventana.Timer1Timer();
  EXPECT_EQ(ventana.result(), mrOk);
  EXPECT_FALSE(ventana.isVisible());
  // Success is silent; only a failure shows a message.
  EXPECT_TRUE(m_mensajes.isEmpty());
  EXPECT_EQ(UltimoBackup, TFechaHora::DesdeQDateTime(ahora));
  EXPECT_TRUE(QFileInfo::exists(CarpetaBackup() + "prueba" + ahora.toString("yyyyMMddHHmmss") + ".zip"));
}

// --- A window that adapts to the operator ---------------------------------------------------------

namespace {

// The object name of each action is the key looked up in the permissions. Five actions hang from
// the window and the sixth from a panel inside it, so both direct and nested children are covered.
class TfrmConPermisos : public QWidget {
public:
  TfrmConPermisos() {
    auto* panel = new QWidget(this);
    for (const char* nombre : {"actVerCajas", "actStock", "actInventario", "actMayusculas", "actSinFila"}) {
      auto* a = new QAction(QString::fromLatin1(nombre), this);
      a->setObjectName(QString::fromLatin1(nombre));
      Acciones << a;
    }
    // An action of a panel inside the window is the window's too.
    actConsultarPrecios = new QAction(QStringLiteral("Consultar precios"), panel);
    actConsultarPrecios->setObjectName(QStringLiteral("actConsultarPrecios"));
    Acciones << actConsultarPrecios;
    // Index 4 is actSinFila. It starts disabled so that "left as it was" can be told from
    // "switched on".
    Acciones[4]->setEnabled(false);
  }
  // Single actions through the check, then the window's actions as a whole.
  void AcomodarInterfazAlOperador() {
    QString error;
    actConsultarPrecios->setVisible(VerificarPermiso(QString(), QString(), QStringLiteral("actConsultarPrecios"), error));
    AcomodarSeguridad(this);
  }
  // Indexes follow the order of creation: 0 to 4 for the names in the constructor's list, 5 for
  // actConsultarPrecios.
  QAction* Accion(int i) const { return Acciones.at(i); }
  QList<QAction*> Acciones;
  QAction* actConsultarPrecios = nullptr;
};

class PermisosVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Operadores (id TEXT, sOperador TEXT, idRol TEXT, DeletedOn TEXT)");
    Ejecutar("CREATE TABLE PermisosXRol (id TEXT, idRol TEXT, sPermiso TEXT, bPermitido TEXT, idTabla TEXT, "
             "bPuedeEditar TEXT, bPuedeAgregar TEXT, bPuedeEliminar TEXT, DeletedOn TEXT)");
    Ejecutar("INSERT INTO Operadores VALUES ('o1', 'admin', 'R1', NULL)");
    // One case per row: a denial, a grant, a denial already deleted, a denial whose name differs
    // only in case, and one for the panel's action. actSinFila has no row on purpose.
    Ejecutar("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido, DeletedOn) VALUES "
             "('p1', 'R1', 'actVerCajas', 'F', NULL),"
             "('p2', 'R1', 'actStock', 'T', NULL),"
             "('p3', 'R1', 'actInventario', 'F', '2024-01-01T00:00:00Z'),"
             "('p4', 'R1', 'ACTMAYUSCULAS', 'F', NULL),"
             "('p5', 'R1', 'actConsultarPrecios', 'F', NULL)");
    // Permissions apply from this model version: with 13 the last test expects no change at all.
    // It is a global, so TearDown sets it back to 0.
    VersionParametros = 14;
  }
  void TearDown() override {
    VersionParametros = 0;
    EntornoDatos::TearDown();
  }
  // Both are the action's own flags, so the window does not have to be shown.
  static QString Estado(const QAction* a) {
    return QString(a->isEnabled() ? "activa" : "inactiva") + (a->isVisible() ? "/visible" : "/oculta");
  }
  static QStringList Estados(const TfrmConPermisos& v) {
    QStringList r;
    for (const QAction* a : v.Acciones) r << a->objectName() + "=" + Estado(a);
    return r;
  }
};

}  // namespace

TEST_F(PermisosVentana, LasAccionesSiguenLosPermisosVivosDelRol) {
  TfrmConPermisos ventana;
  ventana.Accion(1)->setEnabled(false);  // granted: switched on
  ventana.AcomodarInterfazAlOperador();
  EXPECT_EQ(Estados(ventana), QStringList({"actVerCajas=inactiva/oculta", "actStock=activa/visible",
                                           // a deleted denial no longer hides the action
                                           "actInventario=activa/visible", "actMayusculas=inactiva/oculta",
                                           // no row: the state it had
                                           "actSinFila=inactiva/visible", "actConsultarPrecios=inactiva/oculta"}));
}

TEST_F(PermisosVentana, SinPermisosEnElModeloOSinTablasNadaCambia) {
  // The state the constructor leaves, including actSinFila already disabled.
  const QStringList intactas({"actVerCajas=activa/visible", "actStock=activa/visible", "actInventario=activa/visible",
                              "actMayusculas=activa/visible", "actSinFila=inactiva/visible",
                              "actConsultarPrecios=activa/visible"});
  // Goes through AcomodarInterfazAlOperador, so VerificarPermiso must also grant here despite the
  // denial stored for actConsultarPrecios.
  VersionParametros = 13;
  {
    TfrmConPermisos ventana;
    ventana.AcomodarInterfazAlOperador();
    EXPECT_EQ(Estados(ventana), intactas);
  }
  VersionParametros = 14;
  // The model version now says that there are permissions, but the table is gone; the failing
  // query must neither hide nor disable anything.
  Ejecutar("DROP TABLE PermisosXRol");
  TfrmConPermisos ventana;
  AcomodarSeguridad(&ventana);
  // A null window must be accepted quietly; a crash here would end the whole test program.
  AcomodarSeguridad(nullptr);
  EXPECT_EQ(Estados(ventana), intactas);
}
