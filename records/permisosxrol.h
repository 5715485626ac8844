#pragma once
// One permission of a role: a named permission granted or denied, or the role's rights on
// one table.

#include "data/utabla.h"

#include <memory>

class TPermisosxrol : public TTabla {
public:
  TCampoTexto id, idempresa, idrol, sdescripcion, spermiso, bpermitido, idtabla, bpuedeeditar, bpuedeagregar,
              bpuedeeliminar, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPermisosxrol> CrearDesdeJson(const TJsonValor& nodo);
};
