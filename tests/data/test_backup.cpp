// Backup zips, their restore, moving a damaged database aside and the table copies, on real
// encrypted databases in a private data folder.
#include "tests/support/entorno.h"

#include "data/globales_backup.h"
#include "data/globales_retencion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <thread>

namespace {

// Runs backups, restores and table copies on a database opened under a known key, and checks the
// outcome through the files left on disk and queries on the reopened database. Restoring and
// setting aside work on closed files, so the tests release or lose ConexionGlobal and call
// AbrirBaseGlobal again before querying. The backup hooks and the retention reader are shared by
// the whole process, so TearDown empties them. Base follows the data module's current file, which
// some tests change midway.
class Backup : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The key has to be in place before a test first opens the database, since the file is
    // encrypted with it.
    EstablecerClaveBaseDatos(QStringLiteral("clave-de-esta-instalacion"));
  }
  void TearDown() override {
    InstalarGanchosBackup({});
    InstalarLectorAjustesRetencion({});
    EntornoDatos::TearDown();
  }
  QString Base() const { return DataModule().ArchivoBaseDatos; }
  static qint64 Numero(const QString& sql) {
    // A null result converts to 0, so an expected 0 can't tell an empty table from a query that
    // gave nothing.
    return ObtenerValorQueryDesdeFS(sql).toLongLong();
  }
  static QStringList EntradasZip(const QString& ruta) {
    QuaZip zip(ruta);
    // A zip that won't open gives a marker entry, so the comparison fails with a readable text.
    if (!zip.open(QuaZip::mdUnzip)) return {QStringLiteral("<no abre>")};
    QStringList r = zip.getFileNameList();
    r.sort();
    return r;
  }
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // This ASSERT leaves only the helper; the calling test goes on. An existing file is
    // overwritten.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  QStringList ArchivosDatos() const {
    QStringList r = QDir(CarpetaDatos()).entryList(QDir::Files);
    r.sort();
    return r;
  }
};

}  // namespace

