/*
 * Holds the column description of a sale condition and the factory that fills one from JSON.
 */
#include "records/tiposcondventa.h"

const TDescTabla& TTiposcondventa::Descripcion() const {
  using T = TTiposcondventa;
  // A sale has a scondventa column of the same text type and none for this record's id, so the
  // code must stay usable as a reference. bcontado is a text flag.
  static const TDescTabla d{"Tiposcondventa", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scondventa", &T::scondventa),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("bcontado", &T::bcontado),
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

std::unique_ptr<TTiposcondventa> TTiposcondventa::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TTiposcondventa>(nodo);
}
