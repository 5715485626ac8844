// The backup lists, the copy to a drive and the timed backup's clean-up, on real files (and a
// real backup zip of an encrypted database) in the private data folder.
#include "tests/support/entorno.h"

#include "settings/ubackupexterno.h"
#include "settings/uunidades.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Exercises backup listing, copying, clean-up and the scheduled backup on files it creates itself.
// SetUp and TearDown wrap the base environment, so each test starts with a key set and ends with
// the drive source reset. A test makes files through Crear, choosing names and, where age matters,
// dates; it then calls the function under test and compares what it returns and what is left on
// disk through Nombres and Archivos.
class BackupExterno : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    EstablecerClaveBaseDatos(QStringLiteral("clave-de-esta-instalacion"));
  }
  void TearDown() override {
    // Undoes the redirection made by FuentesDelRecuperoSonLaCarpetaDeDatosYLosDiscos. Doing it
    // here covers that test's early exit as well, since a failed ASSERT leaves the body but
    // TearDown still runs.
    AsignarOrigenUnidades(QString(), QString());
    EntornoDatos::TearDown();
  }
  // A file with the given modification time (null: now).
  static QString Crear(const QString& ruta, const QDateTime& fecha = QDateTime(), const QByteArray& datos = "zip") {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // EXPECT, not ASSERT: a fatal assertion needs a function returning void, and this one returns
    // the path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    // Written out first: a later flush would stamp the file with the current time again.
    f.flush();
    if (fecha.isValid()) {
      EXPECT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
    }
    return ruta;
  }
  static QStringList Nombres(const QStringList& rutas) {
    QStringList r;
    for (const QString& ruta : rutas) r << QFileInfo(ruta).fileName();
    return r;
  }
  // Lists files directly inside the folder, so subfolders and their contents do not appear. The
  // sort is case-sensitive and goes character by character, which puts "prueba20240601..." before
  // "prueba220240401...": after "prueba2", '0' is less than '2'.
  static QStringList Archivos(const QString& carpeta) {
    QStringList r = QDir(carpeta).entryList(QDir::Files);
    r.sort();
    return r;
  }
};

}  // namespace

// The accepted name is the account in any letter case, a 14-digit moment and ".zip". For
// "prueba220240401000000.zip", removing "prueba" leaves 15 digits, so a plain prefix test would
// wrongly let it in.
TEST_F(BackupExterno, ListaSoloLosZipsDeLaCuentaDelMasNuevoAlMasViejo) {
  const QString c = CarpetaBackup();
  Crear(c + "prueba20240101000000.zip");
  // Created second and in capitals, yet expected first: neither creation order nor a
  // case-sensitive sort of the names gives that result.
  Crear(c + "PRUEBA20240301000000.zip");
  Crear(c + "prueba20240201000000.zip");
  Crear(c + "prueba220240401000000.zip");  // the account "prueba2"
  Crear(c + "otra20240501000000.zip");
  Crear(c + "prueba20240601000000.zip.tmp");
  Crear(c + "prueba-notas.zip");
  Crear(c + "viejos/prueba20240701000000.zip");
  QDir().mkpath(c + "prueba20240801000000.zip");  // a folder, not a file

  const QStringList lista = ListarBackupsCuenta(c, QStringLiteral("Prueba"));
  EXPECT_EQ(Nombres(lista),
            QStringList({"PRUEBA20240301000000.zip", "prueba20240201000000.zip", "prueba20240101000000.zip"}));
  EXPECT_EQ(lista.value(0), QDir(c).filePath("PRUEBA20240301000000.zip"));
  // No account means an empty list, not the backups of every account; a missing folder is also an
  // empty list, not an error.
  EXPECT_TRUE(ListarBackupsCuenta(c, QString()).isEmpty());
  EXPECT_TRUE(ListarBackupsCuenta(Carpeta() + "/no-existe/", QStringLiteral("prueba")).isEmpty());
}

