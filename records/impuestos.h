#pragma once
// Table record of Impuestos.
// One tax rate offered by the product editor and the purchase screens; idtipoimpuesto is a
// tax type number (2 marks VAT), not a row reference.

#include "data/utabla.h"

#include <memory>

class TImpuestos : public TTabla {
public:
  TCampoTexto id, idempresa, simpuesto;
  TCampoMoneda rporc;
  TCampoEntero idtipoimpuesto, itipo;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon;
  TCampoTexto updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TImpuestos> CrearDesdeJson(const TJsonValor& nodo);
};
