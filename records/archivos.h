#pragma once
// One file that the terminal keeps in its cache. It has the two operator columns but no
// creation or modification dates.

#include "data/utabla.h"

#include <memory>

class TArchivos : public TTabla {
public:
  TCampoTexto id, idempresa, snombre, surl, shash, soperadorcreacion, soperadormodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TArchivos> CrearDesdeJson(const TJsonValor& nodo);
};
