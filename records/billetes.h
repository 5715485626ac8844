#pragma once
// A bank note or coin value in which cash is counted. The columns follow the cloud's model: no
// idempresa, and insertedon before the operator and date audit columns.

#include "data/utabla.h"

#include <memory>

class TBilletes : public TTabla {
public:
  TCampoTexto id, sdescripcion;
  TCampoMoneda rvalor;
  TCampoTexto bactivo, insertedon, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TBilletes> CrearDesdeJson(const TJsonValor& nodo);
};
