#include "records/cuotasxcondpago.h"

const TDescTabla& TCuotasxcondpago::Descripcion() const {
  using T = TCuotasxcondpago;
  static const TDescTabla d{"Cuotasxcondpago", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scondpago", &T::scondpago),
      Columna("icuota", &T::icuota),
      Columna("rcoeficiente", &T::rcoeficiente),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TCuotasxcondpago> TCuotasxcondpago::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TCuotasxcondpago>(nodo);
}
