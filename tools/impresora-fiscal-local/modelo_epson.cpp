// The model Epson printer: first generation.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

TRespuestaModelo ResponderEpson(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  TEstado e{kEpsonImpresora, kEpsonFiscal | (m.DocumentoAbierto ? kFiscalAbierto : 0), 0};
  QList<QByteArray> datos;
  QString nombre;
  const QByteArray campo = t.Campos.value(0);
  if (t.Comando == "*") {
    if (campo == "C") {
      nombre = "estado";
      datos = {m.Cuit, Z(4, m.PtoVta)};
    } else if (campo == "N") {
      nombre = "datos-controlador";
      datos = {"0", "0", "0", "0", "0", "0", m.NroRegistro};
    } else if (campo == "A") {
      nombre = "contadores";
      datos = {Z(8, m.UltimaFacturaB),
               "0",
               Z(8, m.UltimaFacturaB),
               "0",
               Z(8, m.UltimaFacturaA),
               "0",
               "0",
               "0",
               Z(8, m.UltimaNotaCreditoA),
               Z(8, m.UltimaNotaCreditoB)};
    } else {
      nombre = "estado-campo-invalido";
      e.Fiscal |= kFiscalCampoInvalido;
    }
  } else if (t.Comando == "{") {
    nombre = "cajon";
    ++m.AperturasCajon;
  } else {
    nombre = "desconocido";
    e.Fiscal |= kFiscalDesconocido;
  }
  const int seq = a.Secuencia.value_or(t.Secuencia);
  return {TramaRespuestaSTX(CuerpoEpsonHasar(t, seq, Final(e, m, a), datos)), nombre, nombre != "desconocido"};
}

}  // namespace modelo
