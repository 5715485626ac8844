// The database connection on real encrypted files in a temporary data folder.
#include "tests/support/entorno.h"

#include "data/globales_secretos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace {

// Opens, closes and reopens the account's encrypted database through the program's connection
// routines, and looks at the same file from outside with the plain SQLite calls. AbrirBaseGlobal
// fills ConexionGlobal and TransaccionGlobal, which the statement routines then use, and
// LiberarConexionGlobal must run before a test examines the file or removes its key. The key comes
// from ClaveBaseDatos and is stored in clave_bd inside the data folder, so several tests change or
// delete that file to see how opening reacts.
class Conexion : public EntornoDatos {};

// Opens a file with the bare library, as another build of it would.
struct TBaseCruda {
  // Without the CREATE flag a missing file is not made. Opening does not read the file yet, so a
  // wrong or absent key shows up only at the first statement that needs its content.
  explicit TBaseCruda(const QString& archivo) {
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  }
  ~TBaseCruda() { sqlite3_close_v2(db); }
  // The first value of a statement, or the error text prefixed with "ERROR: ".
  QString Valor(const char* sql) {
    sqlite3_stmt* st = nullptr;
    // Failures come back as text and not as an exception, so a test can expect an unreadable
    // database simply by looking for the prefix.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
      return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QString r;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE) r = QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db));
    // Comes after the column text was copied into r, because SQLite's pointer to it dies with the
    // statement.
    sqlite3_finalize(st);
    return r;
  }
  sqlite3* db = nullptr;
};

QString Pragma(TConexionSQL* c, const QString& pragma) {
  TQuerySQL q;
  q.Database = c;
  q.SQL = QStringLiteral("PRAGMA ") + pragma;
  q.Open();
  return q.Eof() ? QString() : q.Fields(0).AsString();
}

}  // namespace

TEST_F(Conexion, AbreCifradaConLosAjustesYReabre) {
  AbrirBaseGlobal();
  EXPECT_TRUE(ConexionGlobal->Connected());
  EXPECT_NE(TransaccionGlobal, nullptr);
  EXPECT_EQ(Pragma(ConexionGlobal, "journal_mode"), "wal");
  EXPECT_EQ(Pragma(ConexionGlobal, "synchronous"), "1");  // normal
  EXPECT_EQ(Pragma(ConexionGlobal, "temp_store"), "2");   // memory
  EXPECT_EQ(Pragma(ConexionGlobal, "cipher"), "aes128cbc");
  Ejecutar("CREATE TABLE Familias (id TEXT, sNombre VARCHAR(50))");
  Ejecutar("INSERT INTO Familias VALUES ('1', 'Bebidas')");
  LiberarConexionGlobal();

  // A fresh connection sees what the program-wide one wrote.
  TConexionSQL* c = nullptr;
  ASSERT_TRUE(CrearConexion(c));
  // The journal mode is remembered in the file but temp_store is not, so this value shows that
  // CrearConexion applies the settings itself.
  EXPECT_EQ(Pragma(c, "temp_store"), "2");
  EXPECT_EQ(Pragma(c, "journal_mode"), "wal");
  TQuerySQL q;
  q.Database = c;
  q.SQL = "SELECT sNombre FROM Familias";
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "Bebidas");
  CerrarYLiberarConexion(c);
  // CrearConexion hands the object to the caller, and releasing it also clears the caller's
  // pointer.
  EXPECT_EQ(c, nullptr);

  AbrirBaseGlobal();
  QString nombre;
  ObtenerValorTablaDesdeFS("sNombre", "Familias", "id='1'", nombre);
  EXPECT_EQ(nombre, "Bebidas");
}

