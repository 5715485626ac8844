/*
 * Describes the operator accounts and creates them from cloud JSON. sclave is mapped like any
 * other text column, so it travels with the rest of the record.
 */
#include "records/operadores.h"

const TDescTabla& TOperadores::Descripcion() const {
  using T = TOperadores;
  // idrol and bactivo stand among the audit columns, and four more columns follow deletedon. Add
  // or move a column in the same place as the cloud's table model, not where it seems to belong.
  static const TDescTabla d{"Operadores", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("soperador", &T::soperador),
      Columna("sclave", &T::sclave),
      Columna("snombre", &T::snombre),
      Columna("sapellido", &T::sapellido),
      Columna("semail", &T::semail),
      Columna("stelefono", &T::stelefono),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("idrol", &T::idrol),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("bactivo", &T::bactivo),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("rtopedescuento", &T::rtopedescuento),
      Columna("icodigosupervisor", &T::icodigosupervisor),
      Columna("idsucursal", &T::idsucursal),
      Columna("idproveedor", &T::idproveedor)}};
  return d;
}

std::unique_ptr<TOperadores> TOperadores::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TOperadores>(nodo);
}
