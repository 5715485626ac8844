#include "httpapi/uhttprutasventas.h"

#include "httpapi/uhttpcobrarmesa.h"
#include "httpapi/uhttppagosqr.h"
#include "httpapi/uhttprutas.h"

void InstalarRutasVentasHTTP(TRutasHttp& Rutas) {
  InstalarRutasPagosQRHTTP(Rutas);
  InstalarRutasCobrosHTTP(Rutas);
}
