#pragma once
// One replenishment order to a supplier, waiting to be sent (sestado "Pendiente"). Its lines are
// Detallepedidosxproveedor rows and its taxes Impuestosxcompra rows keyed by the order id.

#include "data/utabla.h"

#include <memory>

class TPedidosxproveedor : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idsucursal;
  TCampoTexto srazonsocial, idproveedor, fcreacion, fmodificacion, fanulacion, fpedido, fpreparacion, fenvio,
              fentrega;
  TCampoMoneda rtotneto, rtotdescuento, rtotimpuestos, rtotbruto;
  TCampoTexto scondpago, scondventa, sestado, banulado, soperadorcreacion, soperadormodificacion,
              soperadoranulacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPedidosxproveedor> CrearDesdeJson(const TJsonValor& nodo);
};
