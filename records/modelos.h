#pragma once
// The synchronisation model of one table of a company: its sync type and its data and structure
// stamps. It has no operator audit columns.

#include "data/utabla.h"

#include <memory>

class TModelos : public TTabla {
public:
  TCampoTexto id, idempresa, idtabla;
  TCampoEntero idpv, itiposincro, iordersincro;
  TCampoTexto sdescripcion, bvisible, ultimamodificaciondml, ultimamodificacionddl, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TModelos> CrearDesdeJson(const TJsonValor& nodo);
};
