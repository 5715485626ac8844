#pragma once
// One kind of stock movement; its sign isumaresta is an integer (1 adds, -1 subtracts).

#include "data/utabla.h"

#include <memory>

class TTiposmovstock : public TTabla {
public:
  TCampoTexto id, idempresa, stipomovstock;
  TCampoEntero isumaresta, itipo;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TTiposmovstock> CrearDesdeJson(const TJsonValor& nodo);
};
