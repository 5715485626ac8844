#pragma once
// Table record of Sucursales.
// One branch of the company: number, address, coordinates (money, four decimals), web-shop
// delivery rules, contact addresses and the branch-wide codes of two payment providers.

#include "data/utabla.h"

#include <memory>

class TSucursales : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idsucursal;
  TCampoTexto sdescripcion, sdomicilio, bactivo, soperadorcreacion, fcreacion, soperadormodificacion;
  TCampoTexto fmodificacion, insertedon, updatedon, deletedon, busardeliveryweb, busarpickupweb;
  TCampoMoneda rlatitud, rlongitud;
  TCampoTexto semail;
  TCampoMoneda rpreciodelivery;
  TCampoEntero icuadrasdeliverygratis;
  TCampoTexto slocalidad, sprovincia, spais, stelefono, stelefonosucursal;
  TCampoEntero ipoliticadehorarioweb, icuadrasalcancedelivery, iminutosestimadodeentrega;
  TCampoMoneda rbonificarenviodesdemonto;
  TCampoTexto bnoverproductosconpreciocero;
  TCampoEntero ilistadepreciospredeterminada;
  TCampoTexto sleyendacostodeenvio;
  TCampoMoneda rpedidominimodecompra, rpedidominimodetarjeta;
  TCampoTexto bciudadobligatoria, smailventa, smailcaja, sqrbindsucursal, siniciodeactividades, syappyapikey;
  TCampoTexto syappysecretkey, syappygroupid, bclientesobrescribepreciosdesucursal;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TSucursales> CrearDesdeJson(const TJsonValor& nodo);
};
