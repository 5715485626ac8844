#pragma once
// Waiting in a test for what another thread or a queued event brings about, with the main
// thread's events pumped meanwhile (the hand-overs, timers and deferred work the condition may
// depend on run there). Bounded: a condition that never holds fails the check, not the run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <functional>

// Waits until the condition holds or the time is up; whether it held.
inline bool EsperarQue(const std::function<bool()>& Condicion, int Ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!Condicion()) {
    if (t.elapsed() > Ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// The non-empty lines of a file that another process writes, once it holds at least Lineas of
// them or the time is up (then whatever it holds).
inline QStringList EsperarLineasArchivo(const QString& Ruta, int Lineas, int Ms = 10000) {
  QStringList lineas;
  (void)EsperarQue(
      [&] {
        QFile f(Ruta);
        lineas.clear();
        if (f.open(QIODevice::ReadOnly))
          lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lineas.size() >= Lineas;
      },
      Ms);
  return lineas;
}
