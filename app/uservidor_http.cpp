/*
 * Keeps at most one HTTP daemon in a global and exposes its life cycle as registry hooks that
 * share one mutex. Starting lays the replacements over the received parameters, but leaves a
 * running daemon untouched. Stopping only requests termination; the object stays until a wait
 * succeeds or a new start replaces it.
 */
#include "app/uservidor_http.h"

#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttptokens.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

QMutex g_mutex;
std::unique_ptr<TTCPHttpDaemon> g_daemon;

}  // namespace

TTCPHttpDaemon* ServidorHTTPEnMarcha() {
  QMutexLocker l(&g_mutex);
  return g_daemon.get();
}

void InstalarServidorHTTP(const QVariantMap& Reemplazos) {
  // The used payment-link tokens are purged and every token dropped when the program ends.
  static const bool finalizacion = [] {
    // The static initialiser runs once, so repeated installs register this routine a single time.
    qAddPostRoutine(FinalizarTokensHTTP);
    return true;
  }();
  (void)finalizacion;

  TServicio s;
  s.Iniciar = [Reemplazos](const QVariantMap& Dados, const TAvisosServicio&) {
    QVariantMap p = Dados;
    for (auto it = Reemplazos.cbegin(); it != Reemplazos.cend(); ++it) p.insert(it.key(), it.value());
    QMutexLocker l(&g_mutex);
    if (g_daemon && g_daemon->isRunning()) return 0;
    // A finished daemon is destroyed before its successor is built; assigning directly would
    // construct the new one while the old still exists.
    g_daemon.reset();
    g_daemon = std::make_unique<TTCPHttpDaemon>(p.value(QStringLiteral("CarpetaHtdocs")).toString(),
                                                p.value(QStringLiteral("Direccion"), QStringLiteral("0.0.0.0")).toString(),
                                                p.value(QStringLiteral("Puerto"), 8000).toInt());
    InstalarRutasHTTP(g_daemon->Rutas());
    g_daemon->start();
    return 0;
  };
  s.Detener = [] {
    QMutexLocker l(&g_mutex);
    if (g_daemon) g_daemon->Terminate();
  };
  s.Esperar = [](int Milisegundos) {
    QMutexLocker l(&g_mutex);
    if (!g_daemon) return true;
    if (!g_daemon->Esperar(Milisegundos)) return false;
    g_daemon.reset();
    return true;
  };
  s.Activo = [] {
    QMutexLocker l(&g_mutex);
    return g_daemon && g_daemon->isRunning();
  };
  // Stricter than Activo, since a running thread need not have bound its port yet.
  s.Listo = [] {
    QMutexLocker l(&g_mutex);
    return g_daemon && g_daemon->Listening.load();
  };
  InstalarServicio(NombreServicio::ServidorHTTP, std::move(s));
}
