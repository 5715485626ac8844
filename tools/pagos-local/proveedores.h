#pragma once
// The providers pagos-local plays, one line each. A provider's routes live in a file of its own,
// tools/pagos-local/<name>.cpp, as one function that adds them (see yappy.cpp):
//
//   void RutasPayway(TRutasProveedor& rutas) {
//     rutas.Agregar("POST", "/v1/paystore_terminals/terminal_payments/payments", [](const TPeticionPagos& p) {
//       return TRespuestaPagos{200, R"({"payment_data":{"payment_id":"1"}})"};
//     });
//   }
//
// Adding a provider's routes is writing that file (the folder's CMake list takes every file) and
// naming the function in its line of the table in proveedores.cpp. A provider without routes is
// still served: its requests take what a test queues, and 404 otherwise.

#include "tools/pagos-local/pagoslocal.h"

#include <vector>

struct TProveedorLocal {
  const char* Nombre;                     // the path prefix ("/yappy") and the name tests script it by
  const char* Clave;                      // the installation setting --apuntar-config points at it;
                                          // nullptr: none (a device whose host the cashier types)
  void (*Rutas)(TRutasProveedor& rutas);  // nullptr: no routes of its own yet
};

// Every provider, in the order --apuntar-config writes them. Two lines may share a name: the
// second adds its routes under the same prefix and points another setting at it (Mercado Pago's
// Point orders API, on the host of its Point intents).
const std::vector<TProveedorLocal>& ProveedoresLocales();

// The routes of each provider file.
void RutasYappy(TRutasProveedor& rutas);
void RutasPayway(TRutasProveedor& rutas);
void RutasUnicobros(TRutasProveedor& rutas);
// The Mercado Pago REST API, with the Point terminal's payment intents under the same prefix.
void RutasMercadoPago(TRutasProveedor& rutas);
// The Point Plus/Smart orders API, under the same prefix.
void RutasMercadoPagoPoint(TRutasProveedor& rutas);
// The SuperPos payment device (plain HTTP, reached by host and port).
void RutasSuperPos(TRutasProveedor& rutas);
// Clover's cloud REST service (payments relayed to a terminal, its display and device list).
void RutasCloverNube(TRutasProveedor& rutas);
// The BIND QR API.
void RutasBind(TRutasProveedor& rutas);
// The insurer's affiliate credit service (plain HTTP on the shop's network).
void RutasAfiliados(TRutasProveedor& rutas);
// The PedidosYa marketplace's orders API (login, order lists, events).
void RutasPedidosYa(TRutasProveedor& rutas);
// The online store's API: product pages linked by "Link", paid orders and the owner-note PUT.
void RutasTiendaNube(TRutasProveedor& rutas);
