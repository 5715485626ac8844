/*
 * Declares three groups of hooks, then installs the synchronisation's own.
 */
#include "sync/uinstalar_sync.h"

#include "sync/usincronizacion.h"

void InstalarSync() {
  DeclararGanchosTareas();
  DeclararGanchosConfiguracionInicial();
  DeclararGanchosDescarga();
  InstalarGanchosSincronizacion();
}