TEST_F(BackupExterno, CopiaLosCuatroMasNuevosAlDiscoConservandoSusFechas) {
  const QDateTime fecha(QDate(2024, 3, 1), QTime(10, 0));
  // File dates run one day ahead of the names: day 6 is stamped March 7 at 10:00. That makes a
  // kept date easy to tell from the time of the copy.
  for (int dia = 1; dia <= 6; ++dia)
    Crear(CarpetaBackup() + "prueba2024030" + QString::number(dia) + "000000.zip", fecha.addDays(dia));
  const QStringList lista = ListarBackupsCuenta(CarpetaBackup(), QStringLiteral("prueba"));
  ASSERT_EQ(lista.size(), 6);

  const QString destino = CarpetaBackupEnRaiz(Carpeta() + "/usb");
  EXPECT_EQ(destino, Carpeta() + "/usb/backup/");
  ASSERT_TRUE(CrearCarpetaDestinoBackup(destino));
  // The list comes newest first, so of the six files days 6 to 3 are copied and days 1 and 2 stay
  // behind.
  EXPECT_EQ(CopiarBackupsA(lista, destino), 4);
  EXPECT_EQ(Archivos(destino), QStringList({"prueba20240303000000.zip", "prueba20240304000000.zip",
                                            "prueba20240305000000.zip", "prueba20240306000000.zip"}));
  EXPECT_EQ(QFileInfo(destino + "prueba20240306000000.zip").lastModified(), fecha.addDays(6));
}

TEST_F(BackupExterno, UnArchivoQueNoSePuedeCopiarSeSaltaYNoCuenta) {
  const QString bueno = Crear(CarpetaBackup() + "prueba20240301000000.zip");
  const QString destino = Carpeta() + "/usb/backup/";
  ASSERT_TRUE(CrearCarpetaDestinoBackup(destino));
  // The first path was never created, so its copy fails; the good file after it must still arrive,
  // and the count covers successes alone.
  EXPECT_EQ(CopiarBackupsA({CarpetaBackup() + "prueba20240302000000.zip", bueno}, destino), 1);
  EXPECT_EQ(CopiarBackupsA({CarpetaBackup() + "prueba20240302000000.zip"}, destino), 0);
  EXPECT_EQ(Archivos(destino), QStringList({"prueba20240301000000.zip"}));
}

TEST_F(BackupExterno, NoCreaElDestinoDondeHayUnArchivo) {
  // A plain file named "backup" takes the path, so no folder can be made there.
  Crear(Carpeta() + "/usb/backup");
  EXPECT_FALSE(CrearCarpetaDestinoBackup(Carpeta() + "/usb/backup/"));
  EXPECT_FALSE(CrearCarpetaDestinoBackup(QString()));
}

TEST_F(BackupExterno, LimpiezaBorraSoloLosZipsDeLaCuentaConMasDeTreintaDias) {
  const QDateTime ahora(QDate(2024, 6, 30), QTime(12, 0));
  TRelojFijo reloj(ahora);
  const QString c = CarpetaBackup();
  // May 31 at 11:00, one hour beyond the thirty days counted back from the fixed clock.
  const QDateTime treintaDiasYUnaHora = ahora.addDays(-30).addSecs(-3600);
  Crear(c + "prueba20240530110000.zip", treintaDiasYUnaHora);
  Crear(c + "PRUEBA20240401000000.zip", ahora.addDays(-90));
  Crear(c + "prueba20240601120000.zip", ahora.addDays(-29));
  Crear(c + "otra20240401000000.zip", ahora.addDays(-90));
  Crear(c + "prueba220240401000000.zip", ahora.addDays(-90));
  Crear(c + "notas.zip", ahora.addDays(-90));
  Crear(c + "sub/prueba20240401000000.zip", ahora.addDays(-90));

  // The two deleted are the file just past the limit and the one in capitals. The rest stay for a
  // reason each: 29 days old, another account, "prueba2", no moment in the name, or inside a
  // subfolder.
  EXPECT_EQ(BorrarBackupsViejos(c, kDiasBackupsViejos, QStringLiteral("prueba")), 2);
  EXPECT_EQ(Archivos(c), QStringList({"notas.zip", "otra20240401000000.zip", "prueba20240601120000.zip",
                                      "prueba220240401000000.zip"}));
  EXPECT_TRUE(QFileInfo::exists(c + "sub/prueba20240401000000.zip"));
  // Without an account nothing is deleted.
  EXPECT_EQ(BorrarBackupsViejos(c, 0, QString()), 0);
  // A limit of zero days would make all four old enough, so it is the missing account that stops
  // the deletion.
  EXPECT_EQ(Archivos(c).size(), 4);
}

