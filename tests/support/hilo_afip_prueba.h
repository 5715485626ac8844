#pragma once
// Runs an e-invoice thread to its end the way the checkout does: started, the main thread pumped
// until its termination handler has run there, then joined.

#include "einvoice/uafipthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

inline void CorrerHiloAfip(TAfipThread& h) {
  bool terminado = false;
  h.AlTerminar = [&terminado](TAfipThread&) { terminado = true; };
  h.start();
  QElapsedTimer limite;
  limite.start();
  while (!terminado && limite.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(terminado);
  h.wait();
}
