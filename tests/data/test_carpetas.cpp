// The data folder's own names, which no realm may take, and its privacy: an older installation's
// folder tightened at start, new files private, symbolic links never followed.
#include "tests/support/entorno.h"

#include "data/globales_backup.h"
#include "data/globales_carpetas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <sys/stat.h>

namespace {

mode_t Modo(const QString& ruta) {
  struct stat st;
  if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

void Escribir(const QString& ruta, const QByteArray& datos, mode_t modo) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
  f.write(datos);
  f.close();
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0);
}

mode_t MascaraActual() {
  const mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// Every path under the folder with its mode, symbolic links excluded.
QMap<QString, mode_t> Modos(const QString& carpeta) {
  QMap<QString, mode_t> r;
  r.insert(QStringLiteral("."), Modo(carpeta));
  QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString ruta = it.next();
    r.insert(QDir(carpeta).relativeFilePath(ruta), Modo(ruta));
  }
  return r;
}

class Carpetas : public EntornoDatos {
protected:
  void TearDown() override {
    ::umask(S_IRWXG | S_IRWXO);
    EntornoDatos::TearDown();
  }
};

}  // namespace

TEST(CarpetasNombres, RealmsQueNombranArchivosDelProgramaSeRechazan) {
  // Realms that name, or could be taken for, the installation's own files and folders.
  for (const char* propio :
       {"clave_bd", "CLAVE_BD", " clave_textos ", "clave_nueva", "id_equipo", "config.json", "Config.JSON",
        "config_backup.json", "config.back1", "config.back12", "config.temp.json", "notif.json", "update.ini", "log",
        "LOG", "backup", "spooler", "label", "update", "cache_demo", "restauracion-a1b2c3", "demo.lck", "demo-wal",
        "demo-shm", "demo-journal", "demo.bak", "demo.bak1", "demo.bak-wal", "demo.bak1-shm", "demo-wal.bak1",
        "demo_listas.json", "demo_pp.json", "demo_asignarmesas.json", "debug-20250101.log", "demo20250101000000.zip",
        "logo.png", "foto.jpg", "etiqueta.lbl", "x.tmp", "nota.txt"}) {
    SCOPED_TRACE(propio);
    EXPECT_TRUE(EsNombreArchivoPropio(propio));
    EXPECT_FALSE(RealmValido(propio));
  }
  // Realms of accounts, including ones that merely begin or end like a program file.
  for (const char* cuenta : {"demo", "Mi-Empresa_2", "empresa.com", "config", "clave", "cache", "logistica", "backups",
                             "labels", "demo.bakery", "wal", "json", "tienda-shmidt", "kiosco.lck2"}) {
    SCOPED_TRACE(cuenta);
    EXPECT_FALSE(EsNombreArchivoPropio(cuenta));
    EXPECT_TRUE(RealmValido(cuenta));
  }
  // The character rules stay.
  for (const char* malo : {"", " ", "../otra", "a/b", ".oculta", "a\\b", "ñandú", "x y"}) EXPECT_FALSE(RealmValido(malo)) << malo;
  EXPECT_TRUE(RealmValido(QString(100, QLatin1Char('a'))));
  EXPECT_FALSE(RealmValido(QString(101, QLatin1Char('a'))));
}

