/*
 * Wraps one discovery thread, held in a mutex-guarded global, in the service registry's hooks.
 * Starting lays the replacements over the received parameters and builds a new thread even if one
 * exists. Stopping only signals it; a later successful wait frees it.
 */
#include "app/uservidor_descubrimiento.h"

#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "orders/uudpserver.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

QMutex g_mutex;
std::unique_ptr<TServidorDescubrimientoLAN> g_servidor;

}  // namespace

TServidorDescubrimientoLAN* ServidorDescubrimientoEnMarcha() {
  QMutexLocker l(&g_mutex);
  return g_servidor.get();
}

void InstalarServidorDescubrimiento(const QVariantMap& Reemplazos) {
  TServicio s;
  s.Iniciar = [Reemplazos](const QVariantMap& Dados, const TAvisosServicio&) {
    QVariantMap p = Dados;
    for (auto it = Reemplazos.cbegin(); it != Reemplazos.cend(); ++it) p.insert(it.key(), it.value());
    QMutexLocker l(&g_mutex);
    SoltarHiloServicio(std::move(g_servidor));
    g_servidor = std::make_unique<TServidorDescubrimientoLAN>(TParametrosServidorDescubrimiento::DesdeMapa(p));
    g_servidor->start();
    return 0;
  };
  s.Detener = [] {
    QMutexLocker l(&g_mutex);
    if (g_servidor) g_servidor->Detener();
  };
  s.Esperar = [](int Milisegundos) {
    QMutexLocker l(&g_mutex);
    if (!g_servidor) return true;
    // The clamp matters because a negative bound cast to unsigned long would become a huge wait:
    // -1 gives 0 ms here. On timeout the object is kept, so a later call can wait again.
    if (!g_servidor->wait(static_cast<unsigned long>(std::max(0, Milisegundos)))) return false;
    g_servidor.reset();
    return true;
  };
  s.Activo = [] {
    QMutexLocker l(&g_mutex);
    return g_servidor && g_servidor->isRunning();
  };
  InstalarServicio(NombreServicio::ServidorUDP, std::move(s));
}
