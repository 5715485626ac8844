#pragma once
// One stock movement: a manual movement, a transfer, a replenishment order or an inventory.

#include "data/utabla.h"

#include <memory>

class TMovstock : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idpv, idnumdoc;
  TCampoTexto fmovimiento, fcarga, stipomovstock, baplicado;
  TCampoEntero iddeporigen, iddepdestino;
  TCampoTexto frecepcion, soperadorrecepcion, banulado, fanulacion, sobservacion, soperadoranulacion,
              idtipomovstock, idref;
  TCampoEntero iestado;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TMovstock> CrearDesdeJson(const TJsonValor& nodo);
};