TEST_F(Backup, TomadoMientrasOtroHiloEscribeRestauraUnaBaseConsistente) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE A (id INTEGER PRIMARY KEY, v TEXT)");
  Ejecutar("CREATE TABLE B (id INTEGER PRIMARY KEY, v TEXT)");
  Escribir(CarpetaDatos() + "prueba_listas.json", "{\"listas\":[]}");

  // The writer stores pairs: every committed state has as many rows in A as in B.
  std::atomic<bool> parar{false};
  // Counts committed pairs only. The test waits for 50 before it starts the backup, which gives
  // the lower bound for the restored rows.
  std::atomic<int> pares{0};
  std::thread escritor([&] {
    for (int i = 1; !parar; ++i) {
      QString error;
      const QString v = QStringLiteral("'fila %1'").arg(i);
      // Both inserts share one transaction, so a snapshot that caught only one of them would show
      // different counts in A and B.
      if (EjecutarQueriesEnTransaccion("A", {QStringLiteral("INSERT INTO A VALUES (%1, %2)").arg(i).arg(v),
                                              QStringLiteral("INSERT INTO B VALUES (%1, %2)").arg(i).arg(v)},
                                       error))
        ++pares;
    }
  });
  while (pares < 50) std::this_thread::yield();
  // The result is kept and asserted only after the join: leaving the test while the thread is
  // still joinable would end the whole program.
  const bool hecho = HacerBackup();
  parar = true;
  escritor.join();
  ASSERT_TRUE(hecho);
  // Counted once the writer has stopped, so it is the most rows that the snapshot can hold.
  const int antes = int(Numero("SELECT count(*) FROM A"));

  const QString nombre = NombreUltimoBackupHecho();
  EXPECT_TRUE(QRegularExpression("^prueba\\d{14}\\.zip$").match(nombre).hasMatch()) << nombre.toStdString();
  // The database snapshot and the list file; the panel file does not exist. No copy is left.
  EXPECT_EQ(EntradasZip(CarpetaBackup() + nombre), (QStringList{"prueba.bak", "prueba_listas.json.bak"}));
  EXPECT_EQ(QDir(CarpetaBackup()).entryList(QDir::Files), QStringList{nombre});
  // The key is nowhere in the zip.
  QFile zip(CarpetaBackup() + nombre);
  ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
  EXPECT_FALSE(zip.readAll().contains("clave-de-esta-instalacion"));

  // An empty path restores the last backup of this run.
  ASSERT_TRUE(RestaurarBackup(QString()));
  // The restore leaves the global connection closed, and the replaced database stays beside the
  // new one as .bak1.
  EXPECT_EQ(ConexionGlobal, nullptr);
  EXPECT_TRUE(QFileInfo::exists(Base() + ".bak1"));
  EXPECT_TRUE(QFileInfo::exists(CarpetaDatos() + "prueba_listas.json.bak"));
  AbrirBaseGlobal();
  const qint64 a = Numero("SELECT count(*) FROM A"), b = Numero("SELECT count(*) FROM B");
  EXPECT_EQ(a, b);
  EXPECT_GE(a, 50);
  EXPECT_LE(a, antes);
  // Joining on both columns proves that the pairs match row by row, which equal counts alone would
  // not.
  EXPECT_EQ(Numero("SELECT count(*) FROM A JOIN B USING (id, v)"), a);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(Backup, ConservaLaCantidadConfiguradaSoloDeLaCuenta) {
  struct Caso {
    int cantidad;
    int borrados;
  };
  // Five old zips and the new one make six: keeping 3 deletes the 3 oldest. With 9999 there is
  // nothing in excess, and 0 or a negative number deletes nothing.
  for (const Caso c : {Caso{3, 3}, Caso{9999, 0}, Caso{0, 0}, Caso{-1, 0}}) {
    SCOPED_TRACE(c.cantidad);
    // The connection is closed before the backup folder is wiped, but the database itself survives
    // between cases, hence the IF NOT EXISTS below.
    LiberarConexionGlobal();
    QDir(CarpetaBackup()).removeRecursively();
    QDir().mkpath(CarpetaBackup());
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE IF NOT EXISTS T (x)");
    // Listed oldest first, so the index tells which ones go. The upper-case name belongs to the
    // same account and must be counted with the rest.
    const QStringList viejos{"prueba20240101000000.zip", "prueba20240201000000.zip", "PRUEBA20240301000000.zip",
                             "prueba20240401000000.zip", "prueba20240501000000.zip"};
    // None belongs to this account. The second is account prueba2 followed by its 14 digits, which
    // a plain prefix match would take for a backup of prueba.
    const QStringList ajenos{"otra20200101000000.zip", "prueba220200101000000.zip", "prueba-notas.zip"};
    for (const QString& n : viejos + ajenos) Escribir(CarpetaBackup() + n, "x");
    InstalarGanchosBackup({[&] { return c.cantidad; }, {}, {}, {}});
    // The fixed clock makes the new zip's name predictable: prueba20250601100000.zip.
    TRelojFijo reloj(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    ASSERT_TRUE(HacerBackup());
    const QStringList quedan = QDir(CarpetaBackup()).entryList(QDir::Files);
    for (const QString& n : ajenos) EXPECT_TRUE(quedan.contains(n)) << n.toStdString();
    EXPECT_TRUE(quedan.contains("prueba20250601100000.zip"));
    for (int i = 0; i < viejos.size(); ++i) EXPECT_EQ(quedan.contains(viejos[i]), i >= c.borrados) << viejos[i].toStdString();
  }
}

TEST_F(Backup, ConLimpiezaActivaBorraDatosViejosYCompacta) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Registro (id)");
  Ejecutar("INSERT INTO Registro VALUES (1)");
  // Only the cleanup switch is changed; the other settings keep their defaults. The row in
  // Registro has no date at all, and the backup still has to remove it.
  InstalarLectorAjustesRetencion([] {
    TAjustesRetencion a;
    a.LimpiarDatosViejos = true;
    return a;
  });
  ASSERT_TRUE(HacerBackup());
  EXPECT_EQ(Numero("SELECT count(*) FROM Registro"), 0);
}

