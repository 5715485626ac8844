/*
 * Runs the data folder's hook declarations, one after another.
 */
#include "data/uinstalar_data.h"

void InstalarData() {
  DeclararGanchosMensajesYNube();
  DeclararGanchosBackup();
  DeclararGanchosProcesos();
  DeclararGanchosEquipo();
  DeclararGanchosRetencion();
  DeclararGanchosStock();
}
