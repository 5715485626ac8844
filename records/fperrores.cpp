#include "records/fperrores.h"

const TDescTabla& TFperrores::Descripcion() const {
  using T = TFperrores;
  static const TDescTabla d{"Fperrores", {
      Columna("id", &T::id),
      Columna("simpresora", &T::simpresora),
      Columna("slang", &T::slang),
      Columna("serror", &T::serror),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TFperrores> TFperrores::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TFperrores>(nodo);
}
