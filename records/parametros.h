#pragma once
// Table record of Parametros.
// The operating parameters of one point of sale. Four flags (bagruparproductosidenticos,
// bpuedeeditarpreciounitario, bpuedeeditarcantidad, bpermitecantidadesnegativas) are
// integers, 0 off and anything else on; bforzarloginalcerrarcaja is a 'T' / 'F' text flag
// like everywhere else. sversion is the data-model version as text.

#include "data/utabla.h"

#include <memory>

class TParametros : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idpv;
  TCampoTexto smarcafiscal, smodelofiscal;
  TCampoEntero bagruparproductosidenticos, bpuedeeditarpreciounitario, bpuedeeditarcantidad;
  TCampoEntero bpermitecantidadesnegativas, idclientegenerico;
  TCampoTexto sformatofecha, sversion;
  TCampoEntero isegundosentresincro;
  TCampoTexto fultimocalculodestock, bforzarloginalcerrarcaja, soperadorcreacion, fcreacion;
  TCampoTexto soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TParametros> CrearDesdeJson(const TJsonValor& nodo);
};
