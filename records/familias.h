#pragma once
// Table record of Familias.
// One product family: name ("---" for a family without one), kitchen printer, display order
// and quick-panel image.

#include "data/utabla.h"

#include <memory>

class TFamilias : public TTabla {
public:
  TCampoTexto id, idempresa, sfamilia, idcategoria, bfavorito, bactivo;
  TCampoEntero icanventas, itag;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon, surlimage1;
  TCampoEntero iorden;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TFamilias> CrearDesdeJson(const TJsonValor& nodo);
};
