#pragma once
// A small scripted printer on the master side of a pseudo-terminal: the driver opens the slave by
// its path through the real serial port, exactly as it opens a printer. The printer cuts what it
// receives into frames by the brand's framing (no checking: the strict stand-in does that), keeps
// each frame and the acknowledgements, and answers each frame with the pieces the test gives.

#include "settings/uimpresoras.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// One piece of an answer: bytes written after a wait of their own (0: at once).
struct TTrozoRespuesta {
  QByteArray Bytes;
  int EsperaMs = 0;
};
using TRespuestaGuionada = QList<TTrozoRespuesta>;

class TImpresoraGuionada {
public:
  explicit TImpresoraGuionada(TLazCFMarca Marca);
  ~TImpresoraGuionada();
  TImpresoraGuionada(const TImpresoraGuionada&) = delete;
  TImpresoraGuionada& operator=(const TImpresoraGuionada&) = delete;

  bool Valida() const { return FMaestro >= 0; }
  QString Puerto() const { return FNombre; }

  // Answers each frame; an empty answer is silence. Set before the driver sends.
  void Responder(std::function<TRespuestaGuionada(const QByteArray& Trama)> Respuesta);
  // The same answer to every frame.
  void ResponderSiempre(const QByteArray& Respuesta);

  QList<QByteArray> Tramas() const;
  // The ACK bytes the driver sent back.
  int Acks() const;
  // Waits (a bounded wait, only for a failing case) until the driver's ACKs reached Cuantos.
  int EsperarAcks(int Cuantos) const;
  // Bytes that were neither a frame nor an ACK.
  QByteArray Sobrantes() const;

private:
  void Atender();
  // The length of the complete frame at the start of the buffer, 0 while it is incomplete.
  qsizetype LargoTrama(const QByteArray& Buffer) const;
  void Escribir(const QByteArray& Bytes);

  TLazCFMarca FMarca;
  int FMaestro = -1;
  int FEsclavo = -1;
  QString FNombre;
  mutable std::mutex FLock;
  std::function<TRespuestaGuionada(const QByteArray&)> FRespuesta;
  QList<QByteArray> FTramas;
  QByteArray FSobrantes;
  int FAcks = 0;
  std::atomic<bool> FTerminar{false};
  std::thread FHilo;
};

// A raw pseudo-terminal pair for a printer played by a test: the slave in raw mode (the driver
// opens it by Nombre), the master non-blocking. False, with both ends -1, when none can be made.
bool AbrirPseudoTerminal(int& Maestro, int& Esclavo, QString& Nombre);

// Frames and answers by hand: the check value of the STX brands ("%4.4X" of the byte sum).
QByteArray ConSuma(const QByteArray& StxHastaEtx);
// An answer "STX seq FS-joined fields ETX sum" of the STX brands.
QByteArray RespuestaStx(char Secuencia, const QList<QByteArray>& Campos);
// Hexadecimal literal ("02 21 2A") to bytes.
QByteArray Hexa(const char* Texto);
