#pragma once
// One instalment plan of a payment condition. The table has no bactivo.

#include "data/utabla.h"
#include "records/listaregistros.h"

#include <memory>

class TCuotasxcondpago : public TTabla {
public:
  TCampoTexto id, idempresa, scondpago;
  TCampoEntero icuota;
  TCampoMoneda rcoeficiente;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon,
              deletedon;

  const TDescTabla& Descripcion() const override;
  // A new record from one JSON row of the cloud, owned by the caller.
  static std::unique_ptr<TCuotasxcondpago> CrearDesdeJson(const TJsonValor& nodo);
};

// The payment windows keep the instalment plans of the chosen condition in an owning list.
using TListaCuotasxcondpago = TListaRegistros<TCuotasxcondpago>;