TEST_F(Backup, ZipDeOtraClaveORutasQueSalenNoReemplazanNada) {
  // A backup written under another installation's key.
  EstablecerClaveBaseDatos("clave-de-otra-instalacion");
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE T (x)");
  Ejecutar("INSERT INTO T VALUES ('de la otra')");
  ASSERT_TRUE(HacerBackup());
  const QString ajeno = CarpetaBackup() + NombreUltimoBackupHecho();
  LiberarConexionGlobal();
  // Removes the database with its log and index, so that opening under the next key creates a new
  // file instead of meeting one encrypted with the old key.
  for (const char* s : {"", "-wal", "-shm"}) QFile::remove(Base() + s);

  EstablecerClaveBaseDatos("clave-de-esta-instalacion");
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE T (x)");
  Ejecutar("INSERT INTO T VALUES ('propia')");
  LiberarConexionGlobal();

  // A zip whose entry climbs out of the data folder, beside a good database entry.
  const QString trampa = Carpeta() + "/trampa.zip";
  {
    QuaZip zip(trampa);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const char* nombre : {"prueba.bak", "../fuera.txt"}) {
      // Declared inside the loop so that each entry is closed before the next one opens; the
      // enclosing block closes the zip before anything tries to restore it.
      QuaZipFile f(&zip);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nombre)));
      f.write("contenido");
    }
  }
  // A zip of another account.
  const QString otraCuenta = Carpeta() + "/otra.zip";
  Escribir(Carpeta() + "/otra.bak", "x");
  ASSERT_TRUE(ComprimirArchivos({Carpeta() + "/otra.bak"}, otraCuenta));

  CapturarLog();
  // Taken when the database is closed and all the zips exist. It compares names only; the final
  // query for 'propia' shows that the contents were kept too.
  const QStringList antes = ArchivosDatos();
  for (const QString& zip : {ajeno, trampa, otraCuenta, Carpeta() + "/no-existe.zip"}) {
    SCOPED_TRACE(zip.toStdString());
    EXPECT_FALSE(RestaurarBackup(zip));
    EXPECT_EQ(ArchivosDatos(), antes);
  }
  EXPECT_TRUE(m_canal[0]->Contiene("no se puede leer con la clave de esta instalación"));
  // The place where the climbing entry would have landed, one level above the data folder.
  EXPECT_FALSE(QFileInfo::exists(CarpetaDatos() + "../fuera.txt"));
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT x FROM T").toString(), "propia");
}

TEST_F(Backup, BaseDaniadaSeApartaConSusCompanerosYSuBackup) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE T (x)");
  Ejecutar("INSERT INTO T VALUES ('guardado')");
  // A second connection keeps the write-ahead log and its index on disk.
  TConexionSQL* otra = nullptr;
  // SQLite removes the log when the last connection closes, so this one must stay open until after
  // the renaming.
  ASSERT_TRUE(CrearConexion(otra));
  Ejecutar("INSERT INTO T VALUES ('en el log')");
  ASSERT_TRUE(QFileInfo::exists(Base() + "-wal"));
  // An earlier set-aside file already holds the target name. It must give way, as the reopened
  // .bak has to be the real database.
  Escribir(Base() + ".bak", "apartada antes");

  ASSERT_NO_THROW(RenombrarBaseDatosABak());
  CerrarYLiberarConexion(otra);
  EXPECT_EQ(ConexionGlobal, nullptr);
  for (const char* s : {"", "-wal", "-shm"}) EXPECT_FALSE(QFileInfo::exists(Base() + s)) << s;
  EXPECT_TRUE(QFileInfo::exists(Base() + ".bak"));
  // Besides being renamed, the damaged database also leaves one zip in the backup folder.
  EXPECT_EQ(QDir(CarpetaBackup()).entryList({"prueba*.zip"}, QDir::Files).size(), 1);

  // The database set aside still opens whole, its log included.
  DataModule().ArchivoBaseDatos = Base() + ".bak";
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT count(*) FROM T").toInt(), 2);
}

