#pragma once
// A type of cash movement: the manual types the operator picks and the types the system's own
// movements take by kind (itipo).

#include "data/utabla.h"

#include <memory>

class TTiposmovcaja : public TTabla {
public:
  TCampoTexto id, idempresa, stipomovcaja;
  TCampoEntero isumaresta, itipo;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TTiposmovcaja> CrearDesdeJson(const TJsonValor& nodo);
};
