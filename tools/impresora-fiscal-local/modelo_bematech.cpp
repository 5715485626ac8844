// The model Bematech printer.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Bematech: STX, the data, ST1 and ST2; an information query answers its data alone ---

constexpr int kBemaAbierto = 0x02;      // ST1 bit 1
constexpr int kBemaInexistente = 0x04;  // ST1 bit 2
constexpr int kBemaSinESC = 0x08;       // ST1 bit 3
constexpr int kBemaNoEjecutado = 0x01;  // ST2 bit 0

// The packed-decimal counter an information query on a counter gives: a four-character echo of the
// query, the number in six digits and four more digits, which the reader drops.
QByteArray InfoContador(int indice, int valor) {
  return QByteArray("#") + QByteArray::number(indice, 16).toUpper().rightJustified(2, '0') + Z(6, valor) + "0000";
}

TRespuestaModelo ResponderBematech(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  TEstado e{m.DocumentoAbierto ? kBemaAbierto : 0, 0, 0};
  QString nombre;
  QByteArray datos;
  QByteArray c = t.Comando;
  if (c.startsWith(FS)) {
    c.remove(0, 1);
  } else if (!c.startsWith(ESC)) {
    e.Impresora |= kBemaSinESC;
    e.Fiscal |= kBemaNoEjecutado;
    c.clear();
    nombre = "sin-prefijo";
  }
  if (nombre.isEmpty()) {
    if (c == "\x13") {
      nombre = "estado";
    } else if (c.size() == 2 && c[0] == '#') {
      const int indice = static_cast<unsigned char>(c[1]);
      QByteArray info;
      if (indice == 0x00) info = m.NroRegistro;
      else if (indice == 0x2A) info = m.Cuit;
      else if (indice == 0x3C) info = m.Modelo;
      else if (indice == 0x37) info = InfoContador(indice, m.UltimaFacturaB);
      else if (indice == 0xFF) info = InfoContador(indice, m.UltimaNotaCreditoB);
      if (!info.isEmpty()) return {STX + info, QStringLiteral("info-%1").arg(indice, 2, 16, QChar('0')), true};
      nombre = "desconocido";
    } else if (c == "\x1A") {
      nombre = "alicuotas";
      for (int i = 0; i < 16; ++i) {
        const double tasa = m.Alicuotas.value(i, 0.0);
        const int centesimos = int(std::lround(tasa * 100));
        datos += BCD(centesimos / 100);
        datos += BCD(centesimos % 100);
      }
    } else if (c == QByteArray("\x16\x64", 2)) {
      nombre = "cajon";
      ++m.AperturasCajon;
    } else {
      nombre = "desconocido";
    }
  }
  if (nombre == "desconocido") {
    e.Impresora |= kBemaInexistente;
    e.Fiscal |= kBemaNoEjecutado;
  }
  const TEstado f = Final(e, m, a);
  return {STX + datos + char(f.Impresora) + char(f.Fiscal), nombre, nombre != "desconocido" && nombre != "sin-prefijo"};
}

}  // namespace modelo
