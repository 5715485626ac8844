#pragma once
// One supplier of the company. Every column is text.

#include "data/utabla.h"

#include <memory>

class TProveedores : public TTabla {
public:
  TCampoTexto id, idempresa, scodproveedor, srazonsocial, sdomicilio, scondicioniva, scuit, slocalidad,
              sprovincia, spais, bdeservicios, stelefono, semail, bdeproductos, sobservacion, bcredito,
              bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon, scbu, saliascbu;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TProveedores> CrearDesdeJson(const TJsonValor& nodo);
};
