#pragma once
// A gift card of a customer. The table lives in the cloud only: a card is read from the cloud
// and, once used, written back to it as JSON.

#include "data/utabla.h"

#include <memory>

class TGiftcards : public TTabla {
public:
  TCampoTexto id, idempresa, idcliente, scodigo, fvigenciadesde, fvigenciahasta, stipo, idproducto;
  TCampoMoneda rvalor;
  TCampoTexto bactivo, soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion,
              soperadoraplicacion, faplicacion, insertedon, updatedon, deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TGiftcards> CrearDesdeJson(const TJsonValor& nodo);
  // The record as a JSON object for the cloud, as the text that is sent: every column in order,
  // unset ones as null, numbers with exactly four decimals (2.0000).
  QByteArray GenerarJson();
};
