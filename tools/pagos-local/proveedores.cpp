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
      // SuperPos: a device on the shop's network, whose host and port the settings window takes.
      {"superpos", nullptr, RutasSuperPos},
      // Clover's cloud service: the sandbox and the production address both point at it.
      {"clover", "CloverUrlSandbox", RutasCloverNube},
      {"clover", "CloverUrlProduccion", nullptr},
      // BIND QR
      {"bind", "UrlApiBind", RutasBind},
      // The affiliate credit service.
      {"afiliados", "UrlCreditoAfiliados", RutasAfiliados},
      // The PedidosYa marketplace's orders API.
      {"pedidosya", "UrlApiPedidosYa", RutasPedidosYa},
      // The online store's API (products, paid orders, the owner note).
      {"tiendanube", "UrlApiTiendaNube", RutasTiendaNube},
  };
  return proveedores;
}
