#pragma once
// One sale condition ("CDO" cash, "CRE" current account, ...).

#include "data/utabla.h"

#include <memory>

class TTiposcondventa : public TTabla {
public:
  TCampoTexto id, idempresa, scondventa, sdescripcion, bcontado, bactivo, soperadorcreacion, fcreacion,
              soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TTiposcondventa> CrearDesdeJson(const TJsonValor& nodo);
};