// A realm naming one of the installation's own files, or a data module's file that is not the
// account's database: the backup, the restore and the set-aside refuse before anything is
// copied, replaced or moved, whatever a damaged-database question was answered.
TEST_F(Backup, SoloLaBaseDeLaCuentaSeCopiaRestauraOAparta) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE T (x)");
  Ejecutar("INSERT INTO T VALUES ('propia')");
  ASSERT_TRUE(HacerBackup());
  // A valid zip of the account, so the refusals below come from the account or the file named, not
  // from the zip.
  const QString zip = CarpetaBackup() + NombreUltimoBackupHecho();
  LiberarConexionGlobal();
  const QString d = CarpetaDatos();
  Escribir(d + "clave_bd", "la-clave-de-la-instalacion\n");
  Escribir(d + "config.json", "{\"local\": {}}");
  Escribir(d + "notif.json", "[]");
  Escribir(d + "prueba.lck", "1\r\n");
  Escribir(d + "prueba_listas.json", "{}");

  struct Caso {
    const char* realm;
    QString archivo;  // the data module's file
  };
  // The realm and the file vary separately: names in another case, folders, the lock and list
  // files, a path that climbs out and back in, and a valid realm paired with a file that isn't its
  // database.
  const Caso casos[] = {
      {"clave_bd", d + "clave_bd"},       {"CONFIG.JSON", d + "config.json"},
      {"log", d + "log"},                 {"backup", d + "backup"},
      {"prueba.lck", d + "prueba.lck"},   {"prueba_listas.json", d + "prueba_listas.json"},
      {"prueba", d + "notif.json"},       {"prueba", d + "clave_bd"},
      {"../Mostrova/clave_bd", d + "../Mostrova/clave_bd"},
      {"clave_bd", QString()},  // the login window's restore, before any login
  };
  const QMap<QString, QByteArray> antes = FotoCarpeta(d, {"log"});
  // Makes sure the snapshot really holds the files; two empty maps would compare equal and prove
  // nothing.
  ASSERT_TRUE(antes.contains("clave_bd"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.realm);
    RealmLogin = c.realm;
    DataModule().ArchivoBaseDatos = c.archivo;
    EXPECT_FALSE(HacerBackup());
    EXPECT_FALSE(RestaurarBackup(zip));
    EXPECT_FALSE(RestaurarBackup(QString()));
    try {
      RenombrarBaseDatosABak();
      // Returning without an exception is accepted only when there is no file to set aside. Even
      // then the folder must be unchanged, as the snapshot comparison checks.
      if (!c.archivo.isEmpty()) ADD_FAILURE() << "se apartó " << c.archivo.toStdString();
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().contains("no es la base de datos de la cuenta")) << e.Mensaje().toStdString();
    }
    EXPECT_EQ(FotoCarpeta(d, {"log"}), antes);
  }

  // The account itself is served as before, also from the login window's restore, which
  // names the account before any login has opened its file.
  RealmLogin = "Prueba";
  DataModule().ArchivoBaseDatos.clear();
  EXPECT_TRUE(RestaurarBackup(zip));
  EXPECT_TRUE(QFileInfo::exists(d + "prueba.bak1"));
  // The same zip is restored a second time, now with the data module's file named, so an existing
  // .bak1 must not get in the way.
  DataModule().ArchivoBaseDatos = d + "prueba";
  EXPECT_TRUE(RestaurarBackup(zip));
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT x FROM T").toString(), "propia");
}

