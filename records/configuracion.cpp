#include "records/configuracion.h"

const TDescTabla& TConfiguracion::Descripcion() const {
  using T = TConfiguracion;
  static const TDescTabla d{"Configuracion", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idpv", &T::idpv),
      Columna("idsucursal", &T::idsucursal),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TConfiguracion> TConfiguracion::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TConfiguracion>(nodo);
}
