#pragma once
// One line of an order, with the quantity already printed on kitchen orders.

#include "data/utabla.h"

#include <memory>

class TPedidositems : public TTabla {
public:
  TCampoTexto id, idpedido, idempresa;
  TCampoEntero idnumlinea;
  TCampoTexto idproducto, scodproducto, stipoproducto, snombre;
  TCampoMoneda rcantidad, rpreciou, rneto, rdescuentos, rimpuestos, rporciva, rporcdgr, rtotal;
  TCampoTexto sconcepto;
  TCampoMoneda rcostou;
  TCampoTexto idfamilia, bimpreso;
  // Money, like the quantity it is compared with.
  TCampoMoneda icantidadimpreso;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;
  TCampoEntero iestado;
  TCampoTexto fcarga;
  TCampoEntero icuenta;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPedidositems> CrearDesdeJson(const TJsonValor& nodo);
};
