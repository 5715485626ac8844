/*
 * Loads the .ttf files of a folder into Qt's font database and keeps the id of each under its file
 * path in one static map. RegistrarFuentes fills that map and QuitarFuentes walks it to undo the
 * registrations.
 */
#include "kit/fuentes.h"

#include "data/globales.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>

namespace {
// The fonts registered in this run, by file: registering a folder again adds nothing twice.
QHash<QString, int>& Registradas() {
  static QHash<QString, int> r;
  return r;
}
}  // namespace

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
    if (Registradas().contains(ruta)) {
      // A known file still counts: with five fonts registered, a second call returns 5 again, not
      // 0.
      ++registradas;
      continue;
    }
    const int id = QFontDatabase::addApplicationFont(ruta);
    // A negative id means Qt could not load the file; it stays out of the map, so a later call
    // tries it again.
    if (id < 0) {
      EscribirLog(QStringLiteral("RegistrarFuentes: no se pudo registrar la fuente ") + ruta);
    } else {
      Registradas().insert(ruta, id);
      ++registradas;
    }
  }
  return registradas;
}

void QuitarFuentes() {
  for (const int id : std::as_const(Registradas())) QFontDatabase::removeApplicationFont(id);
  // An entry left here would make RegistrarFuentes skip a font that is no longer registered.
  Registradas().clear();
}

int CargarFuentes() { return RegistrarFuentes(CarpetaFuentes()); }
