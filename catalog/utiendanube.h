#pragma once
// The online store's price of a product: the store knows the product by its SKU (the product's
// code); its variants of that SKU get the new price. Both calls run on the caller's thread,
// synchronously, and never raise: every failure is logged and the product's own save is not
// affected. Nothing is sent while the store's address (UrlApiTiendaNube), the integration's id
// (IdAplicacionTiendaNube), the access token or the store's user id is empty. The token and the
// request headers never reach the log.

#include "platform/json.h"

#include <QString>

class TDataSet;

// Looks the store product up by SKU and sends the price of every variant whose sku is this SKU.
void ActualizarPrecioTiendaNube(const QString& Sku, double Precio);
// Sends one changed variant of a store product (Producto carries the store's numeric id).
void ActualizarVariantesTiendaNube(const TJsonValor& Producto, const TJsonValor& Variante);

// Whether a saved product's price goes to the store: the store integration is switched on
// (RecibirPedidosDeTiendaNube) and the company has both its access token and its user id.
bool PrecioTiendaNubeCorresponde();
// The price column the store publishes: "rPrecioU" for list 1 or less, "rPrecioU<n>" otherwise.
QString CampoPrecioTiendaNube(int Lista);
// The product editor's step after an edited product is written: when the store takes prices,
// the row's code and its published list's price go to the store. A row without those columns
// sends nothing.
void PublicarPrecioTiendaNube(TDataSet& Producto);
