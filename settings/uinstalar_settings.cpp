#include "settings/uinstalar_settings.h"

#include "settings/uajustes_datos.h"

void InstalarSettings() {
  DeclararGanchosDatosEmpresa();
  DeclararGanchosProveedoresPago();
  DeclararGanchosArchivoConfiguracion();
  DeclararGanchosImpresoras();
  InstalarAjustesEnDatos();
}
