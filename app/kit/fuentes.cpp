/*
 * Registers the TrueType files of the program's "fonts" folder with Qt; a missing folder or a bad
 * file is logged and does not stop the start-up.
 */
#include "app/kit/fuentes.h"

#include "data/globales.h"

#include <QDir>
#include <QFontDatabase>

QString CarpetaFuentes() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("fonts")); }

int RegistrarFuentes(const QString& Carpeta) {
  const QDir carpeta(Carpeta);
  if (!carpeta.exists()) {
    EscribirLog(QStringLiteral("RegistrarFuentes: no existe la carpeta de fuentes ") + Carpeta);
    return 0;
  }
  int registradas = 0;
  const QStringList archivos = carpeta.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files, QDir::Name);
  if (archivos.isEmpty()) EscribirLog(QStringLiteral("RegistrarFuentes: no hay fuentes en ") + Carpeta);
  for (const QString& nombre : archivos) {
    const QString ruta = carpeta.filePath(nombre);
    // A negative id means Qt refused the file. The result counts files, not families: three files
    // with one refused return 2.
    if (QFontDatabase::addApplicationFont(ruta) < 0)
      EscribirLog(QStringLiteral("RegistrarFuentes: no se pudo registrar la fuente ") + ruta);
    else
      ++registradas;
  }
  return registradas;
}

int CargarFuentes() { return RegistrarFuentes(CarpetaFuentes()); }
