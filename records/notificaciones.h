#pragma once
// One notice from the cloud service, shown on the main window until it expires.

#include "data/utabla.h"

#include <memory>

class TNotificaciones : public TTabla {
public:
  TCampoTexto id, idempresa, stitulo, scuerpo, ffecha, fvencimiento;
  TCampoEntero idpv, iprioridad;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TNotificaciones> CrearDesdeJson(const TJsonValor& nodo);
};
