#include "data/dmConexion.h"

#include "data/clave_compilada.h"
#include "data/globales.h"
#include "data/globales_carpetas.h"
#include "data/globales_secretos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef MOSTROVA_CLAVE_BD_HEX
#define MOSTROVA_CLAVE_BD_HEX ""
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
    if (!QDir(CarpetaDatos()).exists() && !CrearCarpetaPrivada(CarpetaDatos())) return false;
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

// An account database: a file of whole pages in the data folder that is none of the program's
// other files (settings, logs, locks, lists, the WAL companions).
bool HayBaseDeCuenta(const QString& carpeta) {
  static const char* ajenas[] = {".json", ".lck", ".log", ".zip", ".bak", ".tmp", ".txt", ".png", ".jpg"};
  const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo& fi : archivos) {
    const QString nombre = fi.fileName().toLower();
    if (nombre.startsWith(QLatin1String("clave_")) || nombre.startsWith(QLatin1String("config."))) continue;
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

TSecretoInstalacion& SecretoBD() {
  static TSecretoInstalacion secreto(
      TDefSecreto{QStringLiteral("clave_bd"), QStringLiteral("la clave de la base de datos"),
                  [] { return ClaveAlAzar(); },
                  // Never a new key beside databases written under the lost one.
                  [](const QString& carpeta) { return !HayBaseDeCuenta(carpeta); }, {}},
      ClaveCompilada(MOSTROVA_CLAVE_BD_HEX));
  return secreto;
}

}  // namespace

QString ClaveBaseDatos() { return SecretoBD().Valor(); }

void EstablecerClaveBaseDatos(const QString& clave) { SecretoBD().Fijar(clave); }
