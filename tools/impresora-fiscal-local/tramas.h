#pragma once
// The frames of the serial fiscal printers as the printer sees them: a command frame read strictly
// (every framing fault is named, so the simulator can refuse it the way the printer does) and the
// answer frames built around the printer's fields. Pure functions: no port, no state.

#include <QByteArray>
#include <QList>
#include <QString>

// The printers the stand-in plays: six fiscal protocols and three plain ticket printers that only
// take text.
enum class TMarcaSimulada { Epson, Epson2G, Hasar, Bematech, Bixolon, Fiscat, COM, COMPOS, COMZPL };

// "epson", "epson2g", "hasar", "bematech", "bixolon", "fiscat", "com", "compos", "comzpl"; false for
// any other text.
[[nodiscard]] bool MarcaDesdeTexto(const QString& Texto, TMarcaSimulada& Marca);
QString TextoDeMarca(TMarcaSimulada Marca);
// The settings file's protocol text that makes the program speak this printer's language
// ("EPSON SERIAL", "ESC/POS" ...).
QString ProtocoloDeMarca(TMarcaSimulada Marca);
bool EsMarcaFiscal(TMarcaSimulada Marca);

namespace tramas {
inline constexpr char SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06, TAB = 0x09, LF = 0x0A,
                      DC2 = 0x12, NAK = 0x15, SYN = 0x16, ESC = 0x1B, FS = 0x1C;
}

// A command frame taken apart.
struct TTramaRecibida {
  int Secuencia = -1;        // the sequence byte; -1 for Bematech and Bixolon, which carry none
  QByteArray Comando;        // the command bytes: unescaped for Epson 2G; for Bematech the bytes
                             // between the length and the check sum (the FS or ESC in front kept)
  QList<QByteArray> Campos;  // the fields in order (unescaped for Epson 2G)
  QByteArray Cuerpo;         // the frame's bytes that identify a repeated frame (sequence to the end
                             // of the fields, as they travelled)
};

enum class TLecturaTrama { Incompleta, Completa, Falla };

struct TResultadoTrama {
  TLecturaTrama Estado = TLecturaTrama::Incompleta;
  int Consumidos = 0;  // bytes the frame (or the faulty part) took from the front of the buffer
  TTramaRecibida Trama;
  QString Falla;  // what was wrong, in Spanish, for the journal
};

// The byte a command frame of the brand begins with (SOH for Fiscat, STX for the others).
char ByteInicioTrama(TMarcaSimulada Marca);

// Reads the command frame that begins at Buffer[0], which must be the brand's start byte.
// Incompleta: more bytes are needed to decide. Falla: the bytes named by Consumidos are a refused
// frame (a wrong check, a missing terminator, a length that does not match, a digit outside the
// nibble alphabet, a sequence out of the brand's range, a start byte inside the frame).
TResultadoTrama LeerTramaComando(TMarcaSimulada Marca, const QByteArray& Buffer);

// The check value of the STX brands: the sum of every byte, upper-case hexadecimal, at least four
// digits.
QByteArray SumaHexadecimal(const QByteArray& Bytes);
// A number as four hexadecimal digits written in the Fiscat nibble alphabet (0x30 + digit).
QByteArray NumeroEnNibbles(int Valor);
// The Epson second-generation escape: STX, ETX, ESC and FS inside a field travel after an ESC.
QByteArray Escapar2G(const QByteArray& Bytes);
// The Bixolon check byte: the exclusive-or of every byte.
char LRCBixolon(const QByteArray& Bytes);

// Answer frames around a body already laid out by the printer.
// Epson, Epson 2G, Hasar: STX, body, ETX, the sum of STX to ETX in hexadecimal.
QByteArray TramaRespuestaSTX(const QByteArray& Cuerpo);
// Bixolon: STX, body, ETX, LRC of body and ETX.
QByteArray TramaRespuestaBixolon(const QByteArray& Cuerpo);
// Fiscat: SOH, length (body + 36) in nibbles, body, check (length field and body) in nibbles, ETX.
QByteArray TramaRespuestaFiscat(const QByteArray& Cuerpo);

// Space-separated upper-case hexadecimal ("02 21 2A"), for the journal and test messages.
QString Hexa(const QByteArray& Bytes);
