/*
 * Describes the Pedidosstock table to the generic record code and builds its records from JSON.
 * Descripcion pairs column names with member pointers, and CrearDesdeJson hands the class to the
 * shared reader, the entry point that Registrar stores for this table.
 */
#include "records/pedidosstock.h"

const TDescTabla& TPedidosstock::Descripcion() const {
  using T = TPedidosstock;
  // Built on the first call and shared by all instances: the entries are member pointers, so no
  // record's values are held here.
  static const TDescTabla d{"Pedidosstock",
                            {Columna("id", &T::id), Columna("idpedido", &T::idpedido),
                             Columna("idempresa", &T::idempresa), Columna("idnumlinea", &T::idnumlinea),
                             Columna("idproducto", &T::idproducto), Columna("rcantidad", &T::rcantidad),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TPedidosstock> TPedidosstock::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPedidosstock>(nodo);
}
