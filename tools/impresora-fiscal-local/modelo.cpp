// The model printer's answers, brand by brand.
#include "tools/impresora-fiscal-local/modelo.h"

#include <cmath>

using namespace tramas;

namespace {

QByteArray Z(int ancho, int valor) { return QByteArray::number(valor).rightJustified(ancho, '0'); }
QByteArray Hex4(int valor) { return QByteArray::number(valor & 0xFFFF, 16).toUpper().rightJustified(4, '0'); }
QByteArray Palabra(int valor) { return QByteArray(1, char((valor >> 8) & 0xFF)) + char(valor & 0xFF); }

// Two decimal digits of a rate part as one packed-decimal byte (21 -> 0x21).
char BCD(int dosDigitos) { return char(((dosDigitos / 10) % 10) << 4 | (dosDigitos % 10)); }

// The status words a printer computes, before any chosen word replaces them.
struct TEstado {
  int Impresora = 0;
  int Fiscal = 0;
  int Retorno = 0;
};

int Elegido(const std::optional<int>& deRespuesta, const std::optional<int>& delModelo, int calculado) {
  if (deRespuesta) return *deRespuesta;
  if (delModelo) return *delModelo;
  return calculado;
}

TEstado Final(const TEstado& calculado, const TEstadoModelo& m, const TAjusteRespuesta& a) {
  return {Elegido(a.EstadoImpresora, m.EstadoImpresora, calculado.Impresora),
          Elegido(a.EstadoFiscal, m.EstadoFiscal, calculado.Fiscal),
          Elegido(a.CodigoRetorno, m.CodigoRetorno, calculado.Retorno)};
}

// --- Epson and Hasar: STX seq command, the two status words in hexadecimal, the data fields ---

constexpr int kEpsonImpresora = 0x0080;
constexpr int kEpsonFiscal = 0x0600;  // fiscal memory and work memory ready, no text bits
constexpr int kHasarImpresora = 0xC080;
constexpr int kFiscalAbierto = 0x1000;      // bit 12: a fiscal document is open
constexpr int kFiscalDesconocido = 0x8008;  // bit 3, and bit 15 (the OR of bits 0 to 8)
constexpr int kFiscalCampoInvalido = 0x8010;

QByteArray CuerpoEpsonHasar(const TTramaRecibida& t, int seq, const TEstado& e, const QList<QByteArray>& datos) {
  QByteArray c(1, char(seq));
  c += t.Comando;
  c += FS + Hex4(e.Impresora) + FS + Hex4(e.Fiscal);
  for (const QByteArray& d : datos) c += FS + d;
  return c;
}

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

}  // namespace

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
