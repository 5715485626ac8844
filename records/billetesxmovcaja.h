#pragma once
// One note value of a bill count. A count row names its note by value (rvalor), not by the
// Billetes row.

#include "data/utabla.h"

#include <memory>

class TBilletesxmovcaja : public TTabla {
public:
  TCampoTexto id, idempresa, idmovcaja;
  TCampoMoneda rvalor;
  TCampoEntero icantidad;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TBilletesxmovcaja> CrearDesdeJson(const TJsonValor& nodo);
};
