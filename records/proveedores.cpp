/*
 * Connects the Proveedores table with its class: one method lists the columns, the other makes a
 * supplier from a JSON row. The list is created once and returned by reference, so asking any
 * record for it is cheap after the first call.
 */
#include "records/proveedores.h"

const TDescTabla& TProveedores::Descripcion() const {
  using T = TProveedores;
  // With 26 fields of one type, the compiler cannot notice two swapped members, for example scbu
  // and saliascbu; each name has to be checked against its pointer by eye. These two stand after
  // the sync stamps, in the same order as in the class.
  static const TDescTabla d{"Proveedores", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scodproveedor", &T::scodproveedor),
      Columna("srazonsocial", &T::srazonsocial),
      Columna("sdomicilio", &T::sdomicilio),
      Columna("scondicioniva", &T::scondicioniva),
      Columna("scuit", &T::scuit),
      Columna("slocalidad", &T::slocalidad),
      Columna("sprovincia", &T::sprovincia),
      Columna("spais", &T::spais),
      Columna("bdeservicios", &T::bdeservicios),
      Columna("stelefono", &T::stelefono),
      Columna("semail", &T::semail),
      Columna("bdeproductos", &T::bdeproductos),
      Columna("sobservacion", &T::sobservacion),
      Columna("bcredito", &T::bcredito),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("scbu", &T::scbu),
      Columna("saliascbu", &T::saliascbu)}};
  return d;
}

std::unique_ptr<TProveedores> TProveedores::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TProveedores>(nodo);
}
