#pragma once
// One amount that enters or leaves a cash box, with its payment medium and, for electronic
// media, the settlement data of the payment.

#include "data/utabla.h"

#include <memory>

class TMovcaja : public TTabla {
public:
  TCampoTexto id, idempresa, idcaja;
  TCampoEntero idpv;
  TCampoTexto fmovimiento;
  TCampoMoneda rimporte, rsaldodisponible;
  TCampoTexto stipomovcaja, idventa, idcompra, bmovimientoauto, sobservacion, scondpago, fanulacion, banulado,
              idtipomovcaja, soperadoranulacion, srefpago, idcliente, idcuotasxcondpago, soperadorcreacion,
              fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon;
  TCampoEntero icuotas;
  TCampoTexto starjeta, sestado, facreditacion;
  TCampoMoneda rmontoacreditado, rcomision, rimpuestos;
  TCampoTexto slast4digits, scodcliente, slote, scupon, sterminal;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TMovcaja> CrearDesdeJson(const TJsonValor& nodo);
};
