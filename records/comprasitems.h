#pragma once
// One product line of a purchase.

#include "data/utabla.h"

#include <memory>

class TComprasitems : public TTabla {
public:
  TCampoTexto id, idcompra, idempresa;
  TCampoEntero idsucursal, idnumlinea, iddeposito;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad, rprecioneto, rpreciou, rneto, rdescuentos, rimpuestos, rporciva, rporcdgr,
               rvalorimpinterno, rtotal;
  TCampoTexto sconcepto, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;
  TCampoMoneda rcantidadoriginal;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TComprasitems> CrearDesdeJson(const TJsonValor& nodo);
};
