#pragma once
// What the brands' model printers share: number layouts, the status words a printer computes
// before a chosen word replaces them, and each brand's answering routine (one file per brand).

#include "tools/impresora-fiscal-local/modelo.h"

#include <cmath>
#include <optional>

namespace modelo {

using namespace tramas;

inline QByteArray Z(int ancho, int valor) { return QByteArray::number(valor).rightJustified(ancho, '0'); }
inline QByteArray Hex4(int valor) { return QByteArray::number(valor & 0xFFFF, 16).toUpper().rightJustified(4, '0'); }
inline QByteArray Palabra(int valor) { return QByteArray(1, char((valor >> 8) & 0xFF)) + char(valor & 0xFF); }

// Two decimal digits of a rate part as one packed-decimal byte (21 -> 0x21).
inline char BCD(int dosDigitos) { return char(((dosDigitos / 10) % 10) << 4 | (dosDigitos % 10)); }

// The status words a printer computes, before any chosen word replaces them.
struct TEstado {
  int Impresora = 0;
  int Fiscal = 0;
  int Retorno = 0;
};

inline int Elegido(const std::optional<int>& deRespuesta, const std::optional<int>& delModelo, int calculado) {
  if (deRespuesta) return *deRespuesta;
  if (delModelo) return *delModelo;
  return calculado;
}

inline TEstado Final(const TEstado& calculado, const TEstadoModelo& m, const TAjusteRespuesta& a) {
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

inline QByteArray CuerpoEpsonHasar(const TTramaRecibida& t, int seq, const TEstado& e, const QList<QByteArray>& datos) {
  QByteArray c(1, char(seq));
  c += t.Comando;
  c += FS + Hex4(e.Impresora) + FS + Hex4(e.Fiscal);
  for (const QByteArray& d : datos) c += FS + d;
  return c;
}

// The rate a line's rate index names. Index 0 is the exempt rate and the programmed rates follow
// from 1, as the driver's list of rates has them; none for an index past them or a rate not
// programmed (0).
inline std::optional<double> TasaDeIndice(const TEstadoModelo& m, int indice) {
  if (indice == 0) return 0.0;
  if (indice < 1 || indice > m.Alicuotas.size() || m.Alicuotas[indice - 1] <= 0) return std::nullopt;
  return m.Alicuotas[indice - 1];
}

// Digits only, and at least one.
inline bool SoloDigitos(const QByteArray& b) {
  if (b.isEmpty()) return false;
  for (char c : b)
    if (c < '0' || c > '9') return false;
  return true;
}

// The counter a kind of document and letter moves; M documents count with A. Null for the
// documents without a fiscal number.
inline int* Contador(TEstadoModelo& m, const QByteArray& tipo, char letra) {
  if (tipo == "tique") return &m.UltimoTique;
  if (tipo == "factura") {
    if (letra == 'B') return &m.UltimaFacturaB;
    if (letra == 'C') return &m.UltimaFacturaC;
    return &m.UltimaFacturaA;
  }
  if (tipo == "nota-credito") {
    if (letra == 'B') return &m.UltimaNotaCreditoB;
    if (letra == 'C') return &m.UltimaNotaCreditoC;
    return &m.UltimaNotaCreditoA;
  }
  return nullptr;
}

// A test may set the open flag alone (a document left open by an earlier session) or clear it: the
// document follows the flag, with the brand's default kind.
inline void SincronizarDocumento(TEstadoModelo& m, const QByteArray& tipoPredeterminado, char letraPredeterminada) {
  if (m.DocumentoAbierto && m.Documento.Tipo.isEmpty()) {
    m.Documento = {};
    m.Documento.Tipo = tipoPredeterminado;
    if (tipoPredeterminado != "tique" && tipoPredeterminado != "no-fiscal") m.Documento.Letra = letraPredeterminada;
    if (int* c = Contador(m, m.Documento.Tipo, m.Documento.Letra)) m.Documento.Numero = *c;
  } else if (!m.DocumentoAbierto && !m.Documento.Tipo.isEmpty()) {
    m.Documento = {};
  }
}

TRespuestaModelo ResponderEpson(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);
TRespuestaModelo ResponderEpson2G(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);
TRespuestaModelo ResponderHasar(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);
TRespuestaModelo ResponderBematech(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);
TRespuestaModelo ResponderBixolon(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);
TRespuestaModelo ResponderFiscat(TEstadoModelo& m, const TTramaRecibida& t, const TAjusteRespuesta& a);

}  // namespace modelo
