#pragma once
// The serial barcode scanner. Most scanners type like a keyboard; a serial one (or a USB adapter
// that shows itself as a serial port) is read by a background thread that cuts the byte stream
// into codes and delivers each one on the main thread as if the cashier had typed it into an edit
// box and pressed Enter, so the box's own Enter handling looks the code up.
//
// There is at most one registered scanner thread. IniciarScanner, DetenerScanner, ScannerActivo,
// AsignarEventoScanner and EsperarScanner are called on the main thread only. The settings
// UsarScannerSerial and PuertoScannerSerial (settings/variables_configuracion.h) turn it on and
// name its port.

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class TPuertoSerie;

// The box that receives the codes. Every member is called on the main thread.
class TDestinoScanner {
public:
  virtual ~TDestinoScanner() = default;
  // False once the box is gone (its window closed): nothing is delivered then.
  virtual bool Existe() const = 0;
  virtual QString Texto() const = 0;
  // Sets the text with the caret at its end and nothing selected.
  virtual void PonerTexto(const QString& Texto) = 0;
  // Enter, exactly as if the cashier had typed it, so that the box's own handling runs.
  virtual void PulsarEnter() = 0;
};

// The text the box gets for a scanned code: a quantity prefix typed by the cashier ("3*": the
// first "*" at the second position or later and also the last character) keeps it, and the code
// is appended; anything else is replaced by the code.
QString TextoConCodigo(const QString& Texto, const QString& Codigo);

// The scanner's waits, in milliseconds. Tests give a short profile so that an idle read costs
// milliseconds, not seconds.
struct TTiemposScanner {
  int EsperaDatosMs = 100;    // each wait for data
  int RecepcionMs = 100;      // the wait for the first byte of a chunk once data is announced
  int PausaCodigoMs = 200;    // a silence longer than this ends a code that has no terminator
  int LimiteOciosoMs = 1000;  // a read with nothing in it ends after this much sleeping
  int SuenoOciosoMs = 25;     // each sleep of an idle read, counted against LimiteOciosoMs
  int EntrePasadasMs = 100;   // between two reads
  int ReciclarMs = 100;       // between closing and opening again a port that gave nothing
  int TrasAbrirMs = 100;      // the line settles after the port opens

  // A profile for tests: every wait a few milliseconds, the code pause still longer than the
  // data waits.
  static TTiemposScanner Cortos();
};

// The profile the next IniciarScanner gives its thread (the program's one by default).
void EstablecerTiemposScanner(const TTiemposScanner& Tiempos);
TTiemposScanner TiemposScanner();

// The scanner's states.
inline constexpr int kScannerInactivo = 0;
inline constexpr int kScannerActivo = 1;
inline constexpr int kScannerError = 2;

class TScannerThread;
// Called on the main thread each time a thread's Estado changes, with that thread as Sender and
// its new state. A thread that was asked to stop reports nothing more, and delivers nothing more.
using TEventoScanner = std::function<void(TScannerThread* Sender, int Estado)>;

// The reading thread. Created by IniciarScanner and freed by itself (on the main thread's event
// loop) once its loop has ended; a QPointer to it tells when it is gone.
class TScannerThread : public QThread {
  Q_OBJECT
public:
  // The port device is PuertoScannerSerial as it is now; Destino may be null (codes are read and
  // dropped).
  TScannerThread(std::unique_ptr<TDestinoScanner> Destino, const TTiemposScanner& Tiempos);
  ~TScannerThread() override;

  // 0 inactive, 1 active, 2 error; any thread may read it.
  int Estado() const { return m_estado.load(); }
  // The stop request: the loop ends after the read in progress and closes the port.
  void PedirDetencion() { m_detener.store(true); }
  bool DetencionPedida() const { return m_detener.load(); }
  // Main thread only: the state handler (none at first).
  void SetOnCambioEstado(TEventoScanner Evento) { m_onCambioEstado = std::move(Evento); }
  // The passes the loop has finished (tests wait on it instead of on time).
  int Pasadas() const { return m_pasadas.load(); }
  // The device the thread opens.
  QString Dispositivo() const { return m_dispositivo; }

protected:
  void run() override;

private:
  // One code, or an empty text when none came (idle port, setting off, port closed, error).
  QString LeerCodigo();
  bool AbrirPuerto();
  void CerrarPuerto();
  void CambiarEstado(int Estado);
  // On the main thread: the code into the box.
  void Entregar(const QString& Codigo);
  bool Detenido() const { return m_detener.load() || isInterruptionRequested(); }

  // Touched on the main thread only; shared so that a delivery in progress keeps its box alive
  // when the Enter it sends ends up freeing this thread (a window opened from the Enter restarts
  // the scanner and joins the old one).
  std::shared_ptr<TDestinoScanner> m_destino;
  std::unique_ptr<TPuertoSerie> m_puerto;  // touched by the worker only, once it runs
  const TTiemposScanner m_tiempos;
  const QString m_dispositivo;
  QString m_codigo;  // the last code read (worker only)
  std::atomic<bool> m_detener{false};
  std::atomic<int> m_estado{kScannerInactivo};
  std::atomic<int> m_pasadas{0};
  TEventoScanner m_onCambioEstado;  // main thread only
};

// When no thread is registered and UsarScannerSerial is on: creates the thread for Destino,
// registers it and starts it, and returns it. Otherwise does nothing (Destino is dropped) and
// returns nullptr.
TScannerThread* IniciarScanner(std::unique_ptr<TDestinoScanner> Destino);
// When a thread is registered: asks it to stop and unregisters it. It ends its read, closes the
// port and frees itself; until then EsperarScanner can join it.
void DetenerScanner();
// The registered thread's Estado, 0 when none is registered.
int ScannerActivo();
// The registered thread, or nullptr when none is.
TScannerThread* ScannerRegistrado();
// When a thread is registered: makes Evento its state handler.
void AsignarEventoScanner(TEventoScanner Evento);
// Waits at most Milisegundos for every thread that was asked to stop to have ended, and frees
// those that have; true when none is left running.
bool EsperarScanner(int Milisegundos);
