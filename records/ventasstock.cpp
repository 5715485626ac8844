/*
 * Maps the columns of an extra stock item consumed by a sale line and builds such items from JSON.
 */
#include "records/ventasstock.h"

const TDescTabla& TVentasstock::Descripcion() const {
  using T = TVentasstock;
  // idventa and idnumlinea have the same names and types as in the sale line, which lets an item
  // be matched to its line. Unlike the line, it carries no document type or number, so idventa is
  // its link to the sale.
  static const TDescTabla d{"Ventasstock",
                            {Columna("id", &T::id), Columna("idventa", &T::idventa),
                             Columna("idempresa", &T::idempresa), Columna("idnumlinea", &T::idnumlinea),
                             Columna("idproducto", &T::idproducto), Columna("rcantidad", &T::rcantidad),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TVentasstock> TVentasstock::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TVentasstock>(nodo);
}
