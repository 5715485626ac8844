#include "data/reloj.h"

#include <QReadWriteLock>

namespace {
QReadWriteLock g_lockReloj;
std::function<QDateTime()> g_reloj;
}  // namespace

QDateTime Ahora() {
  QReadLocker l(&g_lockReloj);
  if (g_reloj) return g_reloj();
  return QDateTime::currentDateTime();
}

void EstablecerReloj(std::function<QDateTime()> reloj) {
  QWriteLocker l(&g_lockReloj);
  g_reloj = std::move(reloj);
}

void RestablecerReloj() { EstablecerReloj({}); }
