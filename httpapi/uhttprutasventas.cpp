#include "httpapi/uhttprutasventas.h"

#include "httpapi/uhttppagosqr.h"
#include "httpapi/uhttprutas.h"

void InstalarRutasVentasHTTP(TRutasHttp& Rutas) {
  (void)Rutas;
  InstalarRutasPagosQRHTTP(Rutas);
}
