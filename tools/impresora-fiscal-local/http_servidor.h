#pragma once
// TServidorImpresoraHttp: the HTTP side of a stand-in network printer. A cpp-httplib server on
// 127.0.0.1 (a free port, or the one asked for) hands every request, whatever its method and
// path, to the printer's handler one at a time (a printer does one thing at a time), journals the
// exchange, and plays the faults of a network a test switches on:
// - refused connections: nothing listens on the port while they are on;
// - a held request: taken and never answered until the fault is released or the server stops,
//   the way a printer that hangs after accepting the connection behaves;
// - an HTTP status (500) or a fixed body (empty, not JSON) instead of executing.
// The printers' own rules live in their handlers (http_hasar.h, http_epson.h).

#include "tools/impresora-fiscal-local/archivo_diario.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct TPeticionImpresoraHttp {
  QByteArray Metodo;        // "POST"
  QByteArray Ruta;          // the path without the query
  QByteArray TipoContenido; // the Content-Type header, as sent
  QList<QPair<QByteArray, QByteArray>> Cabeceras;  // every header in arrival order
  QByteArray Cuerpo;
  // The value of the header of that name (letter case ignored), empty when missing.
  QByteArray Cabecera(const QByteArray& Nombre) const;
};

// What a printer's handler answers and notes for the journal.
struct TRespuestaImpresoraHttp {
  int Estado = 200;
  QByteArray TipoContenido = "application/json";
  QByteArray Cuerpo;
  QString Nombre;          // what the request was ("ImprimirItem", "0802", "ruta-desconocida" ...)
  bool Ejecutado = false;  // the printer's model acted on it
};

// The faults of one answer, taken in order by the next requests.
struct TFalloHttp {
  bool Retener = false;               // take the request, never answer (until Soltar or Detener)
  int Estado = 0;                     // answer this status with an empty body instead of executing
  std::optional<QByteArray> Cuerpo;   // answer these bytes with status 200 instead of executing
};

struct TEntradaDiarioHttp {
  int Numero = 0;  // 1, 2, ... in arrival order
  QByteArray Metodo;
  QByteArray Ruta;
  QByteArray TipoContenido;
  QList<QPair<QByteArray, QByteArray>> Cabeceras;  // kept for tests, not written to the journal file
  QByteArray Cuerpo;
  QString Nombre;
  bool Ejecutado = false;
  QString Falla;   // "retenida", "estado-500", "cuerpo-fijo"; empty when the printer answered
  int Estado = 0;  // the status sent; 0 while held or never answered
  QByteArray Respuesta;
};

struct TOpcionesServidorHttp {
  QString Marca;               // goes into every journal line ("hasar", "epson")
  int Puerto = 0;              // 0 takes a free port
  QString ArchivoDiario;       // JSON lines appended here; empty: journal kept in memory only
  // Each journal entry is also handed here (the executable prints it).
  std::function<void(const QByteArray& LineaJson)> AlAnotar;
  std::function<TRespuestaImpresoraHttp(const TPeticionImpresoraHttp&)> Manejador;
};

class TServidorImpresoraHttp {
public:
  explicit TServidorImpresoraHttp(TOpcionesServidorHttp Opciones);
  ~TServidorImpresoraHttp();
  TServidorImpresoraHttp(const TServidorImpresoraHttp&) = delete;
  TServidorImpresoraHttp& operator=(const TServidorImpresoraHttp&) = delete;

  // Binds 127.0.0.1 and serves on a thread of its own. False, with the reason in Error(), when
  // the port cannot be bound or the journal cannot be opened.
  [[nodiscard]] bool Iniciar();
  // Releases a held request and stops serving; called by the destructor, a second call does nothing.
  void Detener();

  QString Error() const { return m_error; }
  int Puerto() const { return m_puerto; }
  // "127.0.0.1:PUERTO", what IPImpresora is set to.
  QString Direccion() const;

  // While on, the port is closed and every connection is refused; off listens on it again.
  void RechazarConexiones(bool Rechazar);
  void ProgramarFallo(const TFalloHttp& Fallo);
  // Lets a held request go (it is closed without an answer).
  void Soltar();

  std::vector<TEntradaDiarioHttp> Diario() const;
  // Waits until the journal holds at least Cantidad entries, at most MaximoMs; true when it does.
  // The bound only keeps a broken exchange from hanging a test.
  bool EsperarDiario(size_t Cantidad, int MaximoMs = 10000) const;
  // The entries the printer executed, of that name (any when empty).
  int Ejecuciones(const QString& Nombre = {}) const;

  static QByteArray LineaJson(const TEntradaDiarioHttp& Entrada, const QString& Marca);

private:
  struct TServidor;
  bool Escuchar();
  void Callar();
  void Atender(const TPeticionImpresoraHttp& Peticion, int& Estado, QByteArray& TipoContenido, QByteArray& Cuerpo);
  int Anotar(TEntradaDiarioHttp Entrada);
  void Completar(int Numero, const std::function<void(TEntradaDiarioHttp&)>& Cambio);

  TOpcionesServidorHttp m_opciones;
  QString m_error;
  int m_puerto = 0;
  bool m_iniciado = false;
  std::unique_ptr<TServidor> m_servidor;
  std::thread m_hilo;
  std::mutex m_mutexEscucha;  // the listening server's lifecycle (start, refuse, stop)

  std::mutex m_mutexManejador;  // one request at a time reaches the printer
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_cambio;
  std::deque<TFalloHttp> m_fallos;
  bool m_soltar = false;
  bool m_detenido = false;
  std::vector<TEntradaDiarioHttp> m_diario;
  TArchivoDiario m_archivo;
};
