/*
 * Binds the Productosextendido columns to their fields and makes records from JSON through the
 * shared template.
 */
#include "records/productosextendido.h"

const TDescTabla& TProductosextendido::Descripcion() const {
  using T = TProductosextendido;
  // idproducto and idproductoextendido are the two ends of the link and have the same type, so
  // swapping their member pointers would compile and silently reverse the link. rcantidad is the
  // one field here that is not text.
  static const TDescTabla d{"Productosextendido", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("stipoextendido", &T::stipoextendido),
      Columna("idproducto", &T::idproducto),
      Columna("idproductoextendido", &T::idproductoextendido),
      Columna("rcantidad", &T::rcantidad),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TProductosextendido> TProductosextendido::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TProductosextendido>(nodo);
}
