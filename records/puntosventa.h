#pragma once
// Table record of Puntosventa.
// One point of sale (till) of a branch: its number, kind, devices, discount limit and
// electronic-invoicing certificate. idsucursal, idpv and idpvcaea are numbers.

#include "data/utabla.h"
#include "records/listaregistros.h"

#include <memory>

class TPuntosventa : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idsucursal, idpv, idpvcaea;
  TCampoTexto sdescripcion, sdomicilio, slocalidad, sprovincia, spais, sweathercode, bactivo;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon;
  TCampoEntero itipo;
  TCampoTexto busarpantallaalcliente, busarverificadordeprecios, busarventaypreventaremota;
  TCampoMoneda rtopedescuento, rlatitud, rlongitud;
  TCampoTexto safipcrt, safipkey, bfeenproduccion;
  TCampoMoneda rporcotrosimpuestos;
  TCampoTexto safipvto, sqrbindcodigocaja, syappydeviceid;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TPuntosventa> CrearDesdeJson(const TJsonValor& nodo);
};

// The owning list of the first-configuration chooser, for the records behind its entries.
using TListaPuntosventa = TListaRegistros<TPuntosventa>;
