// The connection settings that matter are read back after they are sent: a database that keeps
// another journal mode is not opened.
#include "tests/support/entorno.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace {

class ConexionAjustes : public EntornoDatos {};

// Makes a file unwritable for this process while it lives: read-only, and for a root user (whom
// permissions do not stop) immutable too.
class TArchivoSoloLectura {
public:
  explicit TArchivoSoloLectura(const QString& archivo) : m_archivo(archivo) {
    m_listo = QFile::setPermissions(archivo, QFileDevice::ReadOwner);
    if (m_listo && geteuid() == 0) m_listo = m_inmutable = Inmutable(true);
  }
  ~TArchivoSoloLectura() {
    if (m_inmutable) Inmutable(false);
    QFile::setPermissions(m_archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  bool Listo() const { return m_listo; }

private:
  bool Inmutable(bool si) {
    const int fd = ::open(QFile::encodeName(m_archivo).constData(), O_RDONLY);
    if (fd < 0) return false;
    int marcas = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0;
    marcas = si ? (marcas | FS_IMMUTABLE_FL) : (marcas & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &marcas) == 0;
    ::close(fd);
    return ok;
  }
  QString m_archivo;
  bool m_listo = false;
  bool m_inmutable = false;
};

QString Pragma(TConexionSQL* c, const QString& pragma) {
  TQuerySQL q;
  q.Database = c;
  q.SQL = QStringLiteral("PRAGMA ") + pragma;
  q.Open();
  return q.Eof() ? QString() : q.Fields(0).AsString();
}

}  // namespace

// A database file the process cannot write (read-only, and immutable for a root user) opens
// read-only, and SQLite refuses the write-ahead log: every kind of connection fails to open,
// with SQLite's reason in the text.
TEST_F(ConexionAjustes, SinRegistroWALNoSeAbre) {
  ASSERT_TRUE(DataModule().CargarLibreria());
  const QString archivo = DataModule().ArchivoBaseDatos;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    const QByteArray clave = "PRAGMA key='" + ClaveBaseDatos().toUtf8() + "'";
    for (const char* sql : {"PRAGMA cipher='aes128cbc'", clave.constData(), "CREATE TABLE t (x TEXT)"})
      ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close_v2(db);
  }
  TArchivoSoloLectura soloLectura(archivo);
  if (!soloLectura.Listo()) GTEST_SKIP() << "no se puede proteger el archivo contra escritura aquí";

  CapturarLog();
  const QString motivo =
      "La base de datos no admite el registro de escritura anticipada (journal_mode=WAL): attempt to write a readonly database";
  try {
    CrearConexionGlobal();
    FAIL() << "opened without the write-ahead log";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Error al conectar BD Global: " + motivo) << e.what();
  }
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: CrearConexionGlobal ERROR:  " + motivo));
  try {
    CrearConexionPropia();
    FAIL() << "opened without the write-ahead log";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Error al conectar BD: " + motivo + ": " + archivo) << e.what();
  }
  TConexionSQL* c = nullptr;
  EXPECT_THROW((void)CrearConexion(c), Excepcion);
  EXPECT_EQ(c, nullptr);  // nothing was handed over to leak
}

// The program-wide connection and a thread's own connection run with the write-ahead log and
// synchronous = normal; a private connection with the log.
TEST_F(ConexionAjustes, CadaConexionQuedaConLosAjustesLeidos) {
  AbrirBaseGlobal();
  EXPECT_EQ(Pragma(ConexionGlobal, "journal_mode"), "wal");
  EXPECT_EQ(Pragma(ConexionGlobal, "synchronous"), "1");
  QString modo, sincronico;
  std::thread([&] {
    TConexionDelHilo delHilo;
    ASSERT_NE(delHilo.Conexion(), nullptr);
    EXPECT_NE(delHilo.Conexion(), ConexionGlobal);
    modo = Pragma(delHilo.Conexion(), "journal_mode");
    sincronico = Pragma(delHilo.Conexion(), "synchronous");
  }).join();
  EXPECT_EQ(modo, "wal");
  EXPECT_EQ(sincronico, "1");
  const std::unique_ptr<TConexionSQL> propia = CrearConexionPropia();
  EXPECT_EQ(Pragma(propia.get(), "journal_mode"), "wal");
  EXPECT_EQ(Pragma(propia.get(), "temp_store"), "2");
}
