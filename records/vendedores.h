#pragma once
// One seller; in table service the sellers are the waiters.

#include "data/utabla.h"
#include "records/listaregistros.h"

#include <memory>

class TVendedores : public TTabla {
public:
  TCampoTexto id, idempresa, scodvendedor, sapellido, snombre, stelefono, semail, slocalidad, bcredito,
              bactivo, scodigoemparejamiento;
  TCampoEntero idsucursal;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TVendedores> CrearDesdeJson(const TJsonValor& nodo);
};

// The table-assignment window keeps the active waiters it offers in an owning list.
using TListaVendedores = TListaRegistros<TVendedores>;
