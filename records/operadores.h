#pragma once
// One operator account that logs in to the point of sale. The role sits among the audit
// columns, as the cloud's table model has it.

#include "data/utabla.h"

#include <memory>

class TOperadores : public TTabla {
public:
  TCampoTexto id, idempresa, soperador, sclave, snombre, sapellido, semail, stelefono, soperadorcreacion,
              fcreacion, soperadormodificacion, idrol, fmodificacion, bactivo, insertedon, updatedon,
              deletedon;
  TCampoMoneda rtopedescuento;
  TCampoEntero icodigosupervisor, idsucursal;
  TCampoTexto idproveedor;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TOperadores> CrearDesdeJson(const TJsonValor& nodo);
};
