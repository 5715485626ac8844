// The orders lock with threads: a second thread plays the HTTP table-order route on table 5 (under
// the lock, a new order with new items, then the previous one deleted), while the main thread
// writes lines to table 5 and loads it. Every check runs under the lock: table 5 always has one
// order, and a load shows the items of one posted version, whole. Also built with
// ThreadSanitizer (tests/tsan).
#include "tests/support/pedidos_minimo.h"

#include "data/globales.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSet>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class CandadoPedidos : public EntornoPedidosMinimo {};

constexpr int kRondas = 200;
constexpr int kItemsPorVersion = 3;

void Exigir(const QString& sql) {
  QString error;
  if (!EjecutarQuery(QStringLiteral("Pedidos"), sql, error)) throw Excepcion(error);
}

// One round of the route: version v of table 5, written whole, then the version before it gone.
void PublicarVersion(int v, QString& anterior) {
  QMutexLocker candado(&CriticalSectionPedidos);
  const QString id = CrearGUID();
  Exigir(QStringLiteral("insert into Pedidos (id, idempresa, imesa, itipo, iestado, iorigen) values (%1, 'e', 5, 1, 4, 1)")
             .arg(QuotedStr(id)));
  for (int i = 1; i <= kItemsPorVersion; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // room for the window to read between statements
    Exigir(QStringLiteral("insert into PedidosItems (id, idpedido, idempresa, idnumlinea, idproducto, stipoproducto, "
                          "snombre, rcantidad, rpreciou, rneto, rtotal, rimpuestos, rdescuentos) values "
                          "(%1, %2, 'e', %3, 'fuera-del-catalogo', 'P', 'V%4-%3', 1, 10, 8.2645, 10, 1.7355, 0)")
               .arg(QuotedStr(CrearGUID()), QuotedStr(id))
               .arg(i)
               .arg(v));
  }
  if (!anterior.isEmpty()) {
    Exigir(QStringLiteral("delete from PedidosItems where idpedido=") + QuotedStr(anterior));
    Exigir(QStringLiteral("delete from Pedidos where id=") + QuotedStr(anterior));
  }
  anterior = id;
}

TEST_F(CandadoPedidos, LaRutaDeMesasYLaVentanaNuncaSeVenAMedias) {
  QString anterior;
  PublicarVersion(0, anterior);
  std::atomic<bool> fin{false};
  std::atomic<int> fallosRuta{0};
  std::thread ruta([&] {
    try {
      for (int v = 1; v <= kRondas; ++v) {
        PublicarVersion(v, anterior);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the window's turn
      }
    } catch (...) {
      ++fallosRuta;
    }
    fin = true;
  });

  int cargas = 0, incompletas = 0, mezcladas = 0, mesasDobles = 0;
  auto UnPedido = [&] {
    QMutexLocker candado(&CriticalSectionPedidos);
    if (Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5")) != 1) ++mesasDobles;
  };
  int errores = 0;  // a step that raised (two orders for one table can make a load name a line twice)
  while (!fin) try {
    const int paso = cargas;
    // The window loads the table, as the table switch does...
    venta->Reiniciar();
    QCoreApplication::processEvents();
    venta->NumeroMesaActual = 0;
    pedidos->CargarRenglonesDesdePedidos(5, 0);
    ++cargas;
    QSet<QString> versiones;
    int delRuta = 0;
    for (TRengVentas* r : venta->Renglones()) {
      if (!r->Nombre().startsWith(QLatin1Char('V'))) continue;
      versiones.insert(r->Nombre().section(QLatin1Char('-'), 0, 0));
      ++delRuta;
    }
    if (versiones.size() > 1) ++mezcladas;
    if (delRuta != kItemsPorVersion) ++incompletas;
    UnPedido();
    // ... and writes a new line to it, numbered after the loaded ones.
    TRengVentas* l = Linea(QStringLiteral("producto-%1").arg(paso), QStringLiteral("LINEA %1").arg(paso), 1, 5);
    pedidos->CrearPedidoDeMesa(5, 4);
    (void)tblRenglones.Locate(QStringLiteral("idRenglon"), l->RecordCurrent);
    pedidos->CrearPedidoItemDeMesa(l->idProducto, l->RecordCurrent, 5);
    UnPedido();
  } catch (const std::exception&) {
    ++errores;
  }
  ruta.join();
  EXPECT_EQ(errores, 0);
  EXPECT_EQ(fallosRuta.load(), 0);
  EXPECT_GT(cargas, 10);
  EXPECT_EQ(mesasDobles, 0);
  EXPECT_EQ(mezcladas, 0);
  EXPECT_EQ(incompletas, 0);
  EXPECT_TRUE(mensajes.empty()) << (mensajes.empty() ? "" : mensajes[0].Texto.toStdString()) << mensajes.size();
  for (const auto& m : mensajes) ADD_FAILURE() << m.Texto.toStdString();
}

}  // namespace
