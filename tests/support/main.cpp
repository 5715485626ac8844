// The tests' entry: the whole run gets a private data folder before anything reads one, so no
// test ever touches the real user's files.
#include <QCoreApplication>
#ifdef MOSTROVA_PRUEBA_VENTANAS
#include <QApplication>
#endif
#include <QDir>
#include <QFile>
#include <QStringList>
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
  // The tax authority's clients refuse every host but loopback, so a test that forgets to point
  // a setting at the fake fails instead of reaching the real authority.
  qputenv("MOSTROVA_SOLO_LOOPBACK", "1");
  QCoreApplication::setApplicationName(QStringLiteral("Mostrova"));
#ifdef MOSTROVA_PRUEBA_VENTANAS
#ifdef MOSTROVA_PANTALLA_PRUEBA
  // A program whose windows are placed on a screen of a given size ("1366x768"; the offscreen
  // screen is 800 x 600 otherwise) describes that screen to the platform.
  const QStringList medidas = QStringLiteral(MOSTROVA_PANTALLA_PRUEBA).split(QLatin1Char('x'));
  QFile pantalla(raiz.filePath(QStringLiteral("pantalla.json")));
  if (medidas.size() != 2 || !pantalla.open(QIODevice::WriteOnly)) return 2;
  pantalla.write(QStringLiteral("{\"screens\": [{\"name\": \"Pantalla\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                     .arg(medidas.at(0), medidas.at(1))
                     .toUtf8());
  pantalla.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
#else
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
