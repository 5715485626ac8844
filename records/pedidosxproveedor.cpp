/*
 * Maps the columns of a supplier order to the fields of its class and creates such orders from
 * JSON rows. The column list is static data of the class, while the values live in each record.
 * RegistrarRegistrosOperacion enters CrearDesdeJson under the same table name that the description
 * carries.
 */
#include "records/pedidosxproveedor.h"

const TDescTabla& TPedidosxproveedor::Descripcion() const {
  using T = TPedidosxproveedor;
  // The compiler checks the member but not the text beside it: a misspelt column name still
  // compiles. Dates, sestado and banulado are text fields, while idsucursal is an integer and the
  // four totals are money fields.
  static const TDescTabla d{"Pedidosxproveedor", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("srazonsocial", &T::srazonsocial),
      Columna("idproveedor", &T::idproveedor),
      Columna("fcreacion", &T::fcreacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("fanulacion", &T::fanulacion),
      Columna("fpedido", &T::fpedido),
      Columna("fpreparacion", &T::fpreparacion),
      Columna("fenvio", &T::fenvio),
      Columna("fentrega", &T::fentrega),
      Columna("rtotneto", &T::rtotneto),
      Columna("rtotdescuento", &T::rtotdescuento),
      Columna("rtotimpuestos", &T::rtotimpuestos),
      Columna("rtotbruto", &T::rtotbruto),
      Columna("scondpago", &T::scondpago),
      Columna("scondventa", &T::scondventa),
      Columna("sestado", &T::sestado),
      Columna("banulado", &T::banulado),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("soperadoranulacion", &T::soperadoranulacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TPedidosxproveedor> TPedidosxproveedor::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPedidosxproveedor>(nodo);
}
