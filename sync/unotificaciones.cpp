// Notices for the operator in notif.json.
#include "sync/unotificaciones.h"

#include "data/globales.h"
#include "data/jsonconf2.h"
#include "platform/excepcion.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

constexpr int kDiasVigencia = 3;
constexpr int kEsperaCerrojoMs = 5000;

// Writers of this process take turns; the lock file keeps another instance of the program out
// while one notice is read, added and written back.
QMutex& CerrojoNotificaciones() {
  static QMutex cerrojo;
  return cerrojo;
}

}  // namespace

// The realm part of the login name; a "/" would open other keys of the document.
QString RealmNotificaciones() {
  QString realm = UsuarioLogin.contains(QLatin1Char('@')) ? UsuarioLogin.section(QLatin1Char('@'), -1) : RealmLogin;
  realm = realm.trimmed();
  realm.replace(QLatin1Char('/'), QLatin1Char('_'));
  return realm;
}

QString ArchivoNotificaciones() { return CarpetaDatos() + QStringLiteral("notif.json"); }

void GuardarNotificacion(const QString& Titulo, const QString& Cuerpo) {
  try {
    const QString realm = RealmNotificaciones();
    if (realm.isEmpty()) throw Excepcion(QStringLiteral("No hay cuenta para la notificación"));
    const QString guid = CrearGUID();
    const TFechaHora ahora = AhoraFH();
    const QString fecha = FechaAISOUTC(ahora);
    const QString vigencia = FechaAISOUTC(ahora.SumarDias(kDiasVigencia));
    const QString archivo = ArchivoNotificaciones();

    QMutexLocker turno(&CerrojoNotificaciones());
    QLockFile cerrojoArchivo(archivo + QStringLiteral(".lock"));
    if (!cerrojoArchivo.tryLock(kEsperaCerrojoMs))
      throw Excepcion(QStringLiteral("El archivo de notificaciones está en uso"));
    // Read inside the turn, so the notices another writer just stored are kept.
    TJSONConfig conf;
    conf.SetFilename(archivo);
    const QString base = QLatin1Char('/') + realm + QLatin1Char('/') + guid + QLatin1Char('/');
    conf.SetValue(base + QStringLiteral("Fecha"), fecha);
    conf.SetValue(base + QStringLiteral("Vigencia"), vigencia);
    conf.SetValue(base + QStringLiteral("Titulo"), Titulo);
    conf.SetValue(base + QStringLiteral("Cuerpo"), Cuerpo);
    conf.Flush();
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarNotificacion/") + Titulo + QStringLiteral(" ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarNotificacion/") + Titulo);
  }
}

void GuardarNotificacionDesdeSincro(const QString& Tabla, const QString& Cuerpo) {
  EscribirLogTiempo(UsuarioLogin + QStringLiteral(": GuardarNotificacionDesdeSincro/") + Tabla);
  const QString titulo = Tabla.toUpper() == QLatin1String("PRODUCTOS") ? QStringLiteral("Cambio de precios")
                                                                        : QStringLiteral("Cambio en ") + Tabla;
  GuardarNotificacion(titulo, Cuerpo);
}

bool PodarNotificaciones(const QStringList& Ids, qint64 LimiteBytes) {
  bool borrado = false;
  try {
    const QString archivo = ArchivoNotificaciones();
    QMutexLocker turno(&CerrojoNotificaciones());
    QLockFile cerrojoArchivo(archivo + QStringLiteral(".lock"));
    if (!cerrojoArchivo.tryLock(kEsperaCerrojoMs))
      throw Excepcion(QStringLiteral("El archivo de notificaciones está en uso"));
    const QFileInfo info(archivo);
    if (info.exists() && info.size() > LimiteBytes) {
      EscribirLog(QStringLiteral("Borrando notificacciones por tamaño: ") + archivo);
      QFile::remove(archivo);
      borrado = true;
    }
    const QString realm = RealmNotificaciones();
    if (Ids.isEmpty() || realm.isEmpty() || !QFileInfo::exists(archivo)) return borrado;
    // Read inside the turn: what the synchronisation stored a moment ago stays.
    TJSONConfig conf;
    conf.SetFilename(archivo);
    for (const QString& id : Ids)
      if (!id.contains(QLatin1Char('/'))) conf.DeletePath(QLatin1Char('/') + realm + QLatin1Char('/') + id);
    conf.Flush();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("PodarNotificaciones: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("PodarNotificaciones"));
  }
  return borrado;
}
