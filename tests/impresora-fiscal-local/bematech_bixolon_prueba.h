#pragma once
// Raw document frames of the single-string brands (Bematech, Bixolon), written by the test from
// the layouts of the commands, and a simulator on a pseudo-terminal to send them to. Each step
// reads exactly the answer it expects, so a row costs no silence wait.

#include "tools/impresora-fiscal-local/simulador.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>
#include <string>

namespace bematech_bixolon_prueba {

// Text padded with blanks on the right to n bytes (the fixed-width fields).
inline QByteArray Ancho(const QByteArray& texto, int n) { return texto.leftJustified(n, ' ', true); }

// Bematech: STX, NB (command bytes + 2) low and high, FS and the command, CS (the sum of the
// command bytes FS included) low and high.
inline QByteArray TramaBematech(const QByteArray& comando) {
  const QByteArray c = QByteArray(1, 0x1C) + comando;
  int suma = 0;
  for (char b : c) suma += static_cast<unsigned char>(b);
  const int nb = int(c.size()) + 2;
  QByteArray t(1, 0x02);
  t += char(nb & 0xFF);
  t += char(nb >> 8);
  t += c;
  t += char(suma & 0xFF);
  t += char((suma >> 8) & 0xFF);
  return t;
}

// Bixolon: STX, the command, ETX, the exclusive-or of the command and ETX.
inline QByteArray TramaBixolon(const QByteArray& comando) {
  char lrc = 0x03;
  for (char b : comando) lrc = char(lrc ^ b);
  return QByteArray(1, 0x02) + comando + char(0x03) + lrc;
}

struct TPuesto {
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TExtremoPrueba> Extremo;
};

inline TPuesto Puesto(TMarcaSimulada marca) {
  TOpcionesSimulador o;
  o.Marca = marca;
  o.TiempoTramaMs = 150;
  o.TiempoAckMs = 300;
  TPuesto p;
  p.Simulador = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(p.Simulador->Iniciar()) << p.Simulador->Error().toStdString();
  p.Extremo = std::make_unique<TExtremoPrueba>(p.Simulador->Puerto());
  EXPECT_TRUE(p.Extremo->Abierto());
  return p;
}

// Sends the frame and reads as many bytes as the expected answer has.
inline QByteArray Enviar(TPuesto& p, const QByteArray& trama, const QByteArray& esperada) {
  EXPECT_TRUE(p.Extremo->Escribir(trama));
  return p.Extremo->Leer(int(esperada.size()));
}

// What a command may change on the model, in one comparable text.
inline std::string Resumen(const TEstadoModelo& m) {
  QByteArray r = "abierto=" + QByteArray::number(m.DocumentoAbierto) + " tipo=" + m.Documento.Tipo +
                 " renglones=" + QByteArray::number(m.Documento.Renglones.size()) +
                 " cliente=" + QByteArray::number(m.Documento.Cliente.size()) +
                 " enpago=" + QByteArray::number(m.Documento.EnPago) +
                 " emitidos=" + QByteArray::number(m.Emitidos.size()) + " fb=" + QByteArray::number(m.UltimaFacturaB) +
                 " ncb=" + QByteArray::number(m.UltimaNotaCreditoB) + " x=" + QByteArray::number(m.CierresX) +
                 " z=" + QByteArray::number(m.UltimoCierreZ);
  return r.toStdString();
}

// A command and the answer it must get (hexadecimal).
struct TPaso {
  QByteArray Comando;
  const char* Respuesta;
};

// Sends each step through the brand's framing and compares its answer.
inline void Recorrer(TPuesto& p, const QList<TPaso>& pasos, bool bematech) {
  for (const TPaso& s : pasos) {
    const QByteArray esperada = H(s.Respuesta);
    const QByteArray trama = bematech ? TramaBematech(s.Comando) : TramaBixolon(s.Comando);
    EXPECT_EQ(Hexa(Enviar(p, trama, esperada)), Hexa(esperada)) << "comando " << Hexa(s.Comando).toStdString();
  }
}

}  // namespace bematech_bixolon_prueba
