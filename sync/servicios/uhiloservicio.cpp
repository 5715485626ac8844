/*
 * Pairs an atomic stop flag with a condition variable, so Detener cuts a wait short and the wait's
 * result tells the loop whether to go on.
 */
#include "sync/servicios/uhiloservicio.h"

#include "data/reloj.h"

#include <chrono>

THiloServicio::THiloServicio(QObject* parent) : QThread(parent) { setStackSize(kPila); }

THiloServicio::~THiloServicio() {
  Detener();
  wait();
}

void THiloServicio::Detener() {
  {
    // With the mutex held, the flag cannot change between a waiter's check and its sleep, which
    // would lose the wake-up.
    std::lock_guard<std::mutex> l(m_mutex);
    m_detener.store(true);
  }
  m_despertar.notify_all();
  quit();
}

bool THiloServicio::Esperar(int Milisegundos) {
  if (m_detener.load()) return false;
  if (PausaReemplazada()) {
    Pausar(Milisegundos);
    return !m_detener.load();
  }
  return EsperarReal(Milisegundos);
}

bool THiloServicio::EsperarReal(int Milisegundos) {
  if (m_detener.load()) return false;
  std::unique_lock<std::mutex> l(m_mutex);
  if (Milisegundos > 0)
    m_despertar.wait_for(l, std::chrono::milliseconds(Milisegundos), [this] { return m_detener.load(); });
  return !m_detener.load();
}
