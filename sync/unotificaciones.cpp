// Notices for the operator in notif.json.
#include "sync/unotificaciones.h"

#include "data/globales.h"
#include "data/jsonconf2.h"
#include "platform/excepcion.h"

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

// The realm part of the login name; a "/" would open other keys of the document.
QString RealmDeLogin() {
  QString realm = UsuarioLogin.contains(QLatin1Char('@')) ? UsuarioLogin.section(QLatin1Char('@'), -1) : RealmLogin;
  realm = realm.trimmed();
  realm.replace(QLatin1Char('/'), QLatin1Char('_'));
  return realm;
}

}  // namespace

QString ArchivoNotificaciones() { return CarpetaDatos() + QStringLiteral("notif.json"); }

void GuardarNotificacion(const QString& Titulo, const QString& Cuerpo) {
  try {
    const QString realm = RealmDeLogin();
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
