// The model Bixolon printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Bixolon: STX, fields separated by LF, ETX, LRC; the status request answers the two status
// bytes; a command without data answers ACK; an unknown one NAK ---

constexpr int kBixolonBase = 0x40;
constexpr int kBixolonAbierto = 0x01;

TRespuestaModelo ResponderBixolon(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  const TEstado f = Final({kBixolonBase | (m.DocumentoAbierto ? kBixolonAbierto : 0), kBixolonBase, 0}, m, a);
  const QByteArray& c = t.Comando;
  auto campos = [](const QList<QByteArray>& l) {
    QByteArray r;
    for (int i = 0; i < l.size(); ++i) r += (i ? QByteArray(1, LF) : QByteArray()) + l[i];
    return TramaRespuestaBixolon(r);
  };
  if (c == QByteArray(1, ENQ)) {
    return {TramaRespuestaBixolon(QByteArray(1, char(f.Impresora)) + char(f.Fiscal)), "estado", true};
  }
  if (c == "S1") {
    return {campos({"S1", "00000000", Z(8, m.UltimaFacturaB), "00000000", Z(8, m.UltimaNotaCreditoB), "0", "0"}),
            "contadores", true};
  }
  if (c == "S3") {
    QList<QByteArray> l;
    for (int i = 0; i < 3; ++i) {
      const QByteArray tasa = Z(4, int(std::lround(m.Alicuotas.value(i, 0.0) * 100)));
      l << (i == 0 ? QByteArray("S3") : QByteArray()) + QByteArray::number(i + 1) + tasa;
    }
    l << "0";
    return {campos(l), "alicuotas", true};
  }
  if (c == "S5") return {campos({"S5" + m.Cuit, "EMPRESA SIMULADA", m.NroRegistro, "0"}), "datos-contribuyente", true};
  if (c == "SV") return {campos({m.Modelo, "1.00"}), "datos-controlador", true};
  if (c == "0") {
    ++m.AperturasCajon;
    return {QByteArray(1, ACK), "cajon", true};
  }
  return {QByteArray(1, NAK), "desconocido", false};
}

}  // namespace modelo
