#pragma once
// A delivery rider.

#include "data/utabla.h"

#include <memory>

class TDelivery : public TTabla {
public:
  TCampoTexto id, idempresa, scoddelivery, sapellido, snombre, stelefono, semail, slocalidad, bactivo;
  TCampoEntero idsucursal;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TDelivery> CrearDesdeJson(const TJsonValor& nodo);
};
