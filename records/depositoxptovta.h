#pragma once
// The deposit whose stock a point of sale sells from and moves.

#include "data/utabla.h"

#include <memory>

class TDepositoxptovta : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero iddeposito, idpv;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TDepositoxptovta> CrearDesdeJson(const TJsonValor& nodo);
};
