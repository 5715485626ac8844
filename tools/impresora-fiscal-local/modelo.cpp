// The model printer's answers, brand by brand (modelo_<brand>.cpp).
#include "tools/impresora-fiscal-local/modelo_comun.h"

using namespace modelo;

double TDocumentoModelo::Total() const {
  double total = 0;
  for (const TRenglonModelo& r : Renglones) {
    if (r.Tipo == "item") total += (r.Resta ? -1 : 1) * r.Cantidad * r.Precio;
    else if (r.Tipo == "descuento") total -= r.Precio;
    else if (r.Tipo == "recargo" || r.Tipo == "percepcion") total += r.Precio;
  }
  return total;
}

double TDocumentoModelo::Pagado() const {
  double pagado = 0;
  for (const TRenglonModelo& r : Renglones)
    if (r.Tipo == "pago") pagado += r.Precio;
  return pagado;
}

TEstadoModelo ModeloPredeterminado(TMarcaSimulada Marca) {
  TEstadoModelo m;
  switch (Marca) {
    case TMarcaSimulada::Epson: m.NroRegistro = "PEL0012345"; break;
    case TMarcaSimulada::Hasar:
      m.Modelo = "HASAR SMH/P-330F V01.00";
      m.NroRegistro = "ABC0012345";
      break;
    case TMarcaSimulada::Bematech:
      m.Modelo = "SIMULADA BM-1";
      m.NroRegistro = "BM0100000000003";
      break;
    case TMarcaSimulada::Bixolon:
      m.Modelo = "SIM-BX1";
      m.NroRegistro = "BX000000003";
      break;
    default: break;
  }
  return m;
}

TRespuestaModelo ResponderComando(TMarcaSimulada Marca, TEstadoModelo& Modelo, const TTramaRecibida& Trama,
                                  const TAjusteRespuesta& Ajuste) {
  switch (Marca) {
    case TMarcaSimulada::Epson: return ResponderEpson(Modelo, Trama, Ajuste);
    case TMarcaSimulada::Epson2G: return ResponderEpson2G(Modelo, Trama, Ajuste);
    case TMarcaSimulada::Hasar: return ResponderHasar(Modelo, Trama, Ajuste);
    case TMarcaSimulada::Bematech: return ResponderBematech(Modelo, Trama, Ajuste);
    case TMarcaSimulada::Bixolon: return ResponderBixolon(Modelo, Trama, Ajuste);
    case TMarcaSimulada::Fiscat: return ResponderFiscat(Modelo, Trama, Ajuste);
    default: return {{}, "texto", true};
  }
}
