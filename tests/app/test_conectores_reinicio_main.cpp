// A restart of the program with the cloud order connector running on the real main window: the
// connection is closed, and a second let pass, before the new instance is started.
#include "tests/support/main_demo_prueba.h"
#include "tests/support/nube_ws_prueba.h"

#include "app/uarranque.h"
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "data/globales_utilidades.h"

#include <mutex>

namespace {

// Shares the demo main window of EntornoMainDemo and adds no state of its own.
class ReinicioConConector : public EntornoMainDemo {};

TEST_F(ReinicioConConector, CierraLaConexionAntesDeIniciarLaNuevaInstancia) {
  CapturarLog();
  TNubeWSPrueba nubeWS;
  ASSERT_GT(nubeWS.Iniciar(), 0);
  UrlWebSocketNube = nubeWS.Url();
  UsarCarritoWEB = true;
  bUsarDeliveryWeb = true;
  InstalarConectoresPedidos();
  ventana->Servicios->IniciarConectorWeb();
  // Waits for the accepted login, so that the restart has a live connection to close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Servicios->Icono(NombreIcono::PedidosWeb).Visible; }, 10000));

  // Guards pasos, which the pause, start and end hooks all append to.
  std::mutex m;
  QStringList pasos;
  EstablecerPausa([&](int ms) {
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("pausa %1").arg(ms);
  });
  bool activoAlIniciar = true;
  TGanchosReinicio g = GanchosReinicioPrograma();
  g.IniciarPrograma = [&](const QString&, const QStringList&) {
    // Samples the connector at the very moment the new instance would start; a later reading could
    // not tell whether it was closed in time.
    activoAlIniciar = ventana->Servicios->Activo(NombreServicio::ConectorWeb);
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("iniciar");
    // Reports a successful start without launching anything, so the restart goes on to its end
    // step.
    return true;
  };
  g.TerminarPrograma = [&] {
    std::lock_guard<std::mutex> l(m);
    pasos << QStringLiteral("terminar");
  };
  InstalarGanchosReinicio(g);
  ReiniciarAplicacion(QStringLiteral("prueba"));
  InstalarGanchosReinicio({});

  EXPECT_FALSE(activoAlIniciar);
  {
    std::lock_guard<std::mutex> l(m);
    // At least one pause, the start and the end; checked first because front() needs a list that
    // is not empty.
    ASSERT_GE(pasos.size(), 3);
    EXPECT_EQ(pasos.front(), QStringLiteral("pausa 1000"));
    EXPECT_EQ(pasos.mid(pasos.size() - 2), QStringList({QStringLiteral("iniciar"), QStringLiteral("terminar")}));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return nubeWS.Servidor().Clientes() == 0; }, 5000));
  EXPECT_TRUE(ventana->Servicios->Icono(NombreIcono::PedidosWebNO).Visible);
  QuitarTodosLosServicios();
}

}  // namespace
