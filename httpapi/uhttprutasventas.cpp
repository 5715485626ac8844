/*
 * Fills the route table it is given by handing it, in order, to three other installers.
 */
#include "httpapi/uhttprutasventas.h"

#include "httpapi/uhttpcobrarmesa.h"
#include "httpapi/uhttppagosqr.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpventas.h"

void InstalarRutasVentasHTTP(TRutasHttp& Rutas) {
  InstalarRutasImpresionHTTP(Rutas);
  InstalarRutasPagosQRHTTP(Rutas);
  InstalarRutasCobrosHTTP(Rutas);
}
