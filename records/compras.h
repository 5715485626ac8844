#pragma once
// One purchase document: a supplier invoice, credit note, quote or delivery note, or a purchase
// order waiting for reception (frecepcion empty).

#include "data/utabla.h"

#include <memory>

class TCompras : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idsucursal;
  TCampoTexto idproveedor, idtipodoc;
  TCampoEntero idpv, idnumdoc;
  TCampoTexto fdocumento, fcarga, fvencimiento, fcontable, fanulacion, fcancelacion;
  TCampoMoneda rtotneto, rtotdescuento, rtotimpuestos, rtotbruto;
  TCampoTexto scondventa;
  TCampoMoneda rtotsaldo;
  TCampoTexto scondpago, banulado, bafectarstock, cae, caefchvto, soperadoranulacion, idnctipodoc;
  TCampoEntero idncpv, idncnumdoc;
  TCampoMoneda cncdisponible;
  TCampoEntero iaplicstock;
  TCampoTexto bconfirmado, fconfirmado, soperadorconfirmacion, soperadorcreacion, fcreacion,
              soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon, frecepcion, srefcompra;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TCompras> CrearDesdeJson(const TJsonValor& nodo);
};
