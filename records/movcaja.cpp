/*
 * Describes the cash movement table, from the amount and its links to the settlement data, and
 * creates movements from cloud rows. The description is shared by all records of the type, while
 * the values stay in each record's own fields.
 */
#include "records/movcaja.h"

const TDescTabla& TMovcaja::Descripcion() const {
  using T = TMovcaja;
  // The order matches the declarations in the header. The settlement columns, from icuotas to
  // sterminal, come after the audit columns, so deletedon does not end this list as it does in
  // simpler tables. Keep both places in step when a column is added.
  static const TDescTabla d{"Movcaja",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idcaja", &T::idcaja), Columna("idpv", &T::idpv),
                             Columna("fmovimiento", &T::fmovimiento), Columna("rimporte", &T::rimporte),
                             Columna("rsaldodisponible", &T::rsaldodisponible),
                             Columna("stipomovcaja", &T::stipomovcaja), Columna("idventa", &T::idventa),
                             Columna("idcompra", &T::idcompra), Columna("bmovimientoauto", &T::bmovimientoauto),
                             Columna("sobservacion", &T::sobservacion), Columna("scondpago", &T::scondpago),
                             Columna("fanulacion", &T::fanulacion), Columna("banulado", &T::banulado),
                             Columna("idtipomovcaja", &T::idtipomovcaja),
                             Columna("soperadoranulacion", &T::soperadoranulacion), Columna("srefpago", &T::srefpago),
                             Columna("idcliente", &T::idcliente), Columna("idcuotasxcondpago", &T::idcuotasxcondpago),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon),
                             Columna("icuotas", &T::icuotas), Columna("starjeta", &T::starjeta),
                             Columna("sestado", &T::sestado), Columna("facreditacion", &T::facreditacion),
                             Columna("rmontoacreditado", &T::rmontoacreditado), Columna("rcomision", &T::rcomision),
                             Columna("rimpuestos", &T::rimpuestos), Columna("slast4digits", &T::slast4digits),
                             Columna("scodcliente", &T::scodcliente), Columna("slote", &T::slote),
                             Columna("scupon", &T::scupon), Columna("sterminal", &T::sterminal)}};
  return d;
}

// Ownership passes to the caller through the unique_ptr, so the movement is freed with it unless
// it is moved elsewhere, for example into a list of records. No check of amounts or links is made
// here.
std::unique_ptr<TMovcaja> TMovcaja::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TMovcaja>(nodo);
}
