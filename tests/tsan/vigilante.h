#pragma once
// A watchdog for the thread tests: a case that has not finished in time ends the run, so a
// deadlock fails instead of hanging.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

class TVigilante {
public:
  explicit TVigilante(int Segundos)
      : m_hilo([this, Segundos] {
          std::unique_lock<std::mutex> l(m_mutex);
          if (!m_fin.wait_for(l, std::chrono::seconds(Segundos), [this] { return m_listo; })) {
            std::fprintf(stderr, "el caso no terminó en %d s (bloqueo)\n", Segundos);
            std::abort();
          }
        }) {}
  ~TVigilante() {
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_listo = true;
    }
    m_fin.notify_all();
    m_hilo.join();
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_fin;
  bool m_listo = false;
  std::thread m_hilo;  // last: it starts once the rest exists
};

