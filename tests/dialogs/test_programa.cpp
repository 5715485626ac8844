// The program itself, started as a user starts it: two copies at once are counted by the
// single-instance guard's process count, and both end when asked.
#include "data/uunicainstancia.h"
#include "tests/support/entorno.h"
#include "tests/support/programa.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

TEST(Programa, DosCopiasDelProgramaSeCuentan) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  // A copy of the executable of this test's own, so that copies started by other tests running
  // at the same time are not counted.
  const QString programa = carpeta.filePath(QStringLiteral("mostrova"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(MOSTROVA_EJECUTABLE), programa));
  ASSERT_TRUE(QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner));
  EXPECT_EQ(ContarProcesos(programa), 0);
  auto primera = IniciarPrograma(programa, carpeta.path());
  auto segunda = IniciarPrograma(programa, carpeta.path());
  ASSERT_TRUE(primera->waitForStarted(30000));
  ASSERT_TRUE(segunda->waitForStarted(30000));
  // Both wait at the login window.
  QTRY_COMPARE_WITH_TIMEOUT(ContarProcesos(programa), 2, 30000);
  EXPECT_EQ(primera->state(), QProcess::Running) << primera->readAllStandardError().toStdString();
  for (auto* p : {primera.get(), segunda.get()}) {
    p->terminate();
    if (!p->waitForFinished(10000)) {
      p->kill();
      p->waitForFinished(10000);
    }
  }
  QTRY_COMPARE_WITH_TIMEOUT(ContarProcesos(programa), 0, 30000);
}
