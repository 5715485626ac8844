/*
 * Finds an account's backup zips by name, copies the newest to another folder and deletes the old
 * ones. Listing and deleting share one name test, so they agree on which files belong to the
 * account, while copying relies on the order of the list it is given. The timed backup chains a
 * new zip, the new UltimoBackup and the clean-up. A failed copy or deletion is logged and the loop
 * goes on.
 */
#include "settings/ubackupexterno.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "settings/uunidades.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString ConBarraFinal(const QString& Ruta) {
  return Ruta.endsWith(QLatin1Char('/')) ? Ruta : Ruta + QLatin1Char('/');
}

}  // namespace

// A realm that yields an empty file name matches nothing, so a blank account cannot claim
// another's zips.
bool EsBackupDeCuenta(const QString& NombreArchivo, const QString& Realm) {
  const QString realm = NombreArchivoRealm(Realm);
  return !realm.isEmpty() && EsZipDeCuenta(NombreArchivo, realm);
}

bool CompararNombresDescendente(const QString& A, const QString& B) {
  return A.compare(B, Qt::CaseInsensitive) > 0;
}

QStringList ListarBackupsCuenta(const QString& Carpeta, const QString& Realm) {
  QStringList r;
  if (Carpeta.isEmpty()) return r;
  const QDir carpeta(Carpeta);
  for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden))
    if (EsBackupDeCuenta(nombre, Realm)) r.append(carpeta.filePath(nombre));
  // The paths share one folder, so the file names decide: "tienda20240102..." comes before
  // "tienda20240101...".
  std::sort(r.begin(), r.end(), CompararNombresDescendente);
  return r;
}

// Cuts at the first "=", so the path may contain another: "USB=/a=b/" gives "/a=b/". Without "="
// the result is empty.
QString ValorLineaUnidad(const QString& Linea) {
  const qsizetype igual = Linea.indexOf(QLatin1Char('='));
  return igual < 0 ? QString() : Linea.mid(igual + 1);
}

QString CarpetaBackupEnRaiz(const QString& Raiz) {
  if (Raiz.isEmpty()) return {};
  return ConBarraFinal(Raiz) + QStringLiteral("backup/");
}

QStringList FuentesDeBackup() {
  QStringList unidades;
  ListarUnidades(unidades);
  unidades.prepend(QStringLiteral("Mostrova=") + ConBarraFinal(CarpetaDatos()));
  return unidades;
}

bool CrearCarpetaDestinoBackup(const QString& Destino) {
  if (Destino.isEmpty()) return false;
  return QDir().mkpath(Destino) && QFileInfo(Destino).isDir();
}

int CopiarBackupsA(const QStringList& Backups, const QString& Destino, int Maximo) {
  int copiados = 0;
  // A negative Maximo counts as 0. The limit is on attempts: with five zips, a limit of 4 and one
  // failure, three are copied and the fifth is not tried.
  const qsizetype n = std::min<qsizetype>(Backups.size(), std::max(Maximo, 0));
  for (qsizetype i = 0; i < n; ++i) {
    const QString& origen = Backups.at(i);
    if (CopiarArchivo(origen, QDir(Destino).filePath(QFileInfo(origen).fileName())))
      ++copiados;
    else
      EscribirLogError(UsuarioLogin + QStringLiteral(": CopiarBackups/") + origen + QStringLiteral(" ERROR: no se pudo copiar a ") +
                       Destino);
  }
  return copiados;
}

int BorrarBackupsViejos(const QString& Carpeta, int Dias, const QString& Realm) {
  int borrados = 0;
  try {
    if (Carpeta.isEmpty() || NombreArchivoRealm(Realm).isEmpty()) return 0;
    // Age comes from the file's modification date, not the stamp in its name. With 30 days, at
    // 10:00 on 31 March the limit is 10:00 on 1 March, and a zip dated exactly then stays.
    const QDateTime limite = Ahora().addDays(-qint64(Dias));
    const QFileInfoList archivos = QDir(Carpeta).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& archivo : archivos) {
      if (!EsBackupDeCuenta(archivo.fileName(), Realm)) continue;
      if (archivo.lastModified() >= limite) continue;
      if (QFile::remove(archivo.absoluteFilePath()))
        ++borrados;
      else
        EscribirLogError(UsuarioLogin + QStringLiteral(": DeleteOldBackups/") + archivo.absoluteFilePath() +
                         QStringLiteral(" ERROR: no se pudo borrar"));
    }
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": DeleteOldBackups/") + Carpeta + QStringLiteral(" ERROR: ") + MensajeDe(e));
  }
  return borrados;
}

bool HacerBackupProgramado() {
  try {
    if (!HacerBackup()) return false;
    // Reached only after a successful backup, so a failed one never costs an old zip.
    UltimoBackup = TFechaHora::DesdeQDateTime(Ahora());
    BorrarBackupsViejos(CarpetaBackup(), kDiasBackupsViejos, RealmLogin);
    return true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": HacerBackupProgramado ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": HacerBackupProgramado ERROR"));
  }
  return false;
}