TEST_F(Conexion, ElArchivoEsAes128cbcYSoloAbreConLaClave) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE t (x TEXT)");
  Ejecutar("INSERT INTO t VALUES ('secreto')");
  // Closing the last connection moves the write-ahead log into the main file. Without this the row
  // could still sit in the log, and searching the main file for its text would prove nothing.
  LiberarConexionGlobal();
  const QString archivo = DataModule().ArchivoBaseDatos;
  const QByteArray clave = ClaveBaseDatos().toUtf8();

  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // An unencrypted SQLite file begins with this text.
  EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
  EXPECT_FALSE(bytes.contains("secreto"));

  {
    TBaseCruda sinClave(archivo);
    EXPECT_TRUE(sinClave.Valor("SELECT x FROM t").startsWith("ERROR: "));
  }
  {
    TBaseCruda otroCifrado(archivo);
    // The cipher has to be chosen before the key is given, because the key is applied with the
    // cipher selected at that moment. Here the key is right and only the cipher differs.
    otroCifrado.Valor("PRAGMA cipher='chacha20'");
    otroCifrado.Valor(("PRAGMA key='" + clave + "'").constData());
    EXPECT_TRUE(otroCifrado.Valor("SELECT x FROM t").startsWith("ERROR: "));
  }
  {
    TBaseCruda conClave(archivo);
    conClave.Valor("PRAGMA cipher='aes128cbc'");
    conClave.Valor(("PRAGMA key='" + clave + "'").constData());
    // The same steps with the right cipher and key do read the row, so the two errors above come
    // from the key and the cipher and not from the way the file is opened.
    EXPECT_EQ(conClave.Valor("SELECT x FROM t"), "secreto");
  }
}

TEST_F(Conexion, LaClaveVaEnUnArchivoSoloDelUsuario) {
  AbrirBaseGlobal();
  const QString archivoClave = CarpetaDatos() + "clave_bd";
  ASSERT_TRUE(QFile::exists(archivoClave));
  EXPECT_EQ(QFile::permissions(archivoClave) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // 256 bits from the system's random source, as 43 characters of Base64url.
  const QString clave = ClaveBaseDatos();
  // Each Base64 character carries 6 bits, so 256 bits take 43 characters without padding.
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{43}$").match(clave).hasMatch()) << clave.toStdString();
  EXPECT_EQ(QByteArray::fromBase64(clave.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);
  QFile f(archivoClave);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), clave.toLatin1() + "\n");
}

// A key of an earlier installation, whatever its shape, is used as it stands: the database it
// wrote still opens, and the file is not rewritten.
TEST_F(Conexion, LaClaveDeUnaInstalacionAnteriorSeUsaTalCual) {
  // Nothing has opened a connection yet in this test, so the folder must exist before the key file
  // and the database are written into it.
  ASSERT_TRUE(QDir().mkpath(CarpetaDatos()));
  const QString archivoClave = CarpetaDatos() + "clave_bd";
  {
    QFile f(archivoClave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abcdef12\n");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DataModule().ArchivoBaseDatos).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  // The order matters: cipher, then key, then the first write, which creates the file's content
  // encrypted with both.
  for (const char* sql : {"PRAGMA cipher='aes128cbc'", "PRAGMA key='abcdef12'", "CREATE TABLE t (x TEXT)",
                          "INSERT INTO t VALUES ('de antes')"})
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close_v2(db);

  // The newline that ends the file is not part of the key.
  EXPECT_EQ(ClaveBaseDatos(), "abcdef12");
  AbrirBaseGlobal();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT x FROM t").toString(), "de antes");
  QFile f(archivoClave);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "abcdef12\n");
}

// A value fixed when the program was configured wins and writes no file; without one, each
// installation generates its own once and keeps it.
TEST_F(Conexion, ClaveDeLaCompilacionOGeneradaUnaVezPorInstalacion) {
  const TDefSecreto def{QStringLiteral("clave_prueba"), QStringLiteral("la clave de prueba"), [] { return ClaveAlAzar(); }, {}, {}};
  TSecretoInstalacion configurada(def, QStringLiteral("abcdef12"));
  EXPECT_EQ(configurada.Valor(), "abcdef12");
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "clave_prueba"));

  TSecretoInstalacion generada(def, QString());
  const QString primera = generada.Valor();
  EXPECT_EQ(primera.size(), 43);
  EXPECT_EQ(generada.Valor(), primera);
  // A new object has no value in memory, so an equal key must come from the file the first one
  // wrote.
  EXPECT_EQ(TSecretoInstalacion(def, QString()).Valor(), primera);  // read back from the file
  ASSERT_TRUE(QFile::remove(CarpetaDatos() + "clave_prueba"));
  EXPECT_NE(TSecretoInstalacion(def, QString()).Valor(), primera);  // another installation
  QSet<QString> vistas;
  for (int i = 0; i < 64; ++i) vistas.insert(ClaveAlAzar());
  // A set drops duplicates, so 64 entries mean that no key was repeated.
  EXPECT_EQ(vistas.size(), 64);
}

