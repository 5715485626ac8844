#pragma once
// Table record of Cajas.
// One opening of a cash box of a point of sale, until its closing (fcierre stays null while
// the box is open), with the closing totals. rcanventaseliminadas, a count, is money.

#include "data/utabla.h"

#include <memory>

class TCajas : public TTabla {
public:
  TCampoTexto id, idempresa;
  TCampoEntero idpv;
  TCampoTexto finicio, fcierre;
  TCampoMoneda rsaldoinicial, rentradas, rsalidas, rtotefectivo, rtottarjetas, rtotmercadopago, rtotgiftcards;
  TCampoMoneda rtotacredito, rtotmovcaja, rdiferencia, rajustecaja, rsaldofinal;
  TCampoTexto soperadorapertura, sobsajustecaja, soperadorcierre;
  TCampoMoneda rtotventaseliminadas, rcanventaseliminadas, rtottransferencias, rtotcheques;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon;
  TCampoTexto deletedon;
  TCampoMoneda rtotpagar20, rtotpagar21, rtotpagar22, rtotpagar23, rtotpagar24;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TCajas> CrearDesdeJson(const TJsonValor& nodo);
};
