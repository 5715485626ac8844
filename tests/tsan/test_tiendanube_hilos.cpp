// The online store's two threads under ThreadSanitizer: each loops over the store's stand-in
// while the main thread changes the company's store settings under their lock and asks for new
// passes, as the company loader and the clock's trigger do.
#include "data/globales.h"
#include "data/reloj.h"
#include "orders/utiendanube.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tools/pagos-local/pagoslocal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <atomic>
#include <gtest/gtest.h>

TEST(TiendaNubeHilos, LasPasadasYLosDatosDeLaEmpresaNoSeCruzan) {
  TPagosLocal pagos;
  pagos.Iniciar();
  // Empty pages and order lists: the passes ask the store and write nothing.
  const QString tienda = QStringLiteral("tiendanube");
  pagos.Encolar(tienda, "GET", QStringLiteral("/v1/.*/orders"), {200, QByteArray("[]")}, 1000);
  pagos.Encolar(tienda, "GET", QStringLiteral("/v1/.*/products"), {200, QByteArray("[]")}, 1000);
  const QString guardados[] = {sTiendaNubeAccessToken, sTiendaNubeUserId, UrlApiTiendaNube};
  const bool recibir = RecibirPedidosDeTiendaNube;
  {
    QMutexLocker l(&CriticalSectionDatosEmpresa);
    sTiendaNubeAccessToken = QStringLiteral("tok-0");
    sTiendaNubeUserId = QStringLiteral("77");
  }
  UrlApiTiendaNube = pagos.Url(tienda);
  RecibirPedidosDeTiendaNube = true;
  std::atomic<int> pausas{0};
  EstablecerPausa([&](int) { ++pausas; });
  {
    TTiendaNube pedidos;
    TProductosTiendaNube productos;
    int refrescos = 0;  // main thread only
    productos.RefrescarProductosTiendaNube = [&](const QString&) { ++refrescos; };
    pedidos.start();
    productos.start();
    for (int i = 0; i < 200 && pausas.load() < 200; ++i) {
      {
        QMutexLocker l(&CriticalSectionDatosEmpresa);
        sTiendaNubeAccessToken = QStringLiteral("tok-%1").arg(i);
      }
      pedidos.Pendiente = true;
      productos.Pendiente = true;
      QCoreApplication::processEvents();
      QThread::msleep(2);
    }
    pedidos.Detener();
    productos.Detener();
    for (THiloTiendaNube* h : {static_cast<THiloTiendaNube*>(&pedidos), static_cast<THiloTiendaNube*>(&productos)})
      while (!h->wait(QDeadlineTimer(5))) QCoreApplication::processEvents();
    EXPECT_GE(refrescos, 0);
  }
  RestablecerPausa();
  EXPECT_GT(pagos.Peticiones(tienda, "GET").size(), 1);
  {
    QMutexLocker l(&CriticalSectionDatosEmpresa);
    sTiendaNubeAccessToken = guardados[0];
    sTiendaNubeUserId = guardados[1];
  }
  UrlApiTiendaNube = guardados[2];
  RecibirPedidosDeTiendaNube = recibir;
}
