/*
 * Gives the base class the columns of Notificaciones and creates notices from cloud rows. Nothing
 * here looks at fvencimiento or bactivo, so code that shows notices has to test them itself.
 */
#include "records/notificaciones.h"

const TDescTabla& TNotificaciones::Descripcion() const {
  using T = TNotificaciones;
  static const TDescTabla d{"Notificaciones", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("stitulo", &T::stitulo),
      Columna("scuerpo", &T::scuerpo),
      Columna("ffecha", &T::ffecha),
      Columna("fvencimiento", &T::fvencimiento),
      Columna("idpv", &T::idpv),
      Columna("iprioridad", &T::iprioridad),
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

// The shared template does the work; the result is a separate record that keeps no tie to the
// others.
std::unique_ptr<TNotificaciones> TNotificaciones::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TNotificaciones>(nodo);
}
