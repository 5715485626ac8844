// The table of the providers pagos-local plays.
#include "tools/pagos-local/proveedores.h"

const std::vector<TProveedorLocal>& ProveedoresLocales() {
  static const std::vector<TProveedorLocal> proveedores = {
      {"payway", "UrlApiPayway", RutasPayway},
      {"yappy", "UrlApiYappy", RutasYappy},
      {"unicobros", "UrlApiUnicobros", RutasUnicobros},
      {"mercadopago", "UrlApiMercadoPago", RutasMercadoPago},
      // The Point Plus/Smart orders API lives on the same host as the Point intents.
      {"mercadopago", "UrlPointMercadoPago", RutasMercadoPagoPoint},
      // The affiliate credit service.
      {"afiliados", "UrlCreditoAfiliados", RutasAfiliados},
  };
  return proveedores;
}
