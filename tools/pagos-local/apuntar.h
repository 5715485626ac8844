#pragma once
// Points the "local" section of a settings file (config.json) at a running pagos-local: each
// provider's API setting (UrlApiPayway, UrlApiYappy, UrlApiUnicobros, UrlApiMercadoPago and
// UrlPointMercadoPago, the marketplace's UrlApiPedidosYa ...) at its address there, as installation values. Every other section and key is kept. A file that is not a JSON object is
// refused (raises Excepcion) rather than replaced.

#include <QString>

class TPagosLocal;

void ApuntarConfiguracionAPagos(const QString& archivo, const TPagosLocal& pagos);
