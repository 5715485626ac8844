#pragma once
// One payment condition: one way of paying (a card family, a wallet or terminal, cheques,
// transfers, a user-defined medium).

#include "data/utabla.h"
#include "records/listaregistros.h"

#include <memory>

class TTiposcondpago : public TTabla {
public:
  TCampoTexto id, idempresa, scondpago, sdescripcion;
  TCampoEntero itipo;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon,
              updatedon, deletedon, smerchantid;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TTiposcondpago> CrearDesdeJson(const TJsonValor& nodo);
};

// The payment windows keep the conditions they offer in an owning list.
using TListaTiposcondpago = TListaRegistros<TTiposcondpago>;
