// The files and folders of an account typed in capitals: the login and the main window's start
// name every one of them in the account's lower-case file-name form, so admin@DEMO works in the
// same database, lock, backups and image cache as admin@demo; and all of them are private.
#include "tests/support/ingreso_prueba.h"

#include "app/umain.h"
#include "kit/uventanas.h"
#include "sync/uventanaprincipal.h"

#include <QDirIterator>
#include <sys/stat.h>

namespace {

class CarpetasCuenta : public EntornoIngreso {
protected:
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarVentanaPrincipalSincro(nullptr);
    LiberarConexionGlobal();
    EntornoIngreso::TearDown();
  }
};

}  // namespace

TEST_F(CarpetasCuenta, UnRealmEnMayusculasUsaLosArchivosDeLaCuenta) {
  IniciarNubeEnConfiguracion();
  ASSERT_TRUE(Entrar(QStringLiteral("admin@DEMO"), QStringLiteral("demo1234"))) << Textos().toStdString();
  if (!ConexionGlobal) CrearConexionGlobal();
  {
    auto v = std::make_unique<TfrmMain>(nullptr, QStringList{QStringLiteral("mostrova")});
    v->EsperaAlCerrarMs = 0;
    v->MostrarLogin(nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(v->Inicializado);
    v->FormClose();
  }

  const QString d = CarpetaDatos();
  QStringList nombres;
  QDirIterator it(d, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) nombres << QDir(d).relativeFilePath(it.next());
  EXPECT_TRUE(nombres.contains(QStringLiteral("demo")));
  EXPECT_TRUE(QFileInfo(d + QStringLiteral("cache_demo")).isDir()) << nombres.join(' ').toStdString();
  for (const QString& n : nombres) EXPECT_FALSE(n.contains(QStringLiteral("DEMO"))) << n.toStdString();
  // Everything the login and the window's start wrote (database, settings and their copies,
  // lock, logs, cache) is the user's alone.
  for (const QString& n : nombres) {
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(d + n).constData(), &st), 0) << n.toStdString();
    EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << n.toStdString();
  }
  EXPECT_TRUE(nombres.contains(QStringLiteral("config.json")));
  EXPECT_TRUE(nombres.contains(QStringLiteral("demo.lck")));
}
