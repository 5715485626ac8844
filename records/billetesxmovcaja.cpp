#include "records/billetesxmovcaja.h"

const TDescTabla& TBilletesxmovcaja::Descripcion() const {
  using T = TBilletesxmovcaja;
  static const TDescTabla d{"Billetesxmovcaja",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idmovcaja", &T::idmovcaja), Columna("rvalor", &T::rvalor),
                             Columna("icantidad", &T::icantidad), Columna("soperadorcreacion", &T::soperadorcreacion),
                             Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TBilletesxmovcaja> TBilletesxmovcaja::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TBilletesxmovcaja>(nodo);
}
