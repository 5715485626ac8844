#pragma once
// Table record of Productosxproveedor.
// One product of a supplier's own list, with the supplier's codes, barcodes and prices.
// It has no operator and date audit columns, only the three sync stamps.

#include "data/utabla.h"

#include <memory>

class TProductosxproveedor : public TTabla {
public:
  TCampoTexto id, idempresa, idproveedor, scodproveedor, sean, sean2, snombre;
  TCampoMoneda rprecioneto, rpreciofinal, rporciva, rporcdgr, rvalorimpinterno, rcantidadxbulto;
  TCampoTexto besfraccionado, sfamilia, bactivo, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TProductosxproveedor> CrearDesdeJson(const TJsonValor& nodo);
};
