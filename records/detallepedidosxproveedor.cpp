#include "records/detallepedidosxproveedor.h"

const TDescTabla& TDetallepedidosxproveedor::Descripcion() const {
  using T = TDetallepedidosxproveedor;
  static const TDescTabla d{"Detallepedidosxproveedor", {
      Columna("id", &T::id),
      Columna("idpedido", &T::idpedido),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("idnumlinea", &T::idnumlinea),
      Columna("idproducto", &T::idproducto),
      Columna("idproveedor", &T::idproveedor),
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
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TDetallepedidosxproveedor> TDetallepedidosxproveedor::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TDetallepedidosxproveedor>(nodo);
}
