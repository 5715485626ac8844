/*
 * Runs the two hook declarations, then installs the sale routines.
 */
#include "httpapi/uinstalar_httpapi.h"

#include "httpapi/uhttpventas.h"

void InstalarHttpApi() {
  DeclararGanchosTerminalesHTTP();
  DeclararGanchosDatosHTTP();
  InstalarRutinasVentasHTTP();
}
