#include "httpapi/uhttprutasventas.h"

#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpventas.h"

void InstalarRutasVentasHTTP(TRutasHttp& Rutas) {
  InstalarRutasImpresionHTTP(Rutas);
}