// An installation made before the folder was private: group and others could read everything.
// The start-up takes their rights from every folder and file, keeps the user's own execute
// bit, leaves what a symbolic link points at alone, and makes whatever is written later private.
TEST_F(Carpetas, LaCarpetaDeUnaInstalacionAnteriorSeVuelvePrivada) {
  ::umask(S_IWGRP | S_IWOTH);  // the usual 022 of a desktop session
  const QString d = CarpetaDatos();
  ASSERT_TRUE(QDir().mkpath(d + "log"));
  ASSERT_TRUE(QDir().mkpath(d + "backup"));
  ASSERT_TRUE(QDir().mkpath(d + "cache_demo/sub"));
  for (const QString& c : {d, d + "log", d + "backup", d + "cache_demo", d + "cache_demo/sub"})
    ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(d + "cache_demo/sub").constData(), 0777), 0);
  Escribir(d + "demo", QByteArray(4096, 'd'), 0644);
  Escribir(d + "demo-wal", "wal", 0666);
  Escribir(d + "config.json", "{}", 0644);
  Escribir(d + "notif.json", "[{\"producto\": \"Café\", \"precio\": 1500}]", 0644);
  Escribir(d + "log/debug-20250101.log", "linea", 0644);
  Escribir(d + "backup/demo20250101000000.zip", "zip", 0644);
  Escribir(d + "cache_demo/sub/12.png", "png", 0664);
  Escribir(d + "herramienta", "#!/bin/sh\n", 0755);
  // Outside the data folder, reached through links inside it.
  const QString afuera = Carpeta() + "/afuera";
  ASSERT_TRUE(QDir().mkpath(afuera));
  ASSERT_EQ(::chmod(QFile::encodeName(afuera).constData(), 0755), 0);
  Escribir(afuera + "/compartido.txt", "de todos", 0644);
  ASSERT_TRUE(QFile::link(afuera + "/compartido.txt", d + "enlace.txt"));
  ASSERT_TRUE(QFile::link(afuera, d + "enlace_carpeta"));

  EXPECT_TRUE(ProtegerCarpetaDatos().isEmpty());

  const QMap<QString, mode_t> modos = Modos(d);
  for (const char* ruta : {".", "backup", "backup/demo20250101000000.zip", "cache_demo", "cache_demo/sub",
                           "cache_demo/sub/12.png", "config.json", "demo", "demo-wal", "herramienta", "log",
                           "log/debug-20250101.log", "notif.json"})
    EXPECT_TRUE(modos.contains(ruta)) << ruta;
  for (auto it = modos.cbegin(); it != modos.cend(); ++it) {
    const bool carpeta = QFileInfo(d + it.key()).isDir();
    const mode_t esperado = carpeta || it.key() == "herramienta" ? 0700 : 0600;
    EXPECT_EQ(it.value(), esperado) << it.key().toStdString();
  }
  EXPECT_EQ(Modo(afuera), 0755u);
  EXPECT_EQ(Modo(afuera + "/compartido.txt"), 0644u);
  QFile notif(d + "notif.json");
  ASSERT_TRUE(notif.open(QIODevice::ReadOnly));
  EXPECT_EQ(notif.readAll(), "[{\"producto\": \"Café\", \"precio\": 1500}]");  // contents untouched

  // From now on the process creates private files and folders.
  EXPECT_EQ(MascaraActual(), mode_t(S_IRWXG | S_IRWXO));
  QFile nuevo(d + "otro.json");
  ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly));
  nuevo.close();
  EXPECT_EQ(Modo(d + "otro.json"), 0600u);
  ASSERT_TRUE(CrearCarpetaPrivada(d + "spooler/a"));
  EXPECT_EQ(Modo(d + "spooler"), 0700u);
  EXPECT_EQ(Modo(d + "spooler/a"), 0700u);

  // Running it again changes nothing and reports nothing.
  const QMap<QString, mode_t> antes = Modos(d);
  EXPECT_TRUE(ProtegerCarpetaDatos().isEmpty());
  EXPECT_EQ(Modos(d), antes);
}

// A missing data folder is created private even under a permissive mask; a missing path cannot
// be made private, a link is left as it is.
TEST_F(Carpetas, CarpetaNuevaYRutasQueNoSeTocan) {
  ::umask(0);
  ASSERT_TRUE(QDir(CarpetaDatos()).removeRecursively());
  EXPECT_TRUE(ProtegerCarpetaDatos().isEmpty());
  EXPECT_EQ(Modo(CarpetaDatos()), 0700u);
  EXPECT_FALSE(HacerPrivado(CarpetaDatos() + "no-existe"));
  EXPECT_FALSE(HacerPrivado(QString()));
  const QString afuera = Carpeta() + "/afuera.txt";
  Escribir(afuera, "x", 0644);
  ASSERT_TRUE(QFile::link(afuera, CarpetaDatos() + "enlace"));
  EXPECT_TRUE(HacerPrivado(CarpetaDatos() + "enlace"));
  EXPECT_EQ(Modo(afuera), 0644u);
}

// What the program writes in the data folder itself: the encrypted database with its WAL
// companions, the backup folder and zip (also under a permissive mask, as a zip brought from
// another computer could be), and the restored files.
TEST_F(Carpetas, LaBaseSusCompanerosYLosBackupsSonPrivados) {
  EstablecerClaveBaseDatos(QStringLiteral("clave-de-esta-instalacion"));
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE t (x TEXT)");
  Ejecutar("INSERT INTO t VALUES ('uno')");
  const QString base = DataModule().ArchivoBaseDatos;
  for (const char* s : {"", "-wal", "-shm"}) EXPECT_EQ(Modo(base + s), 0600u) << s;

  // Under a permissive mask the copies and the zip entries would be readable by others.
  ::umask(S_IWGRP | S_IWOTH);
  ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0644), 0);
  ASSERT_TRUE(HacerBackup());
  const QString zip = CarpetaBackup() + NombreUltimoBackupHecho();
  EXPECT_EQ(Modo(CarpetaBackup()), 0700u);
  EXPECT_EQ(Modo(zip), 0600u);

  ASSERT_TRUE(RestaurarBackup(zip));
  EXPECT_EQ(Modo(base), 0600u);
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT x FROM t").toString(), "uno");
}
