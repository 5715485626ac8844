#include "sync/servicios/uhiloservicio.h"

#include "data/reloj.h"

#include <QMutexLocker>

THiloServicio::THiloServicio(QObject* parent) : QThread(parent) { setStackSize(kPila); }

THiloServicio::~THiloServicio() {
  Detener();
  wait();
}

void THiloServicio::Detener() {
  {
    QMutexLocker l(&m_mutex);
    m_detener.store(true);
    m_despertar.wakeAll();
  }
  quit();
}

bool THiloServicio::Esperar(int Milisegundos) {
  if (m_detener.load()) return false;
  if (PausaReemplazada()) {
    Pausar(Milisegundos);
    return !m_detener.load();
  }
  QMutexLocker l(&m_mutex);
  if (!m_detener.load() && Milisegundos > 0) m_despertar.wait(&m_mutex, static_cast<unsigned long>(Milisegundos));
  return !m_detener.load();
}
