// The model Hasar printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

TRespuestaModelo ResponderHasar(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  TEstado e{kHasarImpresora, kEpsonFiscal | (m.DocumentoAbierto ? kFiscalAbierto : 0), 0};
  QList<QByteArray> datos;
  QString nombre;
  if (t.Comando == "*") {
    nombre = "estado";
    datos = {Z(8, m.UltimaFacturaB), "0", Z(8, m.UltimaFacturaA)};
  } else if (t.Comando == QByteArray(1, char(0x7F))) {
    nombre = "datos-controlador";
    datos = {m.Modelo, "1.00"};
  } else if (t.Comando == "s") {
    nombre = "datos-contribuyente";
    datos = {m.Cuit, "RESPONSABLE INSCRIPTO", m.NroRegistro, "1", Z(4, m.PtoVta), "I"};
  } else if (t.Comando == QByteArray("\x16\x64", 2)) {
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
