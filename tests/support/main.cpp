// The tests' entry: the whole run gets a private data folder before anything reads one, so no
// test ever touches the real user's files.
#include <QCoreApplication>
#ifdef MOSTROVA_PRUEBA_VENTANAS
#include <QApplication>
#endif
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  qputenv("XDG_DATA_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("share"))));
  qputenv("HOME", QFile::encodeName(raiz.path()));
  // The log viewer's socket folder: private to the run.
  const QString runtime = raiz.filePath(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  QCoreApplication::setApplicationName(QStringLiteral("Mostrova"));
#ifdef MOSTROVA_PRUEBA_VENTANAS
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
