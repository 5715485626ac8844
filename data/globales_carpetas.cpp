// The program folders.
#include "data/globales.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString ConSeparador(const QString& carpeta) {
  return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}
}  // namespace

QString CarpetaPrograma() {
  QString carpeta = QCoreApplication::applicationDirPath();
  if (carpeta.isEmpty()) {
    // Before the application object exists: the executable's own link.
    carpeta = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    carpeta = QFileInfo(carpeta).absolutePath();
  }
  return ConSeparador(carpeta);
}

QString CarpetaDatos() {
  // The application name is fixed to "Mostrova" from the start, so the folder is the same
  // before and after the main window exists.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return CarpetaPrograma();
  return ConSeparador(base) + QStringLiteral("Mostrova/");
}

QString CarpetaLog() { return CarpetaDatos() + QStringLiteral("log/"); }
