/*
 * Ties the counter record's fields to their column names and builds one from a JSON row; nothing
 * here advances the counter.
 */
#include "records/secuencias.h"

const TDescTabla& TSecuencias::Descripcion() const {
  using T = TSecuencias;
  // isecuencia is the one integer field; idtabla and idcampo, which say what column is numbered,
  // are text like the rest.
  static const TDescTabla d{"Secuencias", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idtabla", &T::idtabla),
      Columna("idcampo", &T::idcampo),
      Columna("isecuencia", &T::isecuencia),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TSecuencias> TSecuencias::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TSecuencias>(nodo);
}
