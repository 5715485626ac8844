#pragma once
// Table record of Promociones.
// One promotion rule: kind, validity window, weekday flags, up to two conditions and one
// benefit. idsucursal is a branch number (unset or -1 for every branch), not a GUID like
// the other id columns.

#include "data/utabla.h"

#include <memory>

class TPromociones : public TTabla {
public:
  TCampoTexto id, idempresa, sdescripcion, sleyendaticket;
  TCampoEntero itipo;
  TCampoTexto fvigenciadesde, fvigenciahasta, bactivo, blunes, bmartes, bmiercoles, bjueves, bviernes;
  TCampoTexto bsabado, bdomingo, cond1idref;
  TCampoEntero cond1itiporef;
  TCampoMoneda cond1rcantidad, cond1rcantidadhasta, cond1rmonto, cond1rmontohasta;
  TCampoTexto cond2idref;
  TCampoEntero cond2itiporef;
  TCampoMoneda cond2rcantidad, cond2rcantidadhasta, cond2rmonto, cond2rmontohasta;
  TCampoTexto bonif1idref;
  TCampoEntero bonif1itiporef;
  TCampoMoneda bonif1rcantidad, bonif1rmonto, bonif1rporcentaje;
  TCampoEntero idsucursal;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon;
  TCampoEntero ilistadeprecios;
  TCampoTexto surlimage1, baplicasobreelprecio, spromocion, smediospago;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPromociones> CrearDesdeJson(const TJsonValor& nodo);
};
