#include "httpapi/uhttpcandadoventas.h"

#include <QRecursiveMutex>

namespace {

// Recursive: a route that holds it may run another sale route's handler on the same thread.
QRecursiveMutex& Candado() {
  static QRecursiveMutex m;
  return m;
}

constexpr int kTramoMs = 100;

}  // namespace

TCandadoVentasHTTP::TCandadoVentasHTTP(const std::function<bool()>& Abandonar) {
  while (!(m_tomado = Candado().tryLock(kTramoMs)))
    if (Abandonar && Abandonar()) return;
}

TCandadoVentasHTTP::~TCandadoVentasHTTP() {
  if (m_tomado) Candado().unlock();
}
