/*
 * Describes a web application's columns and creates its records from JSON rows.
 */
#include "records/webapps.h"

const TDescTabla& TWebapps::Descripcion() const {
  using T = TWebapps;
  // The table name has a capital A, unlike the class name TWebapps; it is a separate string, so
  // renaming the class leaves it unchanged. iorden is the only integer field.
  static const TDescTabla d{"WebApps", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("snombre", &T::snombre),
      Columna("surl", &T::surl),
      Columna("iorden", &T::iorden),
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

std::unique_ptr<TWebapps> TWebapps::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TWebapps>(nodo);
}
