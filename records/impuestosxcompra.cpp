/*
 * Maps the tax amounts of purchases to their table columns and creates such records from cloud
 * JSON.
 */
#include "records/impuestosxcompra.h"

const TDescTabla& TImpuestosxcompra::Descripcion() const {
  using T = TImpuestosxcompra;
  // Keep insertedon before fmodificacion: the list follows the cloud's order, not the audit order
  // of the other tables. idimpuesto is text, as is the id of TImpuestos.
  static const TDescTabla d{"Impuestosxcompra", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("idcompra", &T::idcompra),
      Columna("idimpuesto", &T::idimpuesto),
      Columna("rmonto", &T::rmonto),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TImpuestosxcompra> TImpuestosxcompra::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TImpuestosxcompra>(nodo);
}
