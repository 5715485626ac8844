#include "data/dmConexion.h"

#include "data/globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MOSTROVA_CLAVE_BD
#define MOSTROVA_CLAVE_BD ""
#endif

TdmConnection* dmConnection = nullptr;

TdmConnection& DataModule() {
  static TdmConnection propio;
  if (!dmConnection) dmConnection = &propio;
  return *dmConnection;
}

TdmConnection::TdmConnection() { RxTextHolder1.append(QStringList()); }

QString TdmConnection::ClaveBD() {
  // A key placed in the text holder wins; otherwise the installation's own.
  if (!RxTextHolder1.isEmpty() && !RxTextHolder1[0].isEmpty() && !RxTextHolder1[0][0].isEmpty())
    return RxTextHolder1[0][0];
  return ClaveBaseDatos();
}

bool TdmConnection::CargarLibreria() {
  if (m_libreria) return true;
  try {
    if (!QDir(CarpetaDatos()).exists() && !QDir().mkpath(CarpetaDatos())) return false;
    // The library is linked into the program, so there is no file to look for.
    m_libreria = true;
    return true;
  } catch (...) {
    m_libreria = false;
    return false;
  }
}

bool TdmConnection::Conectar(const QString& realm, QString& error) {
  try {
    QFile::remove(CarpetaDatos() + NombreArchivoRealm(realm) + QStringLiteral(".lck"));
    if (!CargarLibreria()) throw Excepcion(QStringLiteral("No se puede cargar libreria BD."));
    return true;
  } catch (const std::exception& e) {
    error = QStringLiteral("No se puede abrir base de datos.(") + CarpetaDatos() + realm + QStringLiteral(")\r\n") +
            MensajeDe(e);
    return false;
  }
}

void TdmConnection::ExecSQL3(TConexionSQL* conexion, const QString& sql) { EjecutarSQLDirecto(conexion, sql); }

QString NombreArchivoRealm(const QString& realm) { return realm.trimmed().toLower(); }

// --- The database key ---------------------------------------------------------------------------

namespace {

QMutex g_mutexClave;
QString g_claveFijada;
QString g_rutaCache;   // the key file last read, and its key
QString g_claveCache;

const char kArchivoClave[] = "clave_bd";

// An account database: a file of whole pages in the data folder that is none of the program's
// other files (settings, logs, locks, lists, the WAL companions).
bool HayBaseDeCuenta(const QString& carpeta) {
  static const char* ajenas[] = {".json", ".lck", ".log", ".zip", ".bak", ".tmp", ".txt", ".png", ".jpg"};
  const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& fi : archivos) {
    const QString nombre = fi.fileName().toLower();
    if (nombre == QLatin1String(kArchivoClave) || nombre.startsWith(QLatin1String("config."))) continue;
    if (nombre.endsWith(QLatin1String("-shm")) || nombre.endsWith(QLatin1String("-wal")) ||
        nombre.endsWith(QLatin1String("-journal")))
      continue;
    bool ajena = false;
    for (const char* ext : ajenas) ajena = ajena || nombre.endsWith(QLatin1String(ext));
    if (ajena) continue;
    if (fi.size() >= 512 && fi.size() % 512 == 0) return true;
  }
  return false;
}

QString ClaveNueva() {
  // The documented shape: six lower-case letters followed by two digits.
  auto* azar = QRandomGenerator::system();
  QString clave;
  for (int i = 0; i < 6; ++i) clave += QLatin1Char(char('a' + azar->bounded(26)));
  for (int i = 0; i < 2; ++i) clave += QLatin1Char(char('0' + azar->bounded(10)));
  return clave;
}

QString LeerOCrearArchivoClave() {
  const QString carpeta = CarpetaDatos();
  const QString ruta = carpeta + QLatin1String(kArchivoClave);
  QFile f(ruta);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly))
      throw Excepcion(QStringLiteral("No se puede leer la clave de la base de datos (%1)").arg(ruta));
    const QString clave = QString::fromUtf8(f.readAll()).trimmed();
    if (clave.isEmpty()) throw Excepcion(QStringLiteral("La clave de la base de datos está vacía (%1)").arg(ruta));
    ::chmod(QFile::encodeName(ruta).constData(), S_IRUSR | S_IWUSR);
    return clave;
  }
  if (HayBaseDeCuenta(carpeta))
    throw Excepcion(QStringLiteral("No se encuentra la clave de la base de datos (%1)").arg(ruta));
  QDir().mkpath(carpeta);
  const QString clave = ClaveNueva();
  const QByteArray nombre = QFile::encodeName(ruta);
  const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    // Another process made it first: use that one.
    if (QFile::exists(ruta)) return LeerOCrearArchivoClave();
    throw Excepcion(QStringLiteral("No se puede crear la clave de la base de datos (%1)").arg(ruta));
  }
  const QByteArray datos = clave.toUtf8() + '\n';
  const bool escrito = ::write(fd, datos.constData(), size_t(datos.size())) == datos.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!escrito) {
    QFile::remove(ruta);
    throw Excepcion(QStringLiteral("No se puede crear la clave de la base de datos (%1)").arg(ruta));
  }
  return clave;
}

}  // namespace

QString ClaveBaseDatos() {
  QMutexLocker l(&g_mutexClave);
  if (!g_claveFijada.isEmpty()) return g_claveFijada;
  const QString deLaCompilacion = QString::fromUtf8(MOSTROVA_CLAVE_BD);
  if (!deLaCompilacion.isEmpty()) return deLaCompilacion;
  const QString ruta = CarpetaDatos() + QLatin1String(kArchivoClave);
  if (ruta == g_rutaCache && QFile::exists(ruta)) return g_claveCache;
  g_claveCache = LeerOCrearArchivoClave();
  g_rutaCache = ruta;
  return g_claveCache;
}

void EstablecerClaveBaseDatos(const QString& clave) {
  QMutexLocker l(&g_mutexClave);
  g_claveFijada = clave;
}
