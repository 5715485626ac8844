#pragma once
// Where a provider's API lives: an installation setting (UrlApiPayway, UrlApiYappy,
// UrlApiUnicobros) holding its scheme, host, optional port and optional path prefix. No address
// is built into the program; while the setting is empty the provider is not configured and its
// client sends nothing.

#include <QString>

// The address of one request: the setting with the request's path ("/v1/session/device")
// appended; a slash the setting ends with is not doubled. Empty while the setting is blank.
QString UrlApiProveedor(const QString& base, const QString& ruta);

// Whether the provider's API has an address. The first time a client finds it blank it logs
// "<nombreLog>: sin dirección de su API (<clave>): no se envía nada", and not again until the
// address has been set and left blank once more. Safe from any thread.
bool ApiProveedorConfigurada(const QString& nombreLog, const QString& clave, const QString& base);
