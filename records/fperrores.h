#pragma once
// The text of one fiscal-printer error code, per printer and language. The rows belong to no
// company: the table has no idempresa.

#include "data/utabla.h"

#include <memory>

class TFperrores : public TTabla {
public:
  TCampoTexto id, simpresora, slang, serror, sdescripcion, soperadorcreacion, fcreacion,
              soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TFperrores> CrearDesdeJson(const TJsonValor& nodo);
};
