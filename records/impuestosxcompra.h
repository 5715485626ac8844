#pragma once
// One tax amount of a purchase. insertedon stands between the two modification columns, as
// the cloud's table model has it.

#include "data/utabla.h"

#include <memory>

class TImpuestosxcompra : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idsucursal;
  TCampoTexto idcompra, idimpuesto;
  TCampoMoneda rmonto;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, insertedon, fmodificacion, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TImpuestosxcompra> CrearDesdeJson(const TJsonValor& nodo);
};
