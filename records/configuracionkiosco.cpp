#include "records/configuracionkiosco.h"

const TDescTabla& TConfiguracionkiosco::Descripcion() const {
  using T = TConfiguracionkiosco;
  static const TDescTabla d{"Configuracionkiosco", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idpuntoventa", &T::idpuntoventa),
      Columna("sversion", &T::sversion),
      Columna("bactivo", &T::bactivo),
      Columna("bvideosbienvenidahabilitado", &T::bvideosbienvenidahabilitado),
      Columna("svideosbienvenidaurl", &T::svideosbienvenidaurl),
      Columna("svideosbienvenidatipo", &T::svideosbienvenidatipo),
      Columna("bvideosbannerhabilitado", &T::bvideosbannerhabilitado),
      Columna("svideosbannerurl", &T::svideosbannerurl),
      Columna("svideosbannertipo", &T::svideosbannertipo),
      Columna("ivideosbanneralturaporcentaje", &T::ivideosbanneralturaporcentaje),
      Columna("svideosbannermodolandscape", &T::svideosbannermodolandscape),
      Columna("ivideosbannertituloporcentaje", &T::ivideosbannertituloporcentaje),
      Columna("ivideosbannerbannerporcentaje", &T::ivideosbannerbannerporcentaje),
      Columna("scolorprimario", &T::scolorprimario),
      Columna("scolorsecundario", &T::scolorsecundario),
      Columna("scoloracento", &T::scoloracento),
      Columna("scolorfondo", &T::scolorfondo),
      Columna("scolortextoprimario", &T::scolortextoprimario),
      Columna("scolortextosecundario", &T::scolortextosecundario),
      Columna("scolorbotonpagar", &T::scolorbotonpagar),
      Columna("scolorbotoncancelar", &T::scolorbotoncancelar),
      Columna("stipografiaescala", &T::stipografiaescala),
      Columna("bmostrarimagenescategorias", &T::bmostrarimagenescategorias),
      Columna("bmostrarimagenesproductos", &T::bmostrarimagenesproductos),
      Columna("bmostrarprecios", &T::bmostrarprecios),
      Columna("banimaciones", &T::banimaciones),
      Columna("bsonidos", &T::bsonidos),
      Columna("iinactividadsegundos", &T::iinactividadsegundos),
      Columna("bvolverinicio", &T::bvolverinicio),
      Columna("icategoriascolumnasportrait", &T::icategoriascolumnasportrait),
      Columna("icategoriascolumnaslandscape", &T::icategoriascolumnaslandscape),
      Columna("icategoriascolumnastablet", &T::icategoriascolumnastablet),
      Columna("iproductoscolumnasportrait", &T::iproductoscolumnasportrait),
      Columna("iproductoscolumnaslandscape", &T::iproductoscolumnaslandscape),
      Columna("iproductoscolumnastablet", &T::iproductoscolumnastablet),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TConfiguracionkiosco> TConfiguracionkiosco::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TConfiguracionkiosco>(nodo);
}
