/*
 * Ties the columns of Modelos to the record's fields and builds a record from one cloud row.
 */
#include "records/modelos.h"

const TDescTabla& TModelos::Descripcion() const {
  using T = TModelos;
  // Initialised once, at the first call, and kept until the program ends, so the reference
  // returned stays valid after the record that was asked is freed.
  static const TDescTabla d{"Modelos", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idtabla", &T::idtabla),
      Columna("idpv", &T::idpv),
      Columna("itiposincro", &T::itiposincro),
      Columna("iordersincro", &T::iordersincro),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("bvisible", &T::bvisible),
      Columna("ultimamodificaciondml", &T::ultimamodificaciondml),
      Columna("ultimamodificacionddl", &T::ultimamodificacionddl),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TModelos> TModelos::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TModelos>(nodo);
}
