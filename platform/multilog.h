#pragma once
// The logger behind the program's log routines: an ordered list of channels, addressed by
// position, each receiving messages under the logger's lock. Stands in for the log library
// the program was written against: a file channel and an inter-process channel.

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct TMensajeLog {
  int Tipo = 0;  // 0 information, 1 error
  QDateTime Momento;
  QString Texto;
};

class TCanalLog {
public:
  virtual ~TCanalLog() = default;
  virtual void Entregar(const TMensajeLog& mensaje) = 0;
  // False while a message given now would be dropped anyway, so that a caller can skip building
  // an expensive line. Most channels always take their messages.
  virtual bool Escuchando() const { return true; }
  // Writes out what the channel holds back, if anything; called under the logger's lock.
  virtual void Descargar() {}
};

// Appends "hh:mm:ss:zzz text" lines to a file. Lines are held in memory and written at the end of
// the file together: by the logger's writer a moment after they were given (see TLogger), when
// 64 KiB are waiting, and when the channel goes away. A sale line logs dozens of lines, and one
// write each cost more than the sale's own work. The file is opened at the first write and kept
// open; a failed open or write keeps the lines and is retried with the next write. Opening writes
// the session header.
class TFileChannel : public TCanalLog {
public:
  explicit TFileChannel(const QString& archivo) : m_archivo(archivo) {}
  ~TFileChannel() override;
  // Appends the header line "=== Log Session Started at <now> by <application> ===".
  void Abrir(const QDateTime& ahora, const QString& aplicacion);
  void Entregar(const TMensajeLog& mensaje) override;
  void Descargar() override;
  const QString& Archivo() const { return m_archivo; }

private:
  void Escribir(const QByteArray& linea);
  QString m_archivo;
  std::unique_ptr<QFile> m_abierto;
  QByteArray m_pendiente;
  // The moment of the last line and its "hh:mm:ss:zzz " text: the lines of one routine share it.
  QDateTime m_ultimoMomento;
  char m_hora[13] = {};
};

// Sends each message to a log viewer listening on a local socket of the user's own. While no
// viewer listens, messages are dropped (one connection attempt per second at most).
class TIPCChannel : public TCanalLog {
public:
  explicit TIPCChannel(const QString& nombre);
  ~TIPCChannel() override;
  void Entregar(const TMensajeLog& mensaje) override;
  // A viewer is connected, or the next message would try to reach one.
  bool Escuchando() const override;
  // The socket path: the user's runtime folder (or the temporary folder) + the name.
  const QString& Ruta() const { return m_ruta; }

private:
  QString m_ruta;
  int m_fd = -1;
  qint64 m_ultimoIntento = 0;
};

// Channels that hold lines back are written out by the logger's writer thread, at most
// kDemoraDescargaMs after a line was given, and at once by Descargar() and when the logger or a
// channel goes away, so a reader of the file sees every line within that time.
class TLogger {
public:
  static constexpr int kDemoraDescargaMs = 100;
  TLogger() = default;
  ~TLogger();
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  // Channels in order; position 0 is the first added.
  void AgregarCanal(std::shared_ptr<TCanalLog> canal);
  void Vaciar();
  int CantidadCanales() const;
  std::shared_ptr<TCanalLog> Canal(int posicion) const;
  // Replaces one channel (tests read the channels through sinks of their own).
  void ReemplazarCanal(int posicion, std::shared_ptr<TCanalLog> canal);

  // Delivers to one channel; false when there is no channel at that position.
  bool EnviarA(int posicion, const TMensajeLog& mensaje);
  // The channel at that position exists and would take a message now.
  bool Escuchando(int posicion) const;
  // Delivers to every channel.
  void Enviar(const TMensajeLog& mensaje);
  // Writes out every line the channels hold back (before reading a log file, and at the end).
  void Descargar();

  // The logger's lock: every delivery is made under it, and callers that keep per-channel
  // state (the timed-line clocks) take it around reading and moving that state. A standard
  // mutex, so that the thread checker sees the writer thread's ordering too.
  std::recursive_mutex& Lock() { return m_lock; }

private:
  // Wakes the writer thread, started with the first line, when lines start waiting.
  void AvisarPendiente();
  void Escritor();

  mutable std::recursive_mutex m_lock;
  std::vector<std::shared_ptr<TCanalLog>> m_canales;

  std::atomic<bool> m_pendiente{false};
  std::mutex m_mutexEscritor;
  std::condition_variable m_despertar;
  bool m_detener = false;
  std::thread m_escritor;
};
