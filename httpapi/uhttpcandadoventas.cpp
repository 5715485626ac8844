#include "httpapi/uhttpcandadoventas.h"

#include <QMutex>

namespace {

QMutex& Candado() {
  static QMutex m;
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
