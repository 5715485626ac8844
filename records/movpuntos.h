#pragma once
// A loyalty-point movement of a customer. The record is sent to the cloud as JSON and never read
// from JSON; the program keeps no column list of the table, so its INSERT always comes out
// empty. (A movement the cloud could not take is stored locally from that JSON, as an unsent row
// the synchronisation uploads: TCobrarVenta::GuardarPuntosFidelizacion.)

#include "data/utabla.h"

#include <memory>

class TMovpuntos : public TTabla {
public:
  TCampoTexto id, idempresa, idcliente, idmovimiento, stipo;
  // The sign of the movement (1 or -1), kept as money by the cloud model.
  TCampoMoneda isumaresta;
  TCampoEntero ipuntosfidelizacion;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // The record as a JSON object for the cloud, as the text that is sent: every column in order,
  // unset ones as null, numbers with exactly four decimals (2.0000).
  QByteArray GenerarJson();
};
