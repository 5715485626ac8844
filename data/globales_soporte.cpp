#include "data/globales_soporte.h"

#include "data/globales.h"

#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace {

QMutex g_mutexCarpeta;
QString g_carpeta;  // under g_mutexCarpeta; empty: the program folder

QString CarpetaSoporte() {
  QMutexLocker l(&g_mutexCarpeta);
  return g_carpeta.isEmpty() ? CarpetaPrograma() : g_carpeta;
}

}  // namespace

void EstablecerCarpetaSoporte(const QString& Carpeta) {
  QMutexLocker l(&g_mutexCarpeta);
  g_carpeta = Carpeta.isEmpty() || Carpeta.endsWith(u'/') ? Carpeta : Carpeta + u'/';
}

QString RutaProgramaSoporte(const QString& Nombre) { return CarpetaSoporte() + Nombre; }

bool ExisteProgramaSoporte(const QString& Nombre) { return QFileInfo(RutaProgramaSoporte(Nombre)).isFile(); }

bool IniciarProgramaSoporte(const QString& Nombre) {
  const QString carpeta = CarpetaSoporte();
  const QString programa = carpeta + Nombre;
  const QFileInfo info(programa);
  if (!info.isFile()) {
    EscribirLog(QStringLiteral("Programa de soporte ausente: ") + programa);
    return false;
  }
  if (!info.isExecutable() || !QProcess::startDetached(programa, {}, carpeta)) {
    EscribirLogError(QStringLiteral("No se pudo ejecutar: ") + programa);
    return false;
  }
  return true;
}
