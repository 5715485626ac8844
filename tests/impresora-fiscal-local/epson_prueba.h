#pragma once
// The Epson document tests' end of the stand-in printer: command frames of both generations built
// here (sequence, fields, the hexadecimal sum; the second generation's escapes as the driver's
// callers write them), the answer taken apart into its fields, and a short text of the model
// printer's document state to compare before and after a refused command.

#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace epson_prueba {

inline QByteArray B(int a, int b) { return QByteArray(1, char(a)) + char(b); }

// STX, sequence, command, FS and each field, ETX, then the sum of every byte so far in upper-case
// hexadecimal, four digits. The second generation puts an ESC in front of each STX, ETX, ESC and FS
// inside the command and the fields.
inline QByteArray Trama(bool segunda, int secuencia, const QByteArray& comando, const QList<QByteArray>& campos) {
  auto escapar = [segunda](const QByteArray& b) {
    if (!segunda) return b;
    QByteArray r;
    for (char c : b) {
      if (c == 0x02 || c == 0x03 || c == 0x1B || c == 0x1C) r += char(0x1B);
      r += c;
    }
    return r;
  };
  QByteArray t(1, char(0x02));
  t += char(secuencia);
  t += escapar(comando);
  for (const QByteArray& c : campos) t += char(0x1C) + escapar(c);
  t += char(0x03);
  unsigned suma = 0;
  for (char c : t) suma += static_cast<unsigned char>(c);
  t += QByteArray::number(suma, 16).toUpper().rightJustified(4, '0');
  return t;
}

// The fields of an answer frame (STX, body, ETX, sum), split on the bare separators and, for the
// second generation, with the escapes taken away. Empty when the bytes are not one answer frame.
inline QList<QByteArray> Campos(bool segunda, const QByteArray& respuesta) {
  if (respuesta.size() < 3 || respuesta[0] != 0x02) return {};
  QList<QByteArray> r{QByteArray()};
  for (qsizetype i = 1; i < respuesta.size(); ++i) {
    const char c = respuesta[i];
    if (segunda && c == 0x1B && i + 1 < respuesta.size()) {
      r.last() += respuesta[++i];
    } else if (c == 0x03) {
      return r;
    } else if (c == 0x1C) {
      r << QByteArray();
    } else {
      r.last() += c;
    }
  }
  return {};
}

// The fiscal word of an answer: first generation field 2 in hexadecimal, second generation the two
// bytes of field 1. -1 when absent.
inline int PalabraFiscal(bool segunda, const QList<QByteArray>& campos) {
  if (segunda) {
    if (campos.size() < 2 || campos[1].size() != 2) return -1;
    return static_cast<unsigned char>(campos[1][0]) << 8 | static_cast<unsigned char>(campos[1][1]);
  }
  bool ok = false;
  const int v = campos.value(2).toInt(&ok, 16);
  return ok ? v : -1;
}

// The second generation's return code, field 3.
inline int CodigoRetorno(const QList<QByteArray>& campos) {
  if (campos.size() < 4 || campos[3].size() != 2) return -1;
  return static_cast<unsigned char>(campos[3][0]) << 8 | static_cast<unsigned char>(campos[3][1]);
}

// What a refused command must leave as it was.
inline QString Resumen(const TEstadoModelo& m) {
  const TDocumentoModelo& d = m.Documento;
  QString r = QStringLiteral("abierto=%1 tipo=%2 letra=%3 numero=%4 renglones=%5 pago=%6 emitidos=%7 ")
                  .arg(m.DocumentoAbierto)
                  .arg(QString::fromLatin1(d.Tipo))
                  .arg(d.Letra ? QString(QChar(d.Letra)) : QString())
                  .arg(d.Numero)
                  .arg(d.Renglones.size())
                  .arg(d.EnPago)
                  .arg(m.Emitidos.size());
  r += QStringLiteral("contadores=%1/%2/%3/%4/%5/%6/%7 x=%8 z=%9")
           .arg(m.UltimaFacturaA)
           .arg(m.UltimaFacturaB)
           .arg(m.UltimaFacturaC)
           .arg(m.UltimoTique)
           .arg(m.UltimaNotaCreditoA)
           .arg(m.UltimaNotaCreditoB)
           .arg(m.UltimaNotaCreditoC)
           .arg(m.CierresX)
           .arg(m.UltimoCierreZ);
  return r;
}

