#pragma once
// Hasar and Fiscat command frames built in the test (the sums and nibbles worked out here, not by
// the simulator), sent to the stand-in over its pseudo-terminal, and their answers taken apart
// into the status and the data fields.
#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <memory>

namespace hasar_fiscat_prueba {

struct TRespuestaDoc {
  QByteArray Crudo;
  int Impresora = -1;       // Hasar: the printer word; Fiscat: status bytes 1 and 2 (byte 1 low)
  int Fiscal = -1;          // Hasar: the fiscal word; Fiscat: status byte 3
  QList<QByteArray> Datos;  // the data fields after the status
};

inline QByteArray Hex4Prueba(unsigned v) { return QByteArray::number(v & 0xFFFF, 16).toUpper().rightJustified(4, '0'); }

// STX, sequence, command, FS + each field, ETX, the sum of all of them in four hex digits.
inline QByteArray TramaHasar(int seq, const QByteArray& comando, const QList<QByteArray>& campos) {
  QByteArray t;
  t += char(0x02);
  t += char(seq);
  t += comando;
  for (const QByteArray& c : campos) t += char(0x1C) + c;
  t += char(0x03);
  unsigned suma = 0;
  for (char b : t) suma += static_cast<unsigned char>(b);
  return t + Hex4Prueba(suma);
}

// Four hex digits written as 0x30 + each nibble ("004C" -> "004<").
inline QByteArray Nibbles(unsigned v) {
  QByteArray r;
  for (int i = 3; i >= 0; --i) r += char(0x30 + ((v >> (4 * i)) & 0xF));
  return r;
}

// SOH, the length (body + 36) in nibbles, the body (sequence, command, each field + TAB, ENQ),
// the sum of length and body in nibbles, ETX.
inline QByteArray TramaFiscat(int seq, unsigned codigo, const QList<QByteArray>& campos) {
  QByteArray cuerpo(1, char(seq));
  cuerpo += Nibbles(codigo);
  for (const QByteArray& c : campos) cuerpo += c + char(0x09);
  cuerpo += char(0x05);
  const QByteArray largo = Nibbles(unsigned(cuerpo.size() + 36));
  unsigned suma = 0;
  for (char b : largo + cuerpo) suma += static_cast<unsigned char>(b);
  return char(0x01) + largo + cuerpo + Nibbles(suma) + char(0x03);
}

inline TRespuestaDoc LeerHasar(const QByteArray& r) {
  TRespuestaDoc d;
  d.Crudo = r;
  const qsizetype etx = r.lastIndexOf(char(0x03));
  if (r.isEmpty() || r.at(0) != 0x02 || etx < 0) return d;
  const QList<QByteArray> partes = r.mid(1, etx - 1).split(char(0x1C));
  if (partes.size() < 3) return d;
  d.Impresora = partes[1].toInt(nullptr, 16);
  d.Fiscal = partes[2].toInt(nullptr, 16);
  d.Datos = partes.mid(3);
  return d;
}

inline TRespuestaDoc LeerFiscat(const QByteArray& r) {
  TRespuestaDoc d;
  d.Crudo = r;
  const qsizetype tab = r.indexOf(char(0x09)), eot = r.indexOf(char(0x04));
  if (tab < 0 || eot < tab || eot + 3 >= r.size()) return d;
  QList<QByteArray> campos = r.mid(tab + 1, eot - tab - 1).split(char(0x09));
  campos.removeLast();  // the TAB that ends the last field
  d.Datos = campos;
  d.Impresora = static_cast<unsigned char>(r.at(eot + 1)) | static_cast<unsigned char>(r.at(eot + 2)) << 8;
  d.Fiscal = static_cast<unsigned char>(r.at(eot + 3));
  return d;
}

// A simulator of one brand with the driver's end of its pty, numbering the frames it sends.
class TImpresoraPrueba {
public:
  explicit TImpresoraPrueba(TMarcaSimulada Marca) : m_marca(Marca) {
    TOpcionesSimulador o;
    o.Marca = Marca;
    o.TiempoTramaMs = 150;
    o.TiempoAckMs = 300;
    Simulador = std::make_unique<TSimuladorFiscal>(o);
    EXPECT_TRUE(Simulador->Iniciar()) << Simulador->Error().toStdString();
    Extremo = std::make_unique<TExtremoPrueba>(Simulador->Puerto());
    EXPECT_TRUE(Extremo->Abierto());
  }

  TRespuestaDoc Hasar(const QByteArray& comando, const QList<QByteArray>& campos = {}) {
    EXPECT_TRUE(Extremo->Escribir(TramaHasar(Siguiente(), comando, campos)));
    QByteArray r = HastaETX();
    if (r.endsWith(char(0x03))) r += Extremo->Leer(4);
    return LeerHasar(r);
  }

  TRespuestaDoc Fiscat(unsigned codigo, const QList<QByteArray>& campos = {}) {
    EXPECT_TRUE(Extremo->Escribir(TramaFiscat(Siguiente(), codigo, campos)));
    return LeerFiscat(HastaETX());
  }

  // The whole journal, once the simulator has written its last entry.
  std::vector<TEntradaDiario> DiarioFinal() const {
    Simulador->Detener();
    return Simulador->Diario();
  }

  TEstadoModelo Modelo() const { return Simulador->Modelo(); }

  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TExtremoPrueba> Extremo;

private:
  // The answer up to its ETX (the bound only keeps a silent printer from hanging the test).
  QByteArray HastaETX() {
    QByteArray r;
    while (!r.endsWith(char(0x03))) {
      const QByteArray b = Extremo->Leer(1, 5000);
      if (b.isEmpty()) break;
      r += b;
    }
    return r;
  }

  // Hasar and Fiscat number their frames 0x20 to 0x7F; each new command takes the next number,
  // so the simulator never takes it for a repetition.
  int Siguiente() {
    m_seq = m_seq >= 0x7F ? 0x20 : m_seq + 1;
    return m_seq;
  }
  TMarcaSimulada m_marca;
  int m_seq = 0x20;
};

}  // namespace hasar_fiscat_prueba
