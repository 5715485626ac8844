/*
 * Maps the settings of a point of sale to their columns and creates the record from a cloud row.
 * No defaults are set here, so the code that uses a setting has to deal with an unset one.
 */
#include "records/parametros.h"

const TDescTabla& TParametros::Descripcion() const {
  using T = TParametros;
  // The b prefix does not tell the type: bpuedeeditarcantidad is an integer and
  // bforzarloginalcerrarcaja is text. idclientegenerico is an integer too, while idcliente in
  // Pedidos is text, so comparing them needs a conversion.
  static const TDescTabla d{"Parametros", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idpv", &T::idpv),
      Columna("smarcafiscal", &T::smarcafiscal),
      Columna("smodelofiscal", &T::smodelofiscal),
      Columna("bagruparproductosidenticos", &T::bagruparproductosidenticos),
      Columna("bpuedeeditarpreciounitario", &T::bpuedeeditarpreciounitario),
      Columna("bpuedeeditarcantidad", &T::bpuedeeditarcantidad),
      Columna("bpermitecantidadesnegativas", &T::bpermitecantidadesnegativas),
      Columna("idclientegenerico", &T::idclientegenerico),
      Columna("sformatofecha", &T::sformatofecha),
      Columna("sversion", &T::sversion),
      Columna("isegundosentresincro", &T::isegundosentresincro),
      Columna("fultimocalculodestock", &T::fultimocalculodestock),
      Columna("bforzarloginalcerrarcaja", &T::bforzarloginalcerrarcaja),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TParametros> TParametros::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TParametros>(nodo);
}
