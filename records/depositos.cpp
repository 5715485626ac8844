#include "records/depositos.h"

const TDescTabla& TDepositos::Descripcion() const {
  using T = TDepositos;
  static const TDescTabla d{"Depositos", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("iddeposito", &T::iddeposito),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("sdomicilio", &T::sdomicilio),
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

std::unique_ptr<TDepositos> TDepositos::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TDepositos>(nodo);
}
