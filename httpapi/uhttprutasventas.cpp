#include "httpapi/uhttprutasventas.h"

#include "httpapi/uhttpcobrarmesa.h"
#include "httpapi/uhttprutas.h"

void InstalarRutasVentasHTTP(TRutasHttp& Rutas) {
  InstalarRutasCobrosHTTP(Rutas);
}
