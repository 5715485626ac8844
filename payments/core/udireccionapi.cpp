/*
 * Joins a provider's configured base address with a request path and tells whether that base is
 * set. The keys already reported blank sit in one set shared by all threads under a mutex.
 */
#include "payments/core/udireccionapi.h"

#include "payments/core/uregistro.h"

#include <QMutex>
#include <QSet>

namespace {
QMutex g_mutexAvisos;
QSet<QString> g_avisados;  // the settings found blank and already logged
}  // namespace

QString UrlApiProveedor(const QString& base, const QString& ruta) {
  QString b = base.trimmed();
  if (b.isEmpty()) return QString();
  while (b.endsWith(QLatin1Char('/')) && ruta.startsWith(QLatin1Char('/'))) b.chop(1);
  return b + ruta;
}

bool ApiProveedorConfigurada(const QString& nombreLog, const QString& clave, const QString& base) {
  const bool configurada = !base.trimmed().isEmpty();
  bool avisar = false;
  {
    QMutexLocker l(&g_mutexAvisos);
    if (configurada) {
      // Forgetting the key lets a later blank setting be logged again.
      g_avisados.remove(clave);
    } else if (!g_avisados.contains(clave)) {
      g_avisados.insert(clave);
      avisar = true;
    }
  }
  // The line is written after the lock is released, so slow logging does not hold up other
  // threads.
  if (avisar)
    RegistrarProveedor(nombreLog + QStringLiteral(": sin dirección de su API (") + clave +
                       QStringLiteral("): no se envía nada"));
  return configurada;
}
