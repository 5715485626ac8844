/*
 * Describes cash movement types by column and creates them from JSON; the sign and the kind are
 * carried as data and not interpreted here.
 */
#include "records/tiposmovcaja.h"

const TDescTabla& TTiposmovcaja::Descripcion() const {
  using T = TTiposmovcaja;
  // isumaresta and itipo are integer fields and the others text. The entries hold member pointers
  // and no values, so a manual type and a system type share this same description.
  static const TDescTabla d{"Tiposmovcaja",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("stipomovcaja", &T::stipomovcaja), Columna("isumaresta", &T::isumaresta),
                             Columna("itipo", &T::itipo), Columna("bactivo", &T::bactivo),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TTiposmovcaja> TTiposmovcaja::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TTiposmovcaja>(nodo);
}
