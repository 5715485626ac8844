// The model Epson printer: second generation on the serial port.
#include "tools/impresora-fiscal-local/modelo_comun.h"

namespace modelo {

// --- Epson second generation: field 0 the sequence and the printer word, field 1 the fiscal
// word, field 2 empty, field 3 the return code (two raw bytes each), then the data fields. No
// command echo: the driver does not unescape, and command bytes such as 05 (ENQ) or 12 (DC2)
// would end or lose its receive ---

constexpr int k2GFiscal = 0x0080;          // bit 7: the fiscal day is open
constexpr int k2GAbierto = 0x0001;         // bits 0 to 3: the kind of the open document
constexpr int k2GDesconocido = 0x0101;     // return code of a command the printer does not have
constexpr int k2GCodigoInvalido = 0x0102;  // return code of a document code it does not count

int Contador2G(const TEstadoModelo& m, const QByteArray& codigo, bool& conocido) {
  conocido = true;
  if (codigo == "81") return m.UltimaFacturaA;
  if (codigo == "82") return m.UltimaFacturaB;
  if (codigo == "111") return m.UltimaFacturaC;
  if (codigo == "83") return m.UltimoTique;
  if (codigo == "112") return m.UltimaNotaCreditoA;
  if (codigo == "113") return m.UltimaNotaCreditoB;
  if (codigo == "114") return m.UltimaNotaCreditoC;
  conocido = false;
  return 0;
}

TRespuestaModelo ResponderEpson2G(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a) {
  TEstado e{0, k2GFiscal | (m.DocumentoAbierto ? k2GAbierto : 0), 0};
  QList<QByteArray> datos;
  QString nombre;
  const QByteArray c = t.Comando;
  if (c == QByteArray("\x00\x01", 2)) {
    nombre = "estado";
  } else if (c == QByteArray("\x05\x07", 2)) {
    nombre = "datos-contribuyente";
    datos = {"EMPRESA SIMULADA", "RESPONSABLE INSCRIPTO", m.Cuit, Z(5, m.PtoVta)};
  } else if (c == QByteArray("\x08\x0A", 2) || c == QByteArray("\x08\x30", 2)) {
    const bool jornada = c[1] == 0x0A;
    nombre = jornada ? "jornada" : "contadores";
    bool conocido = false;
    const int valor = Contador2G(m, t.Campos.value(1), conocido);
    if (!conocido) {
      e.Retorno = k2GCodigoInvalido;
    } else if (jornada) {
      datos = {"0", "0", "0", Z(8, valor), m.SinCierreZ24hs ? "S" : "N"};
    } else {
      datos = {"0", "0", "0", "0", "0", Z(8, valor)};
    }
  } else if (c == QByteArray("\x07\x07", 2)) {
    nombre = "cajon";
    ++m.AperturasCajon;
  } else {
    nombre = "desconocido";
    e.Retorno = k2GDesconocido;
  }
  const TEstado f = Final(e, m, a);
  QByteArray cuerpo(1, char(a.Secuencia.value_or(t.Secuencia)));
  cuerpo +=
      Escapar2G(Palabra(f.Impresora)) + FS + Escapar2G(Palabra(f.Fiscal)) + FS + FS + Escapar2G(Palabra(f.Retorno));
  for (const QByteArray& d : datos) cuerpo += FS + Escapar2G(d);
  return {TramaRespuestaSTX(cuerpo), nombre, nombre != "desconocido"};
}

}  // namespace modelo
