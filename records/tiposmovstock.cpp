/*
 * Supplies the column list of a stock movement type and its creation from a JSON row.
 */
#include "records/tiposmovstock.h"

const TDescTabla& TTiposmovstock::Descripcion() const {
  using T = TTiposmovstock;
  // isumaresta is a signed integer because the direction lives in it: a type with -1 takes stock
  // out, one with 1 puts it in. Nothing here limits the field to those two values.
  static const TDescTabla d{"Tiposmovstock", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("stipomovstock", &T::stipomovstock),
      Columna("isumaresta", &T::isumaresta),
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

std::unique_ptr<TTiposmovstock> TTiposmovstock::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TTiposmovstock>(nodo);
}
