/*
 * Describes the header row of a stock movement and creates it from cloud JSON. The products moved
 * are kept in a record type of their own, so loading a movement here brings no lines with it.
 */
#include "records/movstock.h"

const TDescTabla& TMovstock::Descripcion() const {
  using T = TMovstock;
  // Both deposits, iddeporigen and iddepdestino, are integers, like iddeposito of the lines, while
  // id and idref are text. The member pointer carries that type, so a change of type is made in
  // the header and not in this list.
  static const TDescTabla d{"Movstock", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idpv", &T::idpv),
      Columna("idnumdoc", &T::idnumdoc),
      Columna("fmovimiento", &T::fmovimiento),
      Columna("fcarga", &T::fcarga),
      Columna("stipomovstock", &T::stipomovstock),
      Columna("baplicado", &T::baplicado),
      Columna("iddeporigen", &T::iddeporigen),
      Columna("iddepdestino", &T::iddepdestino),
      Columna("frecepcion", &T::frecepcion),
      Columna("soperadorrecepcion", &T::soperadorrecepcion),
      Columna("banulado", &T::banulado),
      Columna("fanulacion", &T::fanulacion),
      Columna("sobservacion", &T::sobservacion),
      Columna("soperadoranulacion", &T::soperadoranulacion),
      Columna("idtipomovstock", &T::idtipomovstock),
      Columna("idref", &T::idref),
      Columna("iestado", &T::iestado),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TMovstock> TMovstock::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TMovstock>(nodo);
}
