#pragma once
// TSimuladorFiscal: a stand-in serial printer on the master side of a pseudo-terminal. The program
// (or a test) opens the slave side by its path, as it opens a real port. The simulator reads each
// command frame strictly by its brand's rules, refuses a faulty frame as the printer does (NAK,
// or silence for Fiscat), answers a good one from its model printer (modelo.h), replays its last
// answer when the driver sends the same numbered frame again, and journals every command: its
// raw bytes, what it was, the answer, and after which byte of the answer the driver's ACK came.
// The plain ticket printers (com, compos, comzpl) only journal the lines and bytes they receive.
//
// It runs on a thread of its own, so a driver in the same process can talk to it. A test switches
// faults on for the next answers (silence, NAK or ENQ, an answer in pieces, busy bytes, a dropped
// byte, a foreign sequence, keep-alives and SYN, chosen status bits, a late first byte).

#include "tools/impresora-fiscal-local/archivo_diario.h"
#include "tools/impresora-fiscal-local/modelo.h"
#include "tools/impresora-fiscal-local/tramas.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One journalled exchange.
struct TEntradaDiario {
  int Numero = 0;      // 1, 2, ... in arrival order
  QByteArray Crudo;    // the bytes received (the frame, a refused part, a line)
  bool Valida = true;  // false: a framing fault, named in Falla
  QString Falla;
  QString Nombre;  // what the command was ("estado", "contadores", "linea" ...)
  int Secuencia = -1;
  QByteArray Comando;
  QList<QByteArray> Campos;
  bool Ejecutado = false;   // the model executed it (not a replay, a refusal or a silence)
  bool Repeticion = false;  // the answer was a replay of the previous one
  QByteArray Respuesta;     // what the simulator wrote back (before any dropped byte)
  int AckTrasByte = -1;     // bytes written when the driver's ACK arrived; -1 none
};

// The faults of one answer; each field left at its default changes nothing.
struct TFalloRespuesta {
  bool Silencio = false;  // neither execute nor answer
  bool RespuestaPerdida = false;  // execute, but the answer never reaches the driver
  QByteArray Rechazo;     // answer these bytes (NAK, ENQ) instead of executing
  int DemoraMs = 0;       // wait this long before the first byte
  int BytesOcupado = 0;   // DC2 bytes in front of the answer
  int Latidos = 0;        // Epson 2G keep-alive frames in front of the answer
  int BytesSYN = 0;       // SYN bytes in front of the answer
  int ByteOmitido = -1;   // the answer's byte at this index is not sent
  // Write what goes out (front bytes and answer) in pieces cut at these offsets, waiting PausaMs
  // after each piece while the driver's bytes are read.
  QList<int> Cortes;
  int PausaMs = 0;
  bool SecuenciaAjena = false;  // the answer carries a sequence byte 0x40 away from the command's
  TAjusteRespuesta Ajuste;      // chosen status words of this answer
};

struct TOpcionesSimulador {
  TMarcaSimulada Marca = TMarcaSimulada::Epson;
  QString ArchivoDiario;  // JSON lines appended here; empty: journal kept in memory only
  // Bytes that stop arriving for this long end an unfinished frame (refused) or a plain line.
  int TiempoTramaMs = 200;
  // How long an answer's journal entry waits for the driver's ACK before it is written without.
  int TiempoAckMs = 2000;
  // Answer to a refused frame; the brand's default (NAK; nothing for Fiscat) when not given.
  std::optional<QByteArray> RespuestaTramaMala;
  // Each finished journal entry is also handed here (the executable prints it).
  std::function<void(const QByteArray& LineaJson)> AlAnotar;
};

class TSimuladorFiscal {
public:
  explicit TSimuladorFiscal(TOpcionesSimulador Opciones);
  ~TSimuladorFiscal();
  TSimuladorFiscal(const TSimuladorFiscal&) = delete;
  TSimuladorFiscal& operator=(const TSimuladorFiscal&) = delete;

  // Creates the pseudo-terminal and starts the thread. False, with the reason in Error(), when the
  // pair cannot be made or the journal file cannot be opened.
  [[nodiscard]] bool Iniciar();
  // Stops the thread, writes the pending journal entry and closes the pair. Called by the
  // destructor; a second call does nothing.
  void Detener();

  QString Error() const { return m_error; }
  // The slave side's path ("/dev/pts/N"), what the driver opens.
  QString Puerto() const { return m_puerto; }
  TMarcaSimulada Marca() const { return m_opciones.Marca; }

  // The model printer: a copy, or a change made under the simulator's lock.
  TEstadoModelo Modelo() const;
  void CambiarModelo(const std::function<void(TEstadoModelo&)>& Cambio);

  // Faults for the next answers, one per answer, in order.
  void ProgramarFallo(const TFalloRespuesta& Fallo);

  std::vector<TEntradaDiario> Diario() const;
  // Waits until the journal holds at least Cantidad entries, at most MaximoMs; true when it does.
  // The bound only keeps a broken exchange from hanging a test.
  bool EsperarDiario(size_t Cantidad, int MaximoMs = 10000) const;
  // The plain printers: every byte received so far, in arrival order, as the journal keeps it (a
  // line's bytes once its LF came, the rest once the printer went quiet).
  QByteArray TextoRecibido() const;
  // Waits until the journal holds at least that many bytes, at most MaximoMs; true when it does.
  bool EsperarTexto(qsizetype Bytes, int MaximoMs = 10000) const;
  // The entries the model executed (replays, refusals and silences left out).
  int Ejecuciones(const QString& Nombre = {}) const;

  // The journal line of an entry (one compact JSON object).
  static QByteArray LineaJson(const TEntradaDiario& Entrada, TMarcaSimulada Marca);

private:
  void Bucle();
  void Procesar(bool Vencido);
  void ProcesarTexto(bool Vencido);
  void AtenderTrama(const TTramaRecibida& Trama, const QByteArray& Crudo);
  void RechazarTrama(const QByteArray& Crudo, const QString& Falla);
  void Repetir();
  // Writes the answer with the fault's front bytes, pieces and pauses.
  void Enviar(const QByteArray& Respuesta, const TFalloRespuesta& Fallo);
  void Escribir(const QByteArray& Bytes);
  // Reads the driver's bytes for Ms milliseconds (an ACK is noted, other bytes kept for later).
  void LeerDurante(int Ms);
  void LeerDisponible();
  void AnotarAck();
  // Adds the entry; it stays open (CerrarPendiente writes it out) so a late ACK can still be noted.
  void Anotar(TEntradaDiario Entrada);
  void CerrarPendiente();
  bool EsperaAckDelControlador() const;

  TOpcionesSimulador m_opciones;
  QString m_error;
  QString m_puerto;
  int m_maestro = -1;
  int m_esclavo = -1;  // kept open so the master never sees a hang-up between the driver's opens
  int m_aviso[2] = {-1, -1};
  std::thread m_hilo;
  bool m_iniciado = false;

  // Thread state.
  QByteArray m_entrada;
  bool m_pendiente = false;  // the last journal entry may still get its ACK
  int m_escritos = 0;        // bytes of the current answer written so far
  std::chrono::steady_clock::time_point m_finRespuesta;
  int m_ultimaSecuencia = -1;
  QByteArray m_ultimoCuerpo;
  QByteArray m_ultimaRespuesta;
  bool m_hayUltima = false;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_cambio;
  TEstadoModelo m_modelo;
  std::deque<TFalloRespuesta> m_fallos;
  std::vector<TEntradaDiario> m_diario;
  TArchivoDiario m_archivo;
};
