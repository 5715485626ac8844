#pragma once
// An optional item chosen for an order line.

#include "data/utabla.h"

#include <memory>

class TPedidosstock : public TTabla {
public:
  TCampoTexto id, idpedido, idempresa;
  TCampoEntero idnumlinea;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPedidosstock> CrearDesdeJson(const TJsonValor& nodo);
};
