#include "data/reloj.h"

#include <QReadWriteLock>
#include <QThread>

namespace {
QReadWriteLock g_lockReloj;
std::function<QDateTime()> g_reloj;
std::function<void(int)> g_pausa;
}  // namespace

QDateTime Ahora() {
  QReadLocker l(&g_lockReloj);
  if (g_reloj) return g_reloj();
  return QDateTime::currentDateTime();
}

QDateTime AhoraRapido() {
  {
    QReadLocker l(&g_lockReloj);
    if (g_reloj) return g_reloj();
  }
  thread_local qint64 validoHasta = 0;
  thread_local int desfase = 0;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  if (ms >= validoHasta) {
    desfase = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
    validoHasta = (ms / 60000 + 1) * 60000;
  }
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, desfase);
}

void EstablecerReloj(std::function<QDateTime()> reloj) {
  QWriteLocker l(&g_lockReloj);
  g_reloj = std::move(reloj);
}

void RestablecerReloj() { EstablecerReloj({}); }

void Pausar(int Milisegundos) {
  std::function<void(int)> pausa;
  {
    QReadLocker l(&g_lockReloj);
    pausa = g_pausa;
  }
  if (pausa) {
    pausa(Milisegundos);
    return;
  }
  if (Milisegundos > 0) QThread::msleep(static_cast<unsigned long>(Milisegundos));
}

void EstablecerPausa(std::function<void(int)> pausa) {
  QWriteLocker l(&g_lockReloj);
  g_pausa = std::move(pausa);
}

void RestablecerPausa() { EstablecerPausa({}); }

void FijarZonaHorariaDelProceso() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}
