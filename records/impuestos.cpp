/*
 * Maps the columns of Impuestos to the fields of TImpuestos and creates records from cloud rows
 * through the shared JSON template.
 */
#include "records/impuestos.h"

const TDescTabla& TImpuestos::Descripcion() const {
  using T = TImpuestos;
  // The compiler catches a wrong member name but not a wrong column text, so check the quoted name
  // when adding a column.
  static const TDescTabla d{"Impuestos", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("simpuesto", &T::simpuesto),
      Columna("rporc", &T::rporc),
      Columna("idtipoimpuesto", &T::idtipoimpuesto),
      Columna("itipo", &T::itipo),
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

std::unique_ptr<TImpuestos> TImpuestos::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TImpuestos>(nodo);
}
