#pragma once
// The stock a product had in a deposit at one moment: the base of the stock recalculation.
// It has no operator audit columns.

#include "data/utabla.h"

#include <memory>

class TStockenfecha : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero iddeposito;
  TCampoTexto fstock, idproducto;
  TCampoMoneda rstock;
  TCampoTexto insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TStockenfecha> CrearDesdeJson(const TJsonValor& nodo);
};
