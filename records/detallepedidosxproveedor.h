#pragma once
// One line of a replenishment order to a supplier. idproducto is the supplier's catalogue row
// (Productosxproveedor), not a product of ours; rvalorimpinterno keeps the line's fixed internal
// tax per unit so the order's internal-tax row can be summed again from the lines.

#include "data/utabla.h"

#include <memory>

class TDetallepedidosxproveedor : public TTabla {
public:
  TCampoTexto id, idpedido, idempresa;
  TCampoEntero idsucursal, idnumlinea;
  TCampoTexto idproducto, idproveedor;
  TCampoMoneda rcantidad, rprecioneto, rpreciou, rneto, rdescuentos, rimpuestos, rporciva, rporcdgr,
               rvalorimpinterno, rtotal;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TDetallepedidosxproveedor> CrearDesdeJson(const TJsonValor& nodo);
};
