#include "httpapi/uinstalar_httpapi.h"

void InstalarHttpApi() {
  DeclararGanchosTerminalesHTTP();
  DeclararGanchosDatosHTTP();
}
