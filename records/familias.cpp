#include "records/familias.h"

const TDescTabla& TFamilias::Descripcion() const {
  using T = TFamilias;
  static const TDescTabla d{"Familias", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("sfamilia", &T::sfamilia),
      Columna("idcategoria", &T::idcategoria),
      Columna("bfavorito", &T::bfavorito),
      Columna("bactivo", &T::bactivo),
      Columna("icanventas", &T::icanventas),
      Columna("itag", &T::itag),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("surlimage1", &T::surlimage1),
      Columna("iorden", &T::iorden)}};
  return d;
}

std::unique_ptr<TFamilias> TFamilias::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TFamilias>(nodo);
}