TEST_F(Conexion, SinArchivoDeClaveJuntoABasesExistentesNoCreaOtra) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE t (x TEXT)");
  LiberarConexionGlobal();
  ASSERT_TRUE(QFile::remove(CarpetaDatos() + "clave_bd"));
  // The cached key must not hide the missing file either.
  CapturarLog();
  try {
    CrearConexionGlobal();
    FAIL() << "opened without its key";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Error al conectar BD Global: ")) << e.what();
    EXPECT_TRUE(e.Mensaje().contains("No se encuentra la clave de la base de datos")) << e.what();
  }
  // A newly made key could not open the existing database and would hide that the real one is
  // missing, so a refused opening must leave no key file behind.
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + "clave_bd"));
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: CrearConexionGlobal ERROR:  No se encuentra la clave"));
}

TEST_F(Conexion, LaClaveNuncaVaAlLog) {
  // Capturing starts before the opening, so messages written while the key is in use are examined
  // too. The bad statement below makes the error path log as well.
  CapturarLog();
  AbrirBaseGlobal();
  QString error;
  EXPECT_FALSE(EjecutarQuery("", "SELEC mal", error));
  const QString clave = ClaveBaseDatos();
  for (auto& canal : m_canal)
    for (const QString& t : canal->Textos()) EXPECT_FALSE(t.contains(clave)) << t.toStdString();
}

TEST_F(Conexion, NombreVacioNoAbreNingunaBase) {
  DataModule().ArchivoBaseDatos.clear();
  TConexionSQL* c = nullptr;
  // Fails with false and still hands over a closed object, which the caller has to release.
  EXPECT_FALSE(CrearConexion(c));
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->Connected());
  CerrarYLiberarConexion(c);

  try {
    CrearConexionGlobal();
    FAIL();
  } catch (const Excepcion& e) {
    // SQLite by itself takes an empty name as a private temporary database and opens it, so the
    // refusal has to come from the program.
    EXPECT_TRUE(e.Mensaje().startsWith("Error al conectar BD Global: ")) << e.what();
  }
  ASSERT_NE(ConexionGlobal, nullptr);  // stays assigned, closed
  EXPECT_FALSE(ConexionGlobal->Connected());
  // The routines fall back to a fresh connection, which cannot be had without a name.
  QString error;
  EXPECT_FALSE(EjecutarQuery("", "CREATE TABLE t (x)", error));
  EXPECT_TRUE(QDir(CarpetaDatos()).entryList(QDir::Files).filter(QRegularExpression("^prueba")).isEmpty());
}

TEST_F(Conexion, CargarLibreriaCreaLaCarpetaDeDatos) {
  QDir(CarpetaDatos()).removeRecursively();
  TdmConnection dm;
  EXPECT_TRUE(dm.CargarLibreria());
  EXPECT_TRUE(QDir(CarpetaDatos()).exists());
  EXPECT_TRUE(dm.LibreriaHabilitada());
}

TEST_F(Conexion, HayTransaccionAbiertaYSentenciaDirecta) {
  EXPECT_FALSE(HayTransaccionAbierta(nullptr));
  AbrirBaseGlobal();
  EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  // Sent as plain SQL, past TransaccionGlobal, so HayTransaccionAbierta has to learn of the
  // transaction from the connection itself.
  EjecutarSQLDirecto(ConexionGlobal, "BEGIN");
  EXPECT_TRUE(HayTransaccionAbierta(ConexionGlobal));
  EjecutarSQLDirecto(ConexionGlobal, "COMMIT");
  EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  EXPECT_FALSE(TransaccionGlobal->Active());
  EjecutarSQLDirecto(nullptr, "garbage");  // nothing at all
  try {
    EjecutarSQLDirecto(ConexionGlobal, "SELEC 1");
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Query failed: ")) << e.what();
    EXPECT_TRUE(e.Mensaje().contains("syntax error")) << e.what();
  }
}

TEST_F(Conexion, UnaSegundaConexionGlobalReemplazaLaPrimera) {
  AbrirBaseGlobal();
  // The two pointers are not compared, because a new object may be given the address of the old
  // one.
  TConexionSQL* primera = ConexionGlobal;
  (void)primera;
  AbrirBaseGlobal();
  EXPECT_TRUE(ConexionGlobal->Connected());
  Ejecutar("CREATE TABLE t (x)");
}
