// The program folders, the names of the data folder and its privacy.
#include "data/globales_carpetas.h"

#include "data/dmConexion.h"
#include "data/globales.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ConSeparador(const QString& carpeta) {
  return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

constexpr mode_t kGrupoYOtros = S_IRWXG | S_IRWXO;

// Changes the mode of a path that is not a symbolic link, without following one that took its
// place meanwhile.
bool CambiarModo(const QByteArray& ruta, mode_t modo) {
  if (::fchmodat(AT_FDCWD, ruta.constData(), modo, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno != ENOTSUP && errno != EOPNOTSUPP) return false;
  // A system that cannot change a mode without following links: the path was checked just
  // before, in a folder that is already the user's alone.
  return ::chmod(ruta.constData(), modo) == 0;
}

// Every folder and file below the folder, each made private before its contents are listed.
void HacerPrivadoElContenido(const QString& carpeta, QStringList& fallidas, int profundidad) {
  const QFileInfoList entradas =
      QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& fi : entradas) {
    const QString ruta = fi.absoluteFilePath();
    if (!HacerPrivado(ruta)) fallidas << ruta;
    // Deeper than any folder the program makes: something else, not walked further.
    if (fi.isDir() && !fi.isSymLink() && profundidad < 16) HacerPrivadoElContenido(ruta, fallidas, profundidad + 1);
  }
}

}  // namespace

// --- Folders -------------------------------------------------------------------------------------

QString CarpetaPrograma() {
  // Asked without an application object (a setting's default built at start-up), Qt would warn.
  QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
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

// --- Names ---------------------------------------------------------------------------------------

bool EsNombreArchivoPropio(const QString& Nombre) {
  const QString n = Nombre.trimmed().toLower();
  if (n.isEmpty()) return false;
  static const QStringList kNombres = {
      QStringLiteral("id_equipo"), QStringLiteral("notif.json"), QStringLiteral("update.ini"),
      QStringLiteral("log"),       QStringLiteral("backup"),     QStringLiteral("spooler"),
      QStringLiteral("label"),     QStringLiteral("update")};
  static const QStringList kComienzos = {QStringLiteral("clave_"), QStringLiteral("config."), QStringLiteral("config_"),
                                         QStringLiteral("cache_"), QStringLiteral("restauracion-")};
  static const QRegularExpression kFinales(QStringLiteral(
      "(\\.lck|-wal|-shm|-journal|\\.bak\\d*(-wal|-shm|-journal)?|\\.json|\\.log|\\.zip|\\.tmp|\\.txt|\\.ini|\\.lbl|"
      "\\.png|\\.jpg)$"));
  if (kNombres.contains(n)) return true;
  for (const QString& c : kComienzos)
    if (n.startsWith(c)) return true;
  return kFinales.match(n).hasMatch();
}

bool RealmValido(const QString& Realm) {
  const QString r = Realm.trimmed();
  if (r.isEmpty() || r.size() > 100 || r.startsWith(QLatin1Char('.'))) return false;
  for (const QChar c : r) {
    const bool ascii = c.unicode() < 128;
    if (ascii && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')))
      continue;
    return false;
  }
  return !EsNombreArchivoPropio(NombreArchivoRealm(r));
}

// --- Privacy -------------------------------------------------------------------------------------

bool CrearCarpetaPrivada(const QString& Carpeta) {
  if (Carpeta.isEmpty() || !QDir().mkpath(Carpeta)) return false;
  if (!HacerPrivado(Carpeta)) EscribirLogError(QStringLiteral("No se pudo hacer privada la carpeta ") + Carpeta);
  return true;
}

bool HacerPrivado(const QString& Ruta) {
  if (Ruta.isEmpty()) return false;
  const QByteArray ruta = QFile::encodeName(QDir::cleanPath(Ruta));
  struct stat st;
  if (::lstat(ruta.constData(), &st) != 0) return false;
  mode_t modo;
  if (S_ISLNK(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) modo = S_IRWXU;
  else if (S_ISREG(st.st_mode)) modo = (st.st_mode & S_IXUSR) | S_IRUSR | S_IWUSR;
  else modo = st.st_mode & S_IRWXU;  // a socket or pipe: only the group's and others' rights go
  if ((st.st_mode & 07777) == modo) return true;
  return CambiarModo(ruta, modo);
}

QStringList ProtegerCarpetaDatos() {
  QStringList fallidas;
  try {
    ::umask(kGrupoYOtros);
    const QString carpeta = CarpetaDatos();
    // Without a per-user folder the data lives beside the executable: that folder and its
    // program files are not this routine's to change.
    if (carpeta == CarpetaPrograma()) return fallidas;
    if (!QDir().mkpath(carpeta)) return {carpeta};
    if (!HacerPrivado(carpeta)) fallidas << carpeta;
    HacerPrivadoElContenido(carpeta, fallidas, 0);
  } catch (...) {
    fallidas << CarpetaDatos();
  }
  return fallidas;
}
