#pragma once
// Table record of Productosextendido.
// Links a component product to the product it extends: stipoextendido "R" a recipe
// ingredient, "O" an optional item, "A" an add-on.

#include "data/utabla.h"

#include <memory>

class TProductosextendido : public TTabla {
public:
  TCampoTexto id, idempresa, stipoextendido, idproducto, idproductoextendido;
  TCampoMoneda rcantidad;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon;
  TCampoTexto updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TProductosextendido> CrearDesdeJson(const TJsonValor& nodo);
};
