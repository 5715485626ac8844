#pragma once
// The fixture of the driver's query tests (identification, counters, drawer, rates, footers): the
// scripted printer of tests/fiscal/impresora_guionada.h answering each command with the answer a
// test gave for it, keyed by the command. Answers are hand-made: the helpers here only put the
// brand's envelope around a body (an answer's check characters are the printer's; the driver
// collects them without comparing).

#include "tests/fiscal/driver_prueba.h"

#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace fiscal_prueba {

inline constexpr char FS = '\x1C';
inline constexpr char LF = '\x0A';

inline QByteArray Unir(const QList<QByteArray>& Partes, char Separador) {
  QByteArray r;
  for (int i = 0; i < Partes.size(); ++i) r += (i ? QByteArray(1, Separador) : QByteArray()) + Partes[i];
  return r;
}

// STX, the body, ETX and the exclusive-or of body and ETX.
inline QByteArray RespuestaBixolon(const QByteArray& Cuerpo) {
  QByteArray t = Cuerpo + '\x03';
  char lrc = 0;
  for (const char c : t) lrc ^= c;
  return '\x02' + t + lrc;
}

// SOH, a length field, the body, a check field, ETX (neither field is read by the driver).
inline QByteArray RespuestaFiscat(const QByteArray& Cuerpo) {
  return "\x01"
         "0000" +
         Cuerpo + "0000\x03";
}

// The command of a received frame, by the brand's framing: for Epson and Hasar the command and
// its first field ("*" FS "C" gives "*|C"), for the second-generation Epson its two command bytes
// (its first field is always 00 00), for Bematech the command without the FS in front, for
// Bixolon what lies between STX and ETX, for Fiscat its code.
inline QByteArray ClaveDe(TLazCFMarca Marca, const QByteArray& Trama) {
  switch (Marca) {
    case TLazCFMarca::cfMarcaBematech: {
      QByteArray comando = Trama.mid(3, Trama.size() - 5);
      if (comando.startsWith(FS)) comando.remove(0, 1);
      return comando;
    }
    case TLazCFMarca::cfMarcaBixolon: return Trama.size() > 2 ? Trama.mid(1, Trama.size() - 3) : Trama;
    case TLazCFMarca::cfMarcaFiscat: return Trama.mid(6, 4);
    default: {
      const QList<QByteArray> campos = Trama.mid(1, Trama.indexOf('\x03', 1) - 1).split(FS);
      if (Marca == TLazCFMarca::cfMarcaEpson2daGen) return campos[0].mid(1, 2);
      QByteArray clave = campos[0].mid(1, 1);
      if (campos.size() > 1) clave += '|' + campos[1];
      return clave;
    }
  }
}

// What the printer answers to a command, given the sequence byte of its frame.
using TRespuesta = std::function<QByteArray(char Secuencia)>;
using TRespuestas = std::map<QByteArray, TRespuesta>;

// An answer of the STX brands: the sequence, then the body.
inline TRespuesta Stx(const QByteArray& Cuerpo) {
  return [Cuerpo](char Secuencia) { return ConSuma('\x02' + (Secuencia + Cuerpo) + '\x03'); };
}
// An Epson or Hasar answer: the echo of the command, both status words and the data fields.
inline TRespuesta Epson(const QByteArray& Comando, const QList<QByteArray>& Datos,
                        const QByteArray& EstadoImpresora = "0000", const QByteArray& EstadoFiscal = "0000") {
  return Stx(Unir(QList<QByteArray>{Comando, EstadoImpresora, EstadoFiscal} + Datos, FS));
}
// An Epson second-generation answer: the printer status after the sequence, the fiscal status, a
// field of no use here, the return code and the data fields (fields 4 on). Nothing echoes the
// command: its bytes (05 07) would carry an ENQ into the answer.
inline TRespuesta Epson2G(const QList<QByteArray>& Datos) {
  return [=](char Secuencia) {
    const QByteArray cero("\x00\x00", 2);
    return RespuestaStx(Secuencia, QList<QByteArray>{cero, cero, cero, cero} + Datos);
  };
}
inline TRespuesta Fija(const QByteArray& Bytes) {
  return [Bytes](char) { return Bytes; };
}
// A Fiscat answer: the sequence, the code, TAB, every field followed by TAB, EOT, six status
// characters of no named bit, ENQ.
inline TRespuesta Fiscat(const QByteArray& Codigo, const QList<QByteArray>& Datos) {
  return [=](char Secuencia) {
    QByteArray c = Secuencia + Codigo + '\t';
    for (const QByteArray& d : Datos) c += d + '\t';
    return RespuestaFiscat(c + '\x04' + QByteArray(6, '\x80') + '\x05');
  };
}

class ConsultasFiscales : public DriverFiscal {
protected:
  // A driver of the brand on a scripted printer that answers the commands of Respuestas (any
  // other command: silence).
  void Conectar(TLazCFMarca Marca, TRespuestas Respuestas = {}) {
    TearDown();
    log.Limpiar();
    visor.Textos.clear();
    visor.Cursores = 0;
    FRespuestas = std::make_shared<TRespuestas>(std::move(Respuestas));
    Preparar(Marca);
    auto respuestas = FRespuestas;
    impresora->Responder([respuestas, Marca](const QByteArray& Trama) {
      const auto r = respuestas->find(ClaveDe(Marca, Trama));
      if (r == respuestas->end()) return TRespuestaGuionada{};
      const char secuencia = Trama.at(Marca == TLazCFMarca::cfMarcaFiscat ? 5 : 1);
      return TRespuestaGuionada{{r->second(secuencia), 0}};
    });
  }
  // Changes an answer for the next commands (the printer's state moved on). Only between two
  // operations of the driver, while the printer has nothing to answer.
  void Responder(const QByteArray& Clave, TRespuesta Respuesta) { (*FRespuestas)[Clave] = std::move(Respuesta); }

  QList<QByteArray> Tramas() const { return impresora->Tramas(); }
  // The frames received from the one at Desde on, each as upper-case hexadecimal pairs separated
  // by blanks.
  QStringList Tramas(int Desde) const {
    QStringList r;
    const QList<QByteArray> t = impresora->Tramas();
    for (qsizetype i = Desde; i < t.size(); ++i) r << QString::fromLatin1(t[i].toHex(' ').toUpper());
    return r;
  }
  QStringList TramasHex() const { return Tramas(0); }
  QStringList LineasQueEmpiezan(const QString& Prefijo) const {
    QStringList r;
    for (const QString& l : log.Lineas())
      if (l.startsWith(Prefijo)) r << l;
    return r;
  }
  // The printer was asked what document it has open, which is how an Epson of either generation
  // starts cancelling it: a frame carrying "*" FS "D".
  bool Cancelo() const {
    for (const QByteArray& t : impresora->Tramas())
      if (t.contains(QByteArray("*\x1C" "D"))) return true;
    return false;
  }
  // The bytes outside any frame (a plain printer's lines) once Cuantos of them arrived; a bounded
  // wait that only a failing case uses up.
  QByteArray EsperarSobrantes(qsizetype Cuantos) const {
    for (int i = 0; i < 600 && impresora->Sobrantes().size() < Cuantos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return impresora->Sobrantes();
  }

  std::shared_ptr<TRespuestas> FRespuestas;
};

}  // namespace fiscal_prueba
