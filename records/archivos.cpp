#include "records/archivos.h"

const TDescTabla& TArchivos::Descripcion() const {
  using T = TArchivos;
  static const TDescTabla d{"Archivos", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("snombre", &T::snombre),
      Columna("surl", &T::surl),
      Columna("shash", &T::shash),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TArchivos> TArchivos::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TArchivos>(nodo);
}