TEST_F(BackupExterno, BackupProgramadoHaceElZipAnotaLaHoraYBorraLosViejos) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE A (id INTEGER PRIMARY KEY, v TEXT)");
  Ejecutar("INSERT INTO A VALUES (1, 'uno')");
  // The clock is now; the file dates are real ones.
  const QDateTime ahora = QDateTime::currentDateTime();
  // Holding the clock still lets the test predict both UltimoBackup and the moment in the new
  // zip's name.
  TRelojFijo reloj(ahora);
  Crear(CarpetaBackup() + "prueba20200101000000.zip", ahora.addDays(-31));
  Crear(CarpetaBackup() + "otra20200101000000.zip", ahora.addDays(-31));

  ASSERT_TRUE(HacerBackupProgramado());
  EXPECT_EQ(UltimoBackup, TFechaHora::DesdeQDateTime(ahora));
  EXPECT_EQ(Archivos(CarpetaBackup()),
            QStringList({"otra20200101000000.zip", QStringLiteral("prueba") + ahora.toString("yyyyMMddHHmmss") + ".zip"}));
}

TEST_F(BackupExterno, BackupProgramadoFallidoNoAnotaNiBorraNada) {
  // No database for the account: the backup cannot be made.
  const QDateTime ahora = QDateTime::currentDateTime();
  TRelojFijo reloj(ahora);
  Crear(CarpetaBackup() + "prueba20200101000000.zip", ahora.addDays(-31));
  // The 31-day-old file must survive a failed backup; cleaning up regardless could leave the
  // account with no backup at all.
  EXPECT_FALSE(HacerBackupProgramado());
  EXPECT_TRUE(UltimoBackup.EsNula());
  EXPECT_EQ(Archivos(CarpetaBackup()), QStringList({"prueba20200101000000.zip"}));
}

TEST_F(BackupExterno, FuentesDelRecuperoSonLaCarpetaDeDatosYLosDiscos) {
  const QString usb = Carpeta() + "/media/USB 1";
  QDir().mkpath(usb);
  // One line in the Linux mountinfo format, where a space in the mount point is written as \040.
  // The expected "USB 1" shows that it is decoded.
  Crear(Carpeta() + "/montajes",
        QDateTime(),
        ("36 25 8:17 / " + QString(usb).replace(" ", "\\040") + " rw,relatime shared:1 - vfat /dev/sdb1 rw\n").toUtf8());
  // The partition sits inside its disk's folder, and the removable flag belongs to the disk, so
  // sdb1 has to be traced back to sdb.
  QDir().mkpath(Carpeta() + "/sys/block/sdb/sdb1");
  Crear(Carpeta() + "/sys/block/sdb/removable", QDateTime(), "1\n");
  AsignarOrigenUnidades(Carpeta() + "/montajes", Carpeta() + "/sys");

  const QStringList fuentes = FuentesDeBackup();
  ASSERT_EQ(fuentes, QStringList({"Mostrova=" + CarpetaDatos(), "Pendrive=" + usb + "/"}));
  EXPECT_EQ(CarpetaBackupEnRaiz(ValorLineaUnidad(fuentes.at(0))), CarpetaBackup());
  EXPECT_EQ(CarpetaBackupEnRaiz(ValorLineaUnidad(fuentes.at(1))), usb + "/backup/");
}
