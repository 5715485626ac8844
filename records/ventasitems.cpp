/*
 * Describes one sale line by its columns and creates lines from JSON rows. A line names its sale
 * through idventa and also repeats the document's type, point of sale and number, with the same
 * field types as the sale header. Its amounts, percentages and quantity are loaded as given, with
 * no calculation here.
 */
#include "records/ventasitems.h"

const TDescTabla& TVentasitems::Descripcion() const {
  using T = TVentasitems;
  // rcantidad is a money field and not an integer, so a fractional quantity such as 0.375 fits in
  // its four decimals. The rporc columns use that type too. The tax amounts rvalorpercepiva,
  // rvalordgr and rvaloriva stand after the audit columns, apart from the other amounts, as they
  // do in the class.
  static const TDescTabla d{"Ventasitems",
                            {Columna("id", &T::id), Columna("idventa", &T::idventa),
                             Columna("idempresa", &T::idempresa), Columna("idnumlinea", &T::idnumlinea),
                             Columna("idtipodoc", &T::idtipodoc), Columna("idpv", &T::idpv),
                             Columna("idnumdoc", &T::idnumdoc), Columna("idproducto", &T::idproducto),
                             Columna("rcantidad", &T::rcantidad), Columna("rpreciou", &T::rpreciou),
                             Columna("rneto", &T::rneto), Columna("rdescuentos", &T::rdescuentos),
                             Columna("rpromociones", &T::rpromociones), Columna("rimpuestos", &T::rimpuestos),
                             Columna("rporciva", &T::rporciva), Columna("rporcdgr", &T::rporcdgr),
                             Columna("rvalorimpinterno", &T::rvalorimpinterno),
                             Columna("rporcotrosimpuestos", &T::rporcotrosimpuestos), Columna("rtotal", &T::rtotal),
                             Columna("sconcepto", &T::sconcepto), Columna("rcostou", &T::rcostou),
                             Columna("idpromocion", &T::idpromocion),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon),
                             Columna("rvalorpercepiva", &T::rvalorpercepiva), Columna("rvalordgr", &T::rvalordgr),
                             Columna("rvaloriva", &T::rvaloriva), Columna("scomentario", &T::scomentario)}};
  return d;
}

std::unique_ptr<TVentasitems> TVentasitems::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TVentasitems>(nodo);
}
