#pragma once
// Table record of Configuracionkiosco.
// The screen configuration of a self-service kiosk of a point of sale (idpuntoventa, a
// number): welcome and banner videos, colours, what is shown, the inactivity time-out
// and the grid columns per screen orientation.

#include "data/utabla.h"

#include <memory>

class TConfiguracionkiosco : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idpuntoventa;
  TCampoTexto sversion, bactivo, bvideosbienvenidahabilitado, svideosbienvenidaurl, svideosbienvenidatipo;
  TCampoTexto bvideosbannerhabilitado, svideosbannerurl, svideosbannertipo;
  TCampoEntero ivideosbanneralturaporcentaje;
  TCampoTexto svideosbannermodolandscape;
  TCampoEntero ivideosbannertituloporcentaje, ivideosbannerbannerporcentaje;
  TCampoTexto scolorprimario, scolorsecundario, scoloracento, scolorfondo, scolortextoprimario;
  TCampoTexto scolortextosecundario, scolorbotonpagar, scolorbotoncancelar, stipografiaescala;
  TCampoTexto bmostrarimagenescategorias, bmostrarimagenesproductos, bmostrarprecios, banimaciones, bsonidos;
  TCampoEntero iinactividadsegundos;
  TCampoTexto bvolverinicio;
  TCampoEntero icategoriascolumnasportrait, icategoriascolumnaslandscape, icategoriascolumnastablet;
  TCampoEntero iproductoscolumnasportrait, iproductoscolumnaslandscape, iproductoscolumnastablet;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TConfiguracionkiosco> CrearDesdeJson(const TJsonValor& nodo);
};
