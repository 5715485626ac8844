#pragma once
// One deposit (warehouse, store room) of the company.

#include "data/utabla.h"

#include <memory>

class TDepositos : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero iddeposito;
  TCampoTexto sdescripcion, sdomicilio, bactivo, soperadorcreacion, fcreacion, soperadormodificacion,
              fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TDepositos> CrearDesdeJson(const TJsonValor& nodo);
};
