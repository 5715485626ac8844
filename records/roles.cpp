/*
 * Describes the role record's columns once for the whole class and builds roles from JSON rows
 * through the shared template.
 */
#include "records/roles.h"

const TDescTabla& TRoles::Descripcion() const {
  using T = TRoles;
  static const TDescTabla d{"Roles", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("srol", &T::srol),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  // The description is a function-local static, so the reference stays valid after the record it
  // was asked through is destroyed.
  return d;
}

std::unique_ptr<TRoles> TRoles::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TRoles>(nodo);
}
