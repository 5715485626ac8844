#pragma once
// One customer type; customers point to it through idtipocliente.

#include "data/utabla.h"

#include <memory>

class TTiposcliente : public TTabla {
public:
  TCampoTexto id, idempresa, stipocliente, bactivo, soperadorcreacion, fcreacion, soperadormodificacion,
              fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TTiposcliente> CrearDesdeJson(const TJsonValor& nodo);
};
