#pragma once
// One line of a sale.

#include "data/utabla.h"

#include <memory>

class TVentasitems : public TTabla {
public:
  TCampoTexto id, idventa, idempresa;
  TCampoEntero idnumlinea;
  TCampoTexto idtipodoc;
  TCampoEntero idpv, idnumdoc;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad, rpreciou, rneto, rdescuentos, rpromociones, rimpuestos, rporciva, rporcdgr,
               rvalorimpinterno, rporcotrosimpuestos, rtotal;
  TCampoTexto sconcepto;
  TCampoMoneda rcostou;
  TCampoTexto idpromocion, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;
  TCampoMoneda rvalorpercepiva, rvalordgr, rvaloriva;
  TCampoTexto scomentario;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TVentasitems> CrearDesdeJson(const TJsonValor& nodo);
};
