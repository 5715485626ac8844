#pragma once
// One web application of the account, opened from a button of the main window's header bar.

#include "data/utabla.h"

#include <memory>

class TWebapps : public TTabla {
public:
  TCampoTexto id, idempresa, snombre, surl;
  TCampoEntero iorden;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TWebapps> CrearDesdeJson(const TJsonValor& nodo);
};
