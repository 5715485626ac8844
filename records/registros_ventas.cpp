/*
 * Enters the tables of sales, orders, cash movements and gift cards in the table factory. A class
 * can be listed only if it has a static CrearDesdeJson whose result converts to a TTabla pointer,
 * because Registrar calls it by that name.
 */
#include "records/billetes.h"
#include "records/billetesxmovcaja.h"
#include "records/delivery.h"
#include "records/giftcards.h"
#include "records/movcaja.h"
#include "records/pedidos.h"
#include "records/pedidositems.h"
#include "records/pedidosstock.h"
#include "records/registros.h"
#include "records/renglones.h"
#include "records/tiposmovcaja.h"
#include "records/ventas.h"
#include "records/ventasitems.h"
#include "records/ventasstock.h"

// Movpuntos has no JSON reader: it is only ever written to the cloud, never read from it.
void RegistrarRegistrosVentas() {
  Registrar<TVentas>("Ventas");
  Registrar<TVentasitems>("Ventasitems");
  Registrar<TVentasstock>("Ventasstock");
  Registrar<TMovcaja>("Movcaja");
  Registrar<TGiftcards>("Giftcards");
  Registrar<TPedidos>("Pedidos");
  Registrar<TPedidositems>("Pedidositems");
  Registrar<TPedidosstock>("Pedidosstock");
  // Renglones has no id column, which does not matter here: Registrar asks only for
  // CrearDesdeJson.
  Registrar<TRenglones>("Renglones");
  Registrar<TDelivery>("Delivery");
  Registrar<TTiposmovcaja>("Tiposmovcaja");
  Registrar<TBilletes>("Billetes");
  Registrar<TBilletesxmovcaja>("Billetesxmovcaja");
}
