/*
 * Supplies the column description and the JSON constructor for the products in a supplier's list.
 */
#include "records/productosxproveedor.h"

const TDescTabla& TProductosxproveedor::Descripcion() const {
  using T = TProductosxproveedor;
  // A new column needs both a field in the class and an entry here; a field without an entry is
  // not part of the description. The money field type also serves for values that are not prices,
  // such as rporciva and rcantidadxbulto.
  static const TDescTabla d{"Productosxproveedor", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idproveedor", &T::idproveedor),
      Columna("scodproveedor", &T::scodproveedor),
      Columna("sean", &T::sean),
      Columna("sean2", &T::sean2),
      Columna("snombre", &T::snombre),
      Columna("rprecioneto", &T::rprecioneto),
      Columna("rpreciofinal", &T::rpreciofinal),
      Columna("rporciva", &T::rporciva),
      Columna("rporcdgr", &T::rporcdgr),
      Columna("rvalorimpinterno", &T::rvalorimpinterno),
      Columna("rcantidadxbulto", &T::rcantidadxbulto),
      Columna("besfraccionado", &T::besfraccionado),
      Columna("sfamilia", &T::sfamilia),
      Columna("bactivo", &T::bactivo),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TProductosxproveedor> TProductosxproveedor::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TProductosxproveedor>(nodo);
}
