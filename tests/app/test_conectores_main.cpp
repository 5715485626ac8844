// The order connectors on the real main window: a restart closes the cloud connection, and lets a
// second pass, before the new instance is started; the LAN master's pushed order list reaches the
// window's order store.
#include "tests/support/main_demo_prueba.h"
#include "tests/support/nube_ws_prueba.h"

#include "app/uarranque.h"
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "data/globales_utilidades.h"
#include "orders/upedidos_venta.h"
#include "sync/ucodec.h"

#include <mutex>

namespace {

// An empty subclass of EntornoMainDemo that only names the group; both tests work on ventana and
// the services it holds.
class ConectoresEnLaVentana : public EntornoMainDemo {};

TEST_F(ConectoresEnLaVentana, CierraLaConexionAntesDeIniciarLaNuevaInstancia) {
  CapturarLog();
  TNubeWSPrueba nubeWS;
  ASSERT_GT(nubeWS.Iniciar(), 0);
  UrlWebSocketNube = nubeWS.Url();
  UsarCarritoWEB = true;
  bUsarDeliveryWeb = true;
  InstalarConectoresPedidos();
  ventana->Servicios->IniciarConectorWeb();
  // The restart has to begin with an accepted connection, or the later checks for an inactive
  // service and no clients would pass with nothing closed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Servicios->Icono(NombreIcono::PedidosWeb).Visible; }, 10000));

  std::mutex m;
  QStringList pasos;
  // Recording the pause instead of sleeping keeps the test fast and puts the pauses in the same
  // ordered list as the start and the end.
  EstablecerPausa([&](int ms) {
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("pausa %1").arg(ms);
  });
  // Starting from true makes the check below fail as well when the start hook is never called.
  bool activoAlIniciar = true;
  // Only starting and ending the program are replaced; any other hook remains the program's own.
  TGanchosReinicio g = GanchosReinicioPrograma();
  g.IniciarPrograma = [&](const QString&, const QStringList&) {
    activoAlIniciar = ventana->Servicios->Activo(NombreServicio::ConectorWeb);
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("iniciar");
    return true;
  };
  g.TerminarPrograma = [&] {
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("terminar");
  };
  InstalarGanchosReinicio(g);
  ReiniciarAplicacion(QStringLiteral("prueba"));
  // The hooks capture locals by reference, so they are emptied before those go out of scope.
  InstalarGanchosReinicio({});

  EXPECT_FALSE(activoAlIniciar);
  {
    std::lock_guard<std::mutex> l(m);
    ASSERT_GE(pasos.size(), 3);
    EXPECT_EQ(pasos.front(), QStringLiteral("pausa 1000"));
    // Further pauses between the first and the start are tolerated: with "pausa 1000", "pausa 50",
    // "iniciar", "terminar", mid(2) still yields the last two.
    EXPECT_EQ(pasos.mid(pasos.size() - 2), QStringList({QStringLiteral("iniciar"), QStringLiteral("terminar")}));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return nubeWS.Servidor().Clientes() == 0; }, 5000));
  EXPECT_TRUE(ventana->Servicios->Icono(NombreIcono::PedidosWebNO).Visible);
  QuitarTodosLosServicios();
}

TEST_F(ConectoresEnLaVentana, LaListaDelMaestroLANLlegaALaVentana) {
  CapturarLog();
  TServidorWSPrueba maestro;
  ASSERT_GT(maestro.Iniciar(), 0);
  InstalarConectoresPedidos();
  const auto servicio = ServicioInstalado(NombreServicio::ConectorLAN);
  ASSERT_TRUE(servicio.has_value());
  // What the window's services do with the connector's message: carried to the main thread.
  TAvisosServicio avisos;
  TServiciosPrincipal* servicios = ventana->Servicios;
  // The callback may run off the main thread, so the text is captured by value and the signal is
  // emitted when the event loop, turned by qWaitFor below, takes the queued call.
  avisos.Mensaje = [servicios](const QString& t) {
    QMetaObject::invokeMethod(servicios, [servicios, t] { emit servicios->MensajeLANRecibido(t); }, Qt::QueuedConnection);
  };
  servicio->Iniciar({{QStringLiteral("IP"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Puerto"), maestro.Puerto()}},
                    avisos);
  // A list sent before the connector has joined would reach nobody.
  ASSERT_TRUE(QTest::qWaitFor([&] { return maestro.Clientes() == 1; }, 10000));
  // The comparison is on text, so 4.0000 must arrive with its decimals; parsing and rewriting the
  // list as 4 would fail.
  const QString lista = QStringLiteral(R"({"pedidos": [{"id":"p-9","imesa":4.0000,"iestado":4.0000,"items":[]}]})");
  QByteArray gz;
  ASSERT_TRUE(ComprimirGZip(lista.toUtf8(), gz));
  // The master's messages travel as Base64 text of gzip data, and the store must end up with the
  // plain JSON.
  maestro.EnviarTexto(QString::fromLatin1(gz.toBase64()));
  ASSERT_NE(ventana->PedidosVenta, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->PedidosVenta->PedidosLANRecibidos == lista; }, 10000));
  servicio->Detener();
  EXPECT_TRUE(servicio->Esperar(10000));
  QuitarTodosLosServicios();
}

}  // namespace
