#pragma once
// The common shape of the background services' threads: a QThread with a 4 MiB stack whose stop
// request is a flag of its own and wakes any wait at once. A service's loop works on its own
// database connection (TConexionDelHilo, opened inside run()) and reports through the
// TAvisosServicio-like callables its owner gave it.

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class THiloServicio : public QThread {
  Q_OBJECT
public:
  static constexpr unsigned kPila = 4u * 1024u * 1024u;
  explicit THiloServicio(QObject* parent = nullptr);
  ~THiloServicio() override;

  // Asks the loop to end and wakes a wait in progress; never blocks. A thread with an event loop
  // of its own (the connectors) also has it quit.
  virtual void Detener();
  bool Detenido() const { return m_detener.load(); }

protected:
  // Waits Milisegundos or until Detener; false when asked to stop. A replaced pause (tests) is
  // called with the milliseconds instead of sleeping.
  bool Esperar(int Milisegundos);
  // The same wait, always real (the pacing seam is not asked): a thread's breath between passes
  // that must pass even while a test shortens its deliberate waits.
  bool EsperarReal(int Milisegundos);

private:
  std::atomic<bool> m_detener{false};
  // The standard pair rather than Qt's: a wait inside Qt's uninstrumented code hides its unlock
  // from the thread sanitizer, which then reports the stop request's lock as a double lock.
  std::mutex m_mutex;
  std::condition_variable m_despertar;
};
