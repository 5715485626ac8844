#include "records/billetes.h"

const TDescTabla& TBilletes::Descripcion() const {
  using T = TBilletes;
  static const TDescTabla d{"Billetes",
                            {Columna("id", &T::id), Columna("sdescripcion", &T::sdescripcion),
                             Columna("rvalor", &T::rvalor), Columna("bactivo", &T::bactivo),
                             Columna("insertedon", &T::insertedon),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("updatedon", &T::updatedon),
                             Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TBilletes> TBilletes::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TBilletes>(nodo);
}
