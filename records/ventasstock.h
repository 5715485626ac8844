#pragma once
// A stock item that a sale line consumes besides its own product: a component of a composite
// product or an optional item chosen on the line.

#include "data/utabla.h"

#include <memory>

class TVentasstock : public TTabla {
public:
  TCampoTexto id, idventa, idempresa;
  TCampoEntero idnumlinea;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TVentasstock> CrearDesdeJson(const TJsonValor& nodo);
};
