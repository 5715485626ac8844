#pragma once
// Table record of Empresas.
// The company: tax identity, address, currency, document headers and footers, fiscal
// choices and the credentials of its payment and online-store integrations. Those credentials
// (tokens, keys, passwords) are secrets: their values never go to a log.

#include "data/utabla.h"

#include <memory>

class TEmpresas : public TTabla {
public:
  TCampoTexto id, srazonsocial, sdominio, sdomicilio, scondicioniva, scuit, slocalidad, ssimbolomoneda;
  TCampoEntero icantidaddecimales;
  TCampoTexto bactivo, busardelivery, busarpantallaalcliente, busarverificadordeprecios, bsoporteadicional;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon, finicioactividad;
  TCampoEntero icantidadlistasdeprecios, itimezoneoffset, icantidaddemesas, icantidadimpresoraspos;
  TCampoTexto sprovincia, spais, surlimage1, scurrencycode, mpclient_id, mpclient_secret, mpaccess_token;
  TCampoTexto mprefresh_token, mpuser_id, mpcode, mprefresh_date, clovermerchant_id, cloveraccess_token;
  TCampoTexto cloverrefresh_token;
  TCampoEntero cloveraccess_token_expiry, cloverrefresh_token_expiry;
  TCampoTexto cloverenvironment, sreferido, singresosbrutos, siniciodeactividades;
  TCampoEntero imesesstock;
  TCampoTexto slogo, sencabezado1, sencabezado2, spie, spie2, spie3, busarfidelizacion, slogoweb;
  TCampoEntero iprefenciastockweb;
  TCampoTexto snombrefantasia, sfavicon, busarauth, swoocommerceurl, swoocommerceuser, swoocommercepass;
  TCampoMoneda rmontomaximoticket;
  TCampoTexto bnorepetircodigos;
  TCampoEntero ilistadepreciosorder, itemaorder;
  TCampoTexto bpedirnumerostarjeta, bemitirtipom, butilizarrg4520, busarprecioneto, scolortemaorder;
  TCampoTexto busarmenuqr, bactualizarpreciodesdeelcosto;
  TCampoMoneda rpoliticaderedondeocompras;
  TCampoTexto stiendanubeaccesstoken, stiendanubeuserid, sshopifytienda, sshopifytoken, sqrbindcomercio;
  TCampoMoneda rmontomaximoticketconsumidorfinal;
  TCampoTexto bventatarjetaenblanco, sunicobrosapikey, sunicobrosaccesstoken, busarvosca;
  TCampoTexto busarinformesmensuales;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TEmpresas> CrearDesdeJson(const TJsonValor& nodo);
};
