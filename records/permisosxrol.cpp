/*
 * Gives the Permisosxrol table its column list and its JSON constructor. Both work on the type
 * alone, so the table factory can make a record knowing just the table name.
 */
#include "records/permisosxrol.h"

const TDescTabla& TPermisosxrol::Descripcion() const {
  using T = TPermisosxrol;
  // All 17 fields are TCampoTexto, the flags included, so a name paired with the wrong member,
  // such as bpuedeeditar with &T::bpuedeagregar, would compile without a warning.
  static const TDescTabla d{"Permisosxrol", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idrol", &T::idrol),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("spermiso", &T::spermiso),
      Columna("bpermitido", &T::bpermitido),
      Columna("idtabla", &T::idtabla),
      Columna("bpuedeeditar", &T::bpuedeeditar),
      Columna("bpuedeagregar", &T::bpuedeagregar),
      Columna("bpuedeeliminar", &T::bpuedeeliminar),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TPermisosxrol> TPermisosxrol::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPermisosxrol>(nodo);
}
