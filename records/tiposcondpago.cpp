/*
 * Exposes a payment condition's columns by name and builds conditions from JSON rows.
 */
#include "records/tiposcondpago.h"

const TDescTabla& TTiposcondpago::Descripcion() const {
  using T = TTiposcondpago;
  // The entries follow the order of the members in the class, which is why smerchantid comes after
  // the audit columns. scondpago has the same name and text type as the column in which a sale
  // records its payment condition.
  static const TDescTabla d{"Tiposcondpago", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("scondpago", &T::scondpago),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("itipo", &T::itipo),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("smerchantid", &T::smerchantid)}};
  return d;
}

std::unique_ptr<TTiposcondpago> TTiposcondpago::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TTiposcondpago>(nodo);
}
