#pragma once
// One logged event of this terminal, with the state of the computer at that moment. It has no
// modification columns. The two drive sizes, in kilobytes, are large integers: a drive of 2 TiB
// or more passes the 32-bit range, and its rows must still be stored when the cloud returns them.

#include "data/utabla.h"

#include <memory>

class TRegistro : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero code;
  TCampoTexto message, soperadorcreacion, fcreacion, insertedon, updatedon, deletedon, shostname, sinstancia,
              sversion, sos;
  TCampoEntero idpv;
  TCampoTexto ssistemaoperativo, finicioos, finicioapp;
  TCampoEntero imemoriatotal;
  TCampoEnteroLargo ialmacenamientototal;
  TCampoMoneda rtemperaturaactual, rtemperaturapromedio, rcpuloadactual, rcpuloadpromedio;
  TCampoEntero imemorialibre;
  TCampoEnteroLargo ialmacenamientolibre;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TRegistro> CrearDesdeJson(const TJsonValor& nodo);
};
