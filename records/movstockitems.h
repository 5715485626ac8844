#pragma once
// One product line of a stock movement in one deposit. The sign isumaresta is money here,
// unlike the movement type's: its effect on stock is rcantidad times isumaresta.

#include "data/utabla.h"

#include <memory>

class TMovstockitems : public TTabla {
public:
  TCampoTexto id, idmovstock, idempresa;
  TCampoEntero idpv, idnumdoc, iddeposito;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad, rcantidadorig, isumaresta;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TMovstockitems> CrearDesdeJson(const TJsonValor& nodo);
};
