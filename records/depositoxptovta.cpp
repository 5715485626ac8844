#include "records/depositoxptovta.h"

const TDescTabla& TDepositoxptovta::Descripcion() const {
  using T = TDepositoxptovta;
  static const TDescTabla d{"Depositoxptovta", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("iddeposito", &T::iddeposito),
      Columna("idpv", &T::idpv),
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

std::unique_ptr<TDepositoxptovta> TDepositoxptovta::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TDepositoxptovta>(nodo);
}
