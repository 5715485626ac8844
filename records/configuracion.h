#pragma once
// Table record of Configuracion.
// The one row that names this terminal: its company, branch and point of sale (the two
// numbers are integers here).

#include "data/utabla.h"

#include <memory>

class TConfiguracion : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idpv, idsucursal;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TConfiguracion> CrearDesdeJson(const TJsonValor& nodo);
};
