/*
 * Describes the lines of an order and creates them from cloud rows. A line carries its own copy of
 * product code, name, price and tax rate beside idproducto, so it can be read without the product
 * record.
 */
#include "records/pedidositems.h"

const TDescTabla& TPedidositems::Descripcion() const {
  using T = TPedidositems;
  // icantidadimpreso is money in spite of its i prefix, so fractions survive: with 2.5 ordered and
  // 1.5 printed, 1.0 is left to print. iestado, fcarga and icuenta follow the audit columns.
  static const TDescTabla d{"Pedidositems",
                            {Columna("id", &T::id), Columna("idpedido", &T::idpedido),
                             Columna("idempresa", &T::idempresa), Columna("idnumlinea", &T::idnumlinea),
                             Columna("idproducto", &T::idproducto), Columna("scodproducto", &T::scodproducto),
                             Columna("stipoproducto", &T::stipoproducto), Columna("snombre", &T::snombre),
                             Columna("rcantidad", &T::rcantidad), Columna("rpreciou", &T::rpreciou),
                             Columna("rneto", &T::rneto), Columna("rdescuentos", &T::rdescuentos),
                             Columna("rimpuestos", &T::rimpuestos), Columna("rporciva", &T::rporciva),
                             Columna("rporcdgr", &T::rporcdgr), Columna("rtotal", &T::rtotal),
                             Columna("sconcepto", &T::sconcepto), Columna("rcostou", &T::rcostou),
                             Columna("idfamilia", &T::idfamilia), Columna("bimpreso", &T::bimpreso),
                             Columna("icantidadimpreso", &T::icantidadimpreso),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon),
                             Columna("iestado", &T::iestado), Columna("fcarga", &T::fcarga),
                             Columna("icuenta", &T::icuenta)}};
  return d;
}

// Just the line is built; its order is known by idpedido, text like the id of TPedidos, and the
// caller has to bring the two together.
std::unique_ptr<TPedidositems> TPedidositems::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPedidositems>(nodo);
}
