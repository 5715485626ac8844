/*
 * Describes the product lines of stock movements and builds them from cloud rows, one record for
 * each row.
 */
#include "records/movstockitems.h"

const TDescTabla& TMovstockitems::Descripcion() const {
  using T = TMovstockitems;
  // idmovstock is text like the id of TMovstock. With rcantidad 3 and isumaresta -1 the line takes
  // 3 from stock; the quantity alone doesn't tell the direction.
  static const TDescTabla d{"Movstockitems", {
      Columna("id", &T::id),
      Columna("idmovstock", &T::idmovstock),
      Columna("idempresa", &T::idempresa),
      Columna("idpv", &T::idpv),
      Columna("idnumdoc", &T::idnumdoc),
      Columna("iddeposito", &T::iddeposito),
      Columna("idproducto", &T::idproducto),
      Columna("rcantidad", &T::rcantidad),
      Columna("rcantidadorig", &T::rcantidadorig),
      Columna("isumaresta", &T::isumaresta),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TMovstockitems> TMovstockitems::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TMovstockitems>(nodo);
}
