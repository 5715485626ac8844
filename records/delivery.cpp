#include "records/delivery.h"

const TDescTabla& TDelivery::Descripcion() const {
  using T = TDelivery;
  static const TDescTabla d{"Delivery",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("scoddelivery", &T::scoddelivery), Columna("sapellido", &T::sapellido),
                             Columna("snombre", &T::snombre), Columna("stelefono", &T::stelefono),
                             Columna("semail", &T::semail), Columna("slocalidad", &T::slocalidad),
                             Columna("bactivo", &T::bactivo), Columna("idsucursal", &T::idsucursal),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TDelivery> TDelivery::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TDelivery>(nodo);
}
