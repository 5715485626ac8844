/*
 * Maps a seller's columns, among them the pairing code and the branch, and builds sellers from
 * JSON rows.
 */
#include "records/vendedores.h"

const TDescTabla& TVendedores::Descripcion() const {
  using T = TVendedores;
  // Sales have a scodvendedor column and none for the seller's id, so the two scodvendedor fields
  // must keep the same text type. idsucursal is an integer, matching the branch number in the
  // branch record and not that record's text id.
  static const TDescTabla d{"Vendedores", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scodvendedor", &T::scodvendedor),
      Columna("sapellido", &T::sapellido),
      Columna("snombre", &T::snombre),
      Columna("stelefono", &T::stelefono),
      Columna("semail", &T::semail),
      Columna("slocalidad", &T::slocalidad),
      Columna("bcredito", &T::bcredito),
      Columna("bactivo", &T::bactivo),
      Columna("scodigoemparejamiento", &T::scodigoemparejamiento),
      Columna("idsucursal", &T::idsucursal),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TVendedores> TVendedores::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TVendedores>(nodo);
}
