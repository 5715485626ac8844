/*
 * Keeps a replaceable clock and a replaceable pause behind one read-write lock and falls back to
 * the system clock and real waits while they are empty. The time readers call the replacement with
 * the read lock held; the waits copy it and release the lock first.
 */
#include "data/reloj.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QReadWriteLock>
#include <QThread>
#include <QTimer>

namespace {
QReadWriteLock g_lockReloj;
std::function<QDateTime()> g_reloj;
std::function<void(int)> g_pausa;
}  // namespace

QDateTime Ahora() {
  QReadLocker l(&g_lockReloj);
  // Runs under the read lock, so a replacement clock must not install or restore a clock or pause
  // itself: the write lock would wait for this reader.
  if (g_reloj) return g_reloj();
  return QDateTime::currentDateTime();
}

QDateTime AhoraRapido() {
  {
    QReadLocker l(&g_lockReloj);
    if (g_reloj) return g_reloj();
  }
  // Cached per thread, so the offset needs no lock.
  thread_local qint64 validoHasta = 0;
  thread_local int desfase = 0;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  if (ms >= validoHasta) {
    desfase = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
    // The start of the next whole minute: at ms = 125000 it is (2 + 1) x 60000 = 180000.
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
  // Copied so that a long pause does not keep the lock from whoever installs a replacement.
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

void EsperarProcesando(int Milisegundos) {
  std::function<void(int)> pausa;
  {
    QReadLocker l(&g_lockReloj);
    pausa = g_pausa;
  }
  if (pausa) {
    pausa(Milisegundos);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // A local event loop sleeps between events instead of spinning; a timer may fire a little
  // early, so the loop runs again for whatever is left.
  QElapsedTimer tic;
  tic.start();
  do {
    const qint64 resto = qint64(Milisegundos) - tic.elapsed();
    if (resto <= 0) {
      // Also the path of a zero or negative wait, which still gets its one round of events.
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      break;
    }
    QEventLoop bucle;
    QTimer::singleShot(std::chrono::milliseconds(resto), Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
  } while (tic.elapsed() < qint64(Milisegundos));
}

void EstablecerPausa(std::function<void(int)> pausa) {
  QWriteLocker l(&g_lockReloj);
  g_pausa = std::move(pausa);
}

void RestablecerPausa() { EstablecerPausa({}); }

bool PausaReemplazada() {
  QReadLocker l(&g_lockReloj);
  return static_cast<bool>(g_pausa);
}

void FijarZonaHorariaDelProceso() {
  if (qEnvironmentVariableIsSet("TZ")) return;
  qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}
