/*
 * Describes the event log table and creates its records from JSON, using four field types: text,
 * integer, large integer and money.
 */
#include "records/registro.h"

const TDescTabla& TRegistro::Descripcion() const {
  using T = TRegistro;
  // The field type comes with the member pointer, so the width of a column is chosen in the class
  // and not here. A drive of 2 TiB is 2147483648 KB, one more than a signed 32-bit integer can
  // hold, hence the large type of the two ialmacenamiento fields; the two imemoria fields are
  // plain integers.
  static const TDescTabla d{"Registro", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("code", &T::code),
      Columna("message", &T::message),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("shostname", &T::shostname),
      Columna("sinstancia", &T::sinstancia),
      Columna("sversion", &T::sversion),
      Columna("sos", &T::sos),
      Columna("idpv", &T::idpv),
      Columna("ssistemaoperativo", &T::ssistemaoperativo),
      Columna("finicioos", &T::finicioos),
      Columna("finicioapp", &T::finicioapp),
      Columna("imemoriatotal", &T::imemoriatotal),
      Columna("ialmacenamientototal", &T::ialmacenamientototal),
      Columna("rtemperaturaactual", &T::rtemperaturaactual),
      Columna("rtemperaturapromedio", &T::rtemperaturapromedio),
      Columna("rcpuloadactual", &T::rcpuloadactual),
      Columna("rcpuloadpromedio", &T::rcpuloadpromedio),
      Columna("imemorialibre", &T::imemorialibre),
      Columna("ialmacenamientolibre", &T::ialmacenamientolibre)}};
  return d;
}

std::unique_ptr<TRegistro> TRegistro::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TRegistro>(nodo);
}
