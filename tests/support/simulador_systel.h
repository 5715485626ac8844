#pragma once
// A Systel Cuora Max on loopback TCP and on a pseudo-terminal at once. It cuts the incoming bytes
// into messages by their pause (the upload waits for every reply before it sends again, so a
// message ends when no byte follows for a short while), checks each message's XOR byte, keeps a
// journal, and answers "ACK" unless a script says otherwise for that command.

#include "tests/support/pty_prueba.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

struct TMensajeSystelRecibido {
  QByteArray Bytes;    // the whole message as it arrived
  QByteArray Comando;  // one byte, or two for 0x08 and its letter
  QByteArray Datos;    // between the command and the check byte
  bool XorValido = false;
  bool PorTCP = false;
};

// One scripted answer: bytes to send (in one piece, or in pieces with a short pause between
// them, well inside the upload's reply window), silence, or (TCP) the connection dropped without
// a reply.
struct TRespuestaSystel {
  enum class TTipo { Texto, Silencio, Cortar };
  TTipo Tipo = TTipo::Texto;
  QList<QByteArray> Partes;
  static TRespuestaSystel Con(const QByteArray& t) { return {TTipo::Texto, {t}}; }
  static TRespuestaSystel EnPartes(const QList<QByteArray>& p) { return {TTipo::Texto, p}; }
  static TRespuestaSystel Silencio() { return {TTipo::Silencio, {}}; }
  static TRespuestaSystel Cortar() { return {TTipo::Cortar, {}}; }
};

class TSimuladorSystel {
public:
  TSimuladorSystel();
  ~TSimuladorSystel();
  TSimuladorSystel(const TSimuladorSystel&) = delete;
  TSimuladorSystel& operator=(const TSimuladorSystel&) = delete;

  // Binds a free port on 127.0.0.1 and starts serving both sides; false when either failed.
  bool Iniciar();
  int Puerto() const { return m_puerto; }
  // The pseudo-terminal's device path, for the port under test.
  QString Dispositivo() const { return m_pty.Nombre(); }

  // The answers to the coming messages of one command, in order; once used up the command gets
  // the default answer again. Call before the run.
  void Guion(const QByteArray& Comando, const QList<TRespuestaSystel>& Respuestas);
  // The answer of every command without a script ("ACK" at start).
  void RespuestaPorDefecto(const TRespuestaSystel& Respuesta);

  QList<TMensajeSystelRecibido> Diario() const;
  // The commands received, in order.
  QList<QByteArray> Comandos() const;
  // Connections accepted so far.
  int Conexiones() const { return m_conexiones.load(); }

private:
  void Servir();
  // Journals one message and answers it; false when the script drops the connection.
  bool Atender(const QByteArray& Mensaje, int Fd, bool PorTCP);

  TPtyPrueba m_pty;
  int m_escucha = -1;
  int m_puerto = 0;
  int m_despertar[2] = {-1, -1};
  std::thread m_hilo;
  std::atomic<bool> m_fin{false};
  std::atomic<int> m_conexiones{0};
  mutable std::mutex m_mutex;
  QList<TMensajeSystelRecibido> m_diario;
  QMap<QByteArray, QList<TRespuestaSystel>> m_guion;
  TRespuestaSystel m_porDefecto = TRespuestaSystel::Con("ACK");
};
