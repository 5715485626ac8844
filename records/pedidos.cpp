/*
 * Describes the order header, with its totals, states, customer data and payment, and creates
 * orders from cloud rows. The lines of an order are records of another type and are not loaded
 * here. Totals are mapped as they come; nothing in this code adds them up again.
 */
#include "records/pedidos.h"

const TDescTabla& TPedidos::Descripcion() const {
  using T = TPedidos;
  // The customer, payment and delivery columns come after deletedon, in the order of the header's
  // declarations. Being in this list says what the record can hold, not that a given database has
  // the column, so queries still need the test of the column list.
  static const TDescTabla d{"Pedidos",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idcliente", &T::idcliente), Columna("imesa", &T::imesa),
                             Columna("fpedido", &T::fpedido), Columna("fcarga", &T::fcarga),
                             Columna("fanulacion", &T::fanulacion), Columna("rtotneto", &T::rtotneto),
                             Columna("rtotdescuento", &T::rtotdescuento), Columna("rtotimpuestos", &T::rtotimpuestos),
                             Columna("rtotbruto", &T::rtotbruto), Columna("scodvendedor", &T::scodvendedor),
                             Columna("scondventa", &T::scondventa), Columna("scondpago", &T::scondpago),
                             Columna("banulado", &T::banulado), Columna("idvendedor", &T::idvendedor),
                             Columna("itipo", &T::itipo), Columna("iestado", &T::iestado),
                             Columna("sobservacion", &T::sobservacion), Columna("fpreparacion", &T::fpreparacion),
                             Columna("fenvio", &T::fenvio), Columna("fentrega", &T::fentrega),
                             Columna("soperadoranulacion", &T::soperadoranulacion),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon),
                             Columna("snombre", &T::snombre), Columna("sdocumento", &T::sdocumento),
                             Columna("smail", &T::smail), Columna("sdomicilio", &T::sdomicilio),
                             Columna("stelefono", &T::stelefono), Columna("iorigen", &T::iorigen),
                             Columna("rdistanciagps", &T::rdistanciagps), Columna("itipopago", &T::itipopago),
                             Columna("rmontopago", &T::rmontopago), Columna("iddelivery", &T::iddelivery),
                             Columna("idventa", &T::idventa), Columna("icomensales", &T::icomensales)}};
  return d;
}

// A new order is made at each call: reading the same row twice gives two separate records, and a
// change to one does not reach the other.
std::unique_ptr<TPedidos> TPedidos::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPedidos>(nodo);
}
