#include "records/comprasitems.h"

const TDescTabla& TComprasitems::Descripcion() const {
  using T = TComprasitems;
  static const TDescTabla d{"Comprasitems", {
      Columna("id", &T::id),
      Columna("idcompra", &T::idcompra),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("idnumlinea", &T::idnumlinea),
      Columna("iddeposito", &T::iddeposito),
      Columna("idproducto", &T::idproducto),
      Columna("rcantidad", &T::rcantidad),
      Columna("rprecioneto", &T::rprecioneto),
      Columna("rpreciou", &T::rpreciou),
      Columna("rneto", &T::rneto),
      Columna("rdescuentos", &T::rdescuentos),
      Columna("rimpuestos", &T::rimpuestos),
      Columna("rporciva", &T::rporciva),
      Columna("rporcdgr", &T::rporcdgr),
      Columna("rvalorimpinterno", &T::rvalorimpinterno),
      Columna("rtotal", &T::rtotal),
      Columna("sconcepto", &T::sconcepto),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("rcantidadoriginal", &T::rcantidadoriginal)}};
  return d;
}

std::unique_ptr<TComprasitems> TComprasitems::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TComprasitems>(nodo);
}
