#pragma once
// The counter of one numbered column of a table.

#include "data/utabla.h"

#include <memory>

class TSecuencias : public TTabla {
public:
  TCampoTexto id, idempresa, idtabla, idcampo;
  TCampoEntero isecuencia;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TSecuencias> CrearDesdeJson(const TJsonValor& nodo);
};