TEST_F(Backup, CopiaDeTablaMarcaElModeloYRecuperaLasColumnasComunes) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Modelos (idTabla TEXT, UltimaModificacionDML TEXT)");
  Ejecutar("INSERT INTO Modelos VALUES ('Ventas', '2025-01-01'), ('Productos', '2025-01-01')");
  Ejecutar("CREATE TABLE Ventas (id TEXT)");
  Ejecutar("CREATE TABLE Productos (id TEXT, sNombre TEXT)");
  Ejecutar("INSERT INTO Productos VALUES ('1', 'Café'), ('2', 'Té')");

  ASSERT_TRUE(HacerCopiaTablaLocal("Ventas"));
  ASSERT_TRUE(HacerCopiaTablaLocal("Productos"));
  // Ventas had no rows, so its model date stays. Productos had two, so its date becomes null and
  // the table is left only under its copy's name.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT UltimaModificacionDML FROM Modelos WHERE idTabla='Ventas'").toString(),
            "2025-01-01");
  EXPECT_TRUE(ObtenerValorQueryDesdeFS("SELECT UltimaModificacionDML FROM Modelos WHERE idTabla='Productos'").isNull());
  EXPECT_FALSE(ExisteTabla("Productos"));
  EXPECT_TRUE(ExisteTabla("Productos-copia"));

  // The rebuilt table has a new column: the old ones are copied, the new one keeps its default.
  Ejecutar("CREATE TABLE Productos (ID TEXT, sNombre TEXT, rPrecio REAL DEFAULT 5)");
  // The columns are matched without regard to case: the copy has id and the new table ID. rPrecio
  // is not in the copy, so both rows take its default of 5.
  ASSERT_TRUE(RecuperarCopiaTablaLocal("Productos"));
  EXPECT_EQ(Numero("SELECT count(*) FROM Productos WHERE rPrecio=5 AND sNombre IN ('Café', 'Té')"), 2);
  // Recovering doesn't use up the copy.
  EXPECT_TRUE(ExisteTabla("Productos-copia"));

  // A second copy replaces the first.
  ASSERT_TRUE(HacerCopiaTablaLocal("Productos"));
  // The first copy had no rPrecio column, so this query can only succeed on the second one.
  EXPECT_EQ(Numero("SELECT count(*) FROM \"Productos-copia\" WHERE rPrecio=5"), 2);

  // No table to copy from, and no shared columns.
  EXPECT_FALSE(RecuperarCopiaTablaLocal("Inexistente"));
  // The table can be created again because the last copy took it away. Its only column is not in
  // the copy, so there is nothing to recover and the reason goes to the log.
  Ejecutar("CREATE TABLE Productos (otra TEXT)");
  CapturarLog();
  EXPECT_FALSE(RecuperarCopiaTablaLocal("Productos"));
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: RecuperarCopiaTablaLocal/Productos ERROR (no se detectan campos similares)"));
}

TEST_F(Backup, CAEASinInformarAnteriores) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Ventas (id TEXT, rTotBruto REAL, idPVCAEA INTEGER, idPV INTEGER, DeletedOn TEXT, "
           "fCAEAInformado TEXT, bAnulado TEXT, fDocumento TEXT)");
  // Three sales not yet informed, all with idPVCAEA 7: v1 was made at idPV 1, v2 and v3 at idPV 2,
  // on consecutive days.
  Ejecutar("INSERT INTO Ventas VALUES ('v1', 100, 7, 1, NULL, NULL, 'F', '2025-01-01'),"
           " ('v2', 100, 7, 2, NULL, NULL, 'F', '2025-01-02'),"
           " ('v3', 100, 7, 2, NULL, NULL, 'F', '2025-01-03')");
  EXPECT_TRUE(ContarCAEASinInformarAnteriores("v3", false));
  // With true, only earlier sales of the same idPV count. v3 still has v2 before it, while v2 has
  // only v1, which belongs to idPV 1, so the next check is false.
  EXPECT_TRUE(ContarCAEASinInformarAnteriores("v3", true));
  EXPECT_FALSE(ContarCAEASinInformarAnteriores("v2", true));
  EXPECT_FALSE(ContarCAEASinInformarAnteriores("v1", false));
  // The quotes must be taken as part of the id. Such a sale doesn't exist, so the answer is false;
  // read as SQL, the condition would match every row.
  EXPECT_FALSE(ContarCAEASinInformarAnteriores("x' OR '1'='1", false));
}
