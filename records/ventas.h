#pragma once
// A sale document (ticket, invoice, credit note or pending document): its totals, its
// tax-authority data and its customer.

#include "data/utabla.h"

#include <memory>

class TVentas : public TTabla {
public:
  TCampoTexto id, idempresa, idtipodoc;
  TCampoEntero idpv, idpvcaea, idnumdoc;
  TCampoTexto idcliente;
  TCampoEntero doctipo;
  // An 11-digit tax number does not fit 32 bits.
  TCampoEnteroLargo docnro;
  TCampoTexto fdocumento, fcarga, fanulacion, fcancelacion, fcaeainformado;
  TCampoMoneda rtotneto, rtotdescuento, rtotpromociones, rtotimpuestos, rtotbruto, rtotsaldo,
               rtotrentabilidad;
  TCampoTexto scodvendedor, scondventa, scondpago, banulado, cae, caefchvto, sconcepto;
  TCampoEntero idsucursal, iddeposito;
  TCampoTexto idnctipodoc;
  TCampoEntero idncpv, idncnumdoc;
  TCampoMoneda cncdisponible;
  TCampoEntero iaplicstock;
  TCampoTexto soperadoranulacion, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion,
              insertedon, updatedon, deletedon;
  TCampoEntero ipuntosfidelizacion;
  TCampoTexto iddelivery;
  TCampoMoneda rintereses;
  TCampoEntero icomensales;
  TCampoTexto scufe;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TVentas> CrearDesdeJson(const TJsonValor& nodo);
};
