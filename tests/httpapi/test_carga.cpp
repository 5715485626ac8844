// A bounded load on the real server: 32 clients on kept-alive connections, each 200 requests or
// 5 s at most, mixing a static file, a table snapshot over the database and a missing route.
// Every answer must be right and every connection must end; the times are printed, not judged.
#include "data/globales_utilidades.h"
#include "tests/support/servidor_api_prueba.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Puts concurrent raw clients on one server and checks the status and body of each answer while
// they compete. The main thread creates the tables, the rows and the static page before it starts
// any client. Each client thread then owns its connection and its list of times, and shares only
// the atomic error count, the clock and the mutex-guarded list it merges into at the end. After
// the joins the test checks the errors, waits for the connections to drain and prints the
// percentiles.
class Carga : public EntornoApi {};

TEST_F(Carga, TreintaYDosClientesRespuestasCorrectasYConexionesQueTerminan) {
  Ejecutar(QStringLiteral("CREATE TABLE Pedidos (id TEXT, imesa INTEGER, iEstado INTEGER, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("CREATE TABLE PedidosItems (id TEXT, idpedido TEXT, idnumlinea INTEGER, idproducto TEXT, "
                          "scodproducto TEXT, stipoproducto TEXT, snombre TEXT, rcantidad REAL, rpreciou REAL, rtotal REAL, "
                          "iestado INTEGER, icuenta INTEGER, idempresa TEXT, rneto REAL, rdescuentos REAL, rimpuestos REAL, "
                          "rporciva REAL, rporcdgr REAL, sconcepto TEXT, rcostou REAL, idfamilia TEXT, bimpreso TEXT, "
                          "icantidadimpreso REAL, fcarga TEXT, itag INTEGER, bEsAdicional TEXT, sIDRenglonPadre TEXT, "
                          "DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("CREATE TABLE Pedidosstock (id TEXT, idpedido TEXT, idnumlinea INTEGER, idproducto TEXT)"));
  Ejecutar(QStringLiteral("INSERT INTO Pedidos VALUES ('p1', 1, 1, NULL)"));
  Ejecutar(QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idnumlinea, snombre) VALUES ('i1', 'p1', 1, 'Agua')"));
  iCantidadDeMesas = 2;
  Servidor->EscribirArchivo(QStringLiteral("index.html"), "<p>hola</p>\n");

  constexpr int kClientes = 32;
  constexpr int kPeticiones = 200;
  std::atomic<int> errores{0};
  std::mutex mutex;
  std::vector<qint64> tiempos;
  QElapsedTimer total;
  total.start();
  std::vector<std::thread> hilos;
  for (int c = 0; c < kClientes; ++c) {
    hilos.emplace_back([&, c] {
      TClienteCrudo cliente(QStringLiteral("127.0.0.1"), Servidor->Puerto());
      std::vector<qint64> propios;
      QElapsedTimer t;
      // The clock starts once, before the threads, so the limit covers the whole run and not each
      // client. It is tested only between requests: one already sent may end after it.
      for (int i = 0; i < kPeticiones && total.elapsed() < 5000; ++i) {
        // Adding the client number staggers the mix: client 0 starts with the page, client 1 with
        // the snapshot, client 2 with the missing route.
        const int tipo = (c + i) % 3;
        const QByteArray ruta = tipo == 0   ? "/"
                                : tipo == 1 ? "/api/mesas-websocket?param_idvendedor=kiosqueraml&param_codigo=9135"
                                            : "/api/no-existe";
        t.start();
        if (!cliente.Enviar("GET " + ruta + " HTTP/1.1\r\n\r\n")) {
          ++errores;
          return;
        }
        const TRespuestaCruda r = TRespuestaCruda::Leer(cliente.LeerRespuesta(10000));
        propios.push_back(t.nsecsElapsed() / 1000);
        // The page was written with a bare line feed but is expected with a carriage return before
        // it. A missing route counts as right with code 200 and an empty body.
        const bool bien = r.Codigo() == 200 && (tipo == 0   ? r.Cuerpo == "<p>hola</p>\r\n"
                                                 : tipo == 1 ? r.Cuerpo.startsWith("{\"pedidos\":[{\"id\":\"p1\"")
                                                             : r.Cuerpo.isEmpty());
        if (!bien) ++errores;
      }
      // Merging once per client, after its loop, keeps waits for this lock out of the measured
      // times.
      std::lock_guard<std::mutex> l(mutex);
      tiempos.insert(tiempos.end(), propios.begin(), propios.end());
    });
  }
  for (auto& h : hilos) h.join();
  EXPECT_EQ(errores.load(), 0);
  ASSERT_FALSE(tiempos.empty());
  // Each client closes as its thread function ends, but the server may notice later, so the count
  // is awaited instead of read once.
  EXPECT_TRUE(EsperarQue([&] { return Servidor->Daemon().ConexionesVivas() == 0; }, 10000));
  std::sort(tiempos.begin(), tiempos.end());
  // With all 6400 answers, p50 is element 3200 and p99 element 6336 of the sorted list. Both
  // indexes stay below the size for any non-empty list, which the assertion above guarantees.
  std::printf("carga: %zu respuestas en %lld ms, p50 %lld us, p99 %lld us\n", tiempos.size(), total.elapsed(),
              tiempos[tiempos.size() / 2], tiempos[tiempos.size() * 99 / 100]);
}

}  // namespace
