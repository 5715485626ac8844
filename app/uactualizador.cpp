#include "app/uactualizador.h"
#include "app/uarranque.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QMutex>

namespace {
QMutex g_mutex;
TIniciarActualizador g_iniciar;
}  // namespace

void InstalarActualizador(TIniciarActualizador Iniciar) {
  QMutexLocker l(&g_mutex);
  g_iniciar = std::move(Iniciar);
}

bool IniciarActualizador(const TConfiguracionActualizador& Configuracion) {
  TIniciarActualizador iniciar;
  {
    QMutexLocker l(&g_mutex);
    iniciar = g_iniciar;
  }
  if (!iniciar) {
    EscribirLog(QStringLiteral("Actualizador no disponible: no se buscan versiones nuevas"));
    return false;
  }
  iniciar(Configuracion);
  return true;
}

TConfiguracionActualizador ConfiguracionActualizadorPrograma() {
  TConfiguracionActualizador c;
  c.VersionActual = QCoreApplication::applicationVersion();
  c.UrlOrigen = UrlActualizaciones;
  c.ArchivoOrigen = ObtenerNombreZipActualizacion();
  c.Ejecutable = QCoreApplication::applicationFilePath();
  c.CarpetaLocal = CarpetaDatos();
  return c;
}

void DeclararGanchosActualizador() {
  DeclararGancho(QStringLiteral("Actualizador"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutex);
    return static_cast<bool>(g_iniciar);
  });
}