// A simulator of one Epson generation and the driver's end of its port, numbering the frames it
// sends as a driver does.
class TEpsonPrueba {
public:
  explicit TEpsonPrueba(bool segunda) : m_segunda(segunda), m_secuencia(segunda ? 0x9E : 0x21) {
    TOpcionesSimulador o;
    o.Marca = segunda ? TMarcaSimulada::Epson2G : TMarcaSimulada::Epson;
    o.TiempoTramaMs = 150;
    o.TiempoAckMs = 100;
    Simulador = std::make_unique<TSimuladorFiscal>(o);
    EXPECT_TRUE(Simulador->Iniciar()) << Simulador->Error().toStdString();
    Extremo = std::make_unique<TExtremoPrueba>(Simulador->Puerto());
    EXPECT_TRUE(Extremo->Abierto());
  }

  // Sends the command under the next number and reads the whole answer.
  QByteArray Crudo(const QByteArray& comando, const QList<QByteArray>& campos) {
    return Reenviar(Trama(m_segunda, Siguiente(), comando, campos));
  }
  QByteArray Reenviar(const QByteArray& trama) {
    m_ultima = trama;
    EXPECT_TRUE(Extremo->Escribir(trama));
    const QByteArray r = LeerRespuesta();
    // Acknowledged, as the driver does, so the journal entry is finished without waiting.
    Extremo->Escribir(QByteArray(1, char(0x06)));
    return r;
  }
  QList<QByteArray> Enviar(const QByteArray& comando, const QList<QByteArray>& campos = {}) {
    return Campos(m_segunda, Crudo(comando, campos));
  }
  QByteArray Ultima() const { return m_ultima; }

  TEstadoModelo Modelo() const { return Simulador->Modelo(); }
  // The last journal entry once it is written.
  TEntradaDiario UltimaEntrada(size_t cantidad) const {
    EXPECT_TRUE(Simulador->EsperarDiario(cantidad));
    const auto d = Simulador->Diario();
    return d.empty() ? TEntradaDiario{} : d.back();
  }

  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TExtremoPrueba> Extremo;

private:
  // Reads one answer frame, up to the fourth character of its sum; what came when the printer
  // answers something else (a NAK) or nothing.
  QByteArray LeerRespuesta() {
    QByteArray r;
    int tras = -1;  // sum characters read after the ETX
    while (tras < 4) {
      const QByteArray b = Extremo->Leer(1, 2000);
      if (b.isEmpty()) break;
      r += b;
      if (tras >= 0) {
        ++tras;
      } else if (b[0] == 0x03 && !(m_segunda && r.size() > 1 && r[r.size() - 2] == 0x1B && !EscapeDoble(r))) {
        tras = 0;
      } else if (r.size() == 1 && b[0] != 0x02) {
        break;
      }
    }
    return r;
  }
  // Whether the ESC before the last byte is itself escaped (an even run of ESC bytes).
  static bool EscapeDoble(const QByteArray& r) {
    int n = 0;
    for (qsizetype i = r.size() - 2; i >= 0 && r[i] == 0x1B; --i) ++n;
    return n % 2 == 0;
  }
  int Siguiente() {
    const int s = m_secuencia;
    m_secuencia = m_secuencia == 0x7F && !m_segunda ? 0x21 : m_secuencia == 0xFF ? 0x9E : m_secuencia + 1;
    return s;
  }
  bool m_segunda;
  int m_secuencia;
  QByteArray m_ultima;
};

}  // namespace epson_prueba
