#pragma once
// One customer of the company. The audit columns stand in the middle; the price list is a
// text that the table keeps as a number, so it is written bare.

#include "data/utabla.h"

#include <memory>

class TClientes : public TTabla {
public:
  TCampoTexto id, idempresa, scodcliente, srazonsocial, snombrefantasia, sdomicilio, scondicioniva, scuit,
              sdocumento, slocalidad, stelefono, semail, bcredito;
  TCampoMoneda rlimitecredito;
  TCampoTexto bfavorito;
  TCampoEntero icanventas;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon, ilistadeprecios;
  TCampoMoneda rtopedescuento;
  TCampoTexto idtipocliente, bfidelizar, sprovincia;
  TCampoMoneda rcoeficientedgr;
  TCampoTexto idvendedor, sadicional, scolor;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TClientes> CrearDesdeJson(const TJsonValor& nodo);
};
