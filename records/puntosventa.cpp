/*
 * Maps the columns of a point of sale to typed fields and creates the record from JSON. The same
 * class serves the table factory, which returns it as a TTabla, and TListaPuntosventa, which is
 * declared on the concrete type.
 */
#include "records/puntosventa.h"

const TDescTabla& TPuntosventa::Descripcion() const {
  using T = TPuntosventa;
  // The first 19 columns end with deletedon and 14 more follow it, from itipo to syappydeviceid.
  // The three numbers idsucursal, idpv and idpvcaea share one integer type, so mixing them up
  // would still compile. The money field type also holds the discount limit, the coordinates and a
  // percentage.
  static const TDescTabla d{"Puntosventa", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("idpv", &T::idpv),
      Columna("idpvcaea", &T::idpvcaea),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("sdomicilio", &T::sdomicilio),
      Columna("slocalidad", &T::slocalidad),
      Columna("sprovincia", &T::sprovincia),
      Columna("spais", &T::spais),
      Columna("sweathercode", &T::sweathercode),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("itipo", &T::itipo),
      Columna("busarpantallaalcliente", &T::busarpantallaalcliente),
      Columna("busarverificadordeprecios", &T::busarverificadordeprecios),
      Columna("busarventaypreventaremota", &T::busarventaypreventaremota),
      Columna("rtopedescuento", &T::rtopedescuento),
      Columna("rlatitud", &T::rlatitud),
      Columna("rlongitud", &T::rlongitud),
      Columna("safipcrt", &T::safipcrt),
      Columna("safipkey", &T::safipkey),
      Columna("bfeenproduccion", &T::bfeenproduccion),
      Columna("rporcotrosimpuestos", &T::rporcotrosimpuestos),
      Columna("safipvto", &T::safipvto),
      Columna("sqrbindcodigocaja", &T::sqrbindcodigocaja),
      Columna("syappydeviceid", &T::syappydeviceid)}};
  return d;
}

// The return type is the concrete class; the lambda in Registrar converts it to a TTabla pointer
// when the call comes through the factory.
std::unique_ptr<TPuntosventa> TPuntosventa::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPuntosventa>(nodo);
}
