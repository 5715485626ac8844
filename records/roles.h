#pragma once
// One role; operators and permissions refer to it by its id.

#include "data/utabla.h"

#include <memory>

class TRoles : public TTabla {
public:
  TCampoTexto id, idempresa, srol, sdescripcion, soperadorcreacion, fcreacion, soperadormodificacion,
              fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TRoles> CrearDesdeJson(const TJsonValor& nodo);
};
