// The table of the providers pagos-local plays.
#include "tools/pagos-local/proveedores.h"

const std::vector<TProveedorLocal>& ProveedoresLocales() {
  static const std::vector<TProveedorLocal> proveedores = {
      {"payway", "UrlApiPayway", RutasPayway},
      {"yappy", "UrlApiYappy", RutasYappy},
      {"unicobros", "UrlApiUnicobros", RutasUnicobros},
      {"mercadopago", "UrlApiMercadoPago", RutasMercadoPago},
  };
  return proveedores;
}
