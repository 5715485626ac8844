/*
 * Lists the customer type's columns for code that works through the base class and makes new
 * customer types from JSON rows.
 */
#include "records/tiposcliente.h"

const TDescTabla& TTiposcliente::Descripcion() const {
  using T = TTiposcliente;
  // All the fields are text, bactivo included, so the active flag is read as text and not as a C++
  // bool.
  static const TDescTabla d{"Tiposcliente", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("stipocliente", &T::stipocliente),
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

std::unique_ptr<TTiposcliente> TTiposcliente::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TTiposcliente>(nodo);
}
