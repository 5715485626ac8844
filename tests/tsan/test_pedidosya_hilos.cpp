// The marketplace thread under ThreadSanitizer: it polls the marketplace's stand-in and hands each
// answer to the main thread, while the main thread reads its heartbeat and last answer and a
// third thread forgets and sets the token, as the token keeper and a 401 do.
#include "data/globales_pedidosya.h"
#include "data/reloj.h"
#include "orders/upedidosya.h"
#include "platform/json.h"
#include "tools/pagos-local/pagoslocal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(PedidosYaHilos, LaPasadaElHiloPrincipalYElTokenNoSeCruzan) {
  TPagosLocal pagos;
  pagos.Iniciar();
  const QString token = QStringLiteral("pedidosya-token-demo");
  EstablecerTokenPedidosYa(token);
  std::atomic<int> pausas{0};
  TPedidosYaThread* actual = nullptr;
  // Passes follow each other at once; the loop ends from the tenth pause on once the stand-in was
  // asked something (a pass finds the token cleared now and then), or after many pauses.
  EstablecerPausa([&](int) {
    const int n = ++pausas;
    if (actual && n >= 10 && (n >= 100000 || !pagos.Peticiones(QStringLiteral("pedidosya")).isEmpty())) actual->Detener();
  });
  int ordenes = 0;  // main thread only
  TPedidosYaThread hilo([&](const TJsonValor&) { ++ordenes; }, pagos.Url(QStringLiteral("pedidosya")));
  actual = &hilo;
  std::atomic<bool> fin{false};
  std::thread llavero([&] {
    while (!fin.load()) {
      LimpiarTokenPedidosYa();
      EstablecerTokenPedidosYa(token);
      std::this_thread::yield();
    }
  });
  hilo.start();
  while (!hilo.wait(QDeadlineTimer(5))) {
    QCoreApplication::processEvents();
    (void)hilo.UltimoHeartBeat();
    (void)hilo.RespuestaOrdenes();
  }
  fin = true;
  llavero.join();
  RestablecerPausa();
  LimpiarTokenPedidosYa();
  EXPECT_GE(pausas.load(), 10);
  EXPECT_GT(pagos.Peticiones(QStringLiteral("pedidosya")).size(), 0);
  EXPECT_GE(ordenes, 0);
}
