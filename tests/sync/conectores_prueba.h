#pragma once
// What the order connectors' tests share: a thread-safe record of a connector's events and the
// check that no log line holds a secret.

#include "data/reloj.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"

#include <QStringList>
#include <mutex>
#include <vector>

struct TRegistroConector {
  mutable std::mutex m;
  int Conectados = 0, Listos = 0, Desconectados = 0;
  QStringList Mensajes, Nuevos, Cambios;

  template <class T>
  T Leer(T TRegistroConector::*Campo) const {
    std::lock_guard<std::mutex> l(m);
    return this->*Campo;
  }
  void Sumar(int TRegistroConector::*Campo) {
    std::lock_guard<std::mutex> l(m);
    ++(this->*Campo);
  }
  void Agregar(QStringList TRegistroConector::*Campo, const QString& Texto) {
    std::lock_guard<std::mutex> l(m);
    (this->*Campo) << Texto;
  }
};

// The pauses the connectors asked for, recorded instead of waited; Al runs on each, with how many
// there were, on the thread that paused.
class TPausasRegistradas {
public:
  explicit TPausasRegistradas(std::function<void(int Cantidad)> Al = {}) : m_al(std::move(Al)) {
    EstablecerPausa([this](int Ms) {
      int n;
      {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pausas.push_back(Ms);
        n = int(m_pausas.size());
      }
      if (m_al) m_al(n);
    });
  }
  ~TPausasRegistradas() { RestablecerPausa(); }
  std::vector<int> Pausas() const {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pausas;
  }

private:
  std::function<void(int)> m_al;
  mutable std::mutex m_mutex;
  std::vector<int> m_pausas;
};

// Every line of the three channels, joined.
inline QString TodoElLog(const std::shared_ptr<TCanalMemoria> (&Canales)[3]) {
  QString r;
  for (const auto& c : Canales)
    if (c) r += c->Textos().join('\n') + '\n';
  return r;
}
