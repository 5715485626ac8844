#include "records/clientes.h"

const TDescTabla& TClientes::Descripcion() const {
  using T = TClientes;
  static const TDescTabla d{"Clientes", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scodcliente", &T::scodcliente),
      Columna("srazonsocial", &T::srazonsocial),
      Columna("snombrefantasia", &T::snombrefantasia),
      Columna("sdomicilio", &T::sdomicilio),
      Columna("scondicioniva", &T::scondicioniva),
      Columna("scuit", &T::scuit),
      Columna("sdocumento", &T::sdocumento),
      Columna("slocalidad", &T::slocalidad),
      Columna("stelefono", &T::stelefono),
      Columna("semail", &T::semail),
      Columna("bcredito", &T::bcredito),
      Columna("rlimitecredito", &T::rlimitecredito),
      Columna("bfavorito", &T::bfavorito),
      Columna("icanventas", &T::icanventas),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      // A text the table holds as a number: written bare when it is one, read from a JSON
      // number as that number; an empty text is no value.
      Columna("ilistadeprecios", &T::ilistadeprecios, true),
      Columna("rtopedescuento", &T::rtopedescuento),
      Columna("idtipocliente", &T::idtipocliente),
      Columna("bfidelizar", &T::bfidelizar),
      Columna("sprovincia", &T::sprovincia),
      Columna("rcoeficientedgr", &T::rcoeficientedgr),
      Columna("idvendedor", &T::idvendedor),
      Columna("sadicional", &T::sadicional),
      Columna("scolor", &T::scolor)}};
  return d;
}

std::unique_ptr<TClientes> TClientes::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TClientes>(nodo);
}
