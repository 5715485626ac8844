// The model Fiscat printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Fiscat: SOH LEN, seq, the command, TAB, every field followed by TAB, EOT and six status
// characters, ENQ, CHK, ETX ---

constexpr int kFiscatBase = 0x80;          // a status byte with none of its named bits
constexpr int kFiscatDesconocido1 = 0x02;  // byte 1 bit 1: wrong command code
constexpr int kFiscatNoPermitido2 = 0x02;  // byte 2 bit 1: command not allowed
constexpr int kFiscat24hs2 = 0x04;         // byte 2 bit 2: more than 24 hours since the last Z
constexpr int kFiscatAbierto3 = 0x08;      // byte 3 bit 3: a fiscal document is open

TRespuestaModelo ResponderFiscat(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  int b1 = kFiscatBase, b2 = kFiscatBase | (m.SinCierreZ24hs ? kFiscat24hs2 : 0);
  int b3 = kFiscatBase | (m.DocumentoAbierto ? kFiscatAbierto3 : 0);
  QList<QByteArray> datos;
  QString nombre;
  if (t.Comando == NumeroEnNibbles(0x003E)) {
    nombre = "estado";
  } else if (t.Comando == NumeroEnNibbles(0x004C)) {
    nombre = "contadores";
    datos = {"0", "0", Z(8, m.UltimaFacturaB)};
  } else if (t.Comando == NumeroEnNibbles(0x006A)) {
    nombre = "cajon";
    ++m.AperturasCajon;
  } else {
    nombre = "desconocido";
    b1 |= kFiscatDesconocido1;
    b2 |= kFiscatNoPermitido2;
  }
  const TEstado f = Final({b1 | b2 << 8, b3, 0}, m, a);
  QByteArray cuerpo(1, char(a.Secuencia.value_or(t.Secuencia)));
  cuerpo += t.Comando + TAB;
  for (const QByteArray& d : datos) cuerpo += d + TAB;
  cuerpo += EOT;
  cuerpo += char(f.Impresora & 0xFF);
  cuerpo += char((f.Impresora >> 8) & 0xFF);
  cuerpo += char(f.Fiscal & 0xFF);
  cuerpo += QByteArray(3, char(kFiscatBase));
  cuerpo += ENQ;
  return {TramaRespuestaFiscat(cuerpo), nombre, nombre != "desconocido"};
}

}  // namespace modelo
