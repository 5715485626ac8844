// The main window's side of the order connectors' messages, on the demo account: the LAN master's
// order list kept as the orders' received list, and the cloud's orders handed to the intake's
// hooks (only logged while the intake is not there).
#include "tests/support/main_demo_prueba.h"

#include "app/uservicios_principal.h"
#include "app/umain_selectormesas.h"
#include "data/globales_balanza.h"
#include "kit/MesaButton.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "orders/upedidos_venta.h"
#include "settings/variables_configuracion.h"

namespace {

class ServiciosFondoMain : public EntornoMainDemo {};

// The demo's main window with its table picker, as the program installs it.
class ServiciosFondoMesas : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarSelectorMesas();
    EntornoMainDemo::SetUp();
  }
};

TEST_F(ServiciosFondoMain, LaListaDelMaestroLANQuedaComoPedidosRecibidos) {
  ASSERT_TRUE(ventana->PedidosVenta);
  const QString lista = QStringLiteral("{\"pedidos\": [{\"imesa\": 3.0000}]}");
  emit ventana->Servicios->MensajeLANRecibido(lista);
  EXPECT_EQ(ventana->PedidosVenta->PedidosLANRecibidos, lista);
  emit ventana->Servicios->MensajeLANRecibido(QString());
  EXPECT_EQ(ventana->PedidosVenta->PedidosLANRecibidos, "");
}

// With tables, the new list reaches the picker through its queued repaint, never at once.
TEST_F(ServiciosFondoMesas, LaListaDelMaestroLANSePintaEnElSelectorDeMesas) {
  TfrmSeleccionaMesa* selector = SelectorMesasDe(*ventana).Selector;
  ASSERT_NE(selector, nullptr);
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  ASSERT_GE(hasta, 2) << "la semilla demo tiene mesas";
  const bool lan = HacerPedidosEnLAN;
  HacerPedidosEnLAN = true;
  emit ventana->Servicios->MensajeLANRecibido(QStringLiteral(R"({"pedidos":[{"imesa":2,"iestado":4,"rtotbruto":1500}]})"));
  ASSERT_NE(selector->EncontrarBotonMesa(2), nullptr);
  EXPECT_FALSE(selector->EncontrarBotonMesa(2)->Ocupado());
  QCoreApplication::processEvents();
  EXPECT_TRUE(selector->EncontrarBotonMesa(2)->Ocupado());
  emit ventana->Servicios->MensajeLANRecibido(QStringLiteral(R"({"pedidos":[]})"));
  QCoreApplication::processEvents();
  EXPECT_FALSE(selector->EncontrarBotonMesa(2)->Ocupado());
  HacerPedidosEnLAN = lan;
}

TEST_F(ServiciosFondoMain, LosPedidosWebVanALosGanchosOSoloSeRegistran) {
  CapturarLog();
  const auto ganchos = ventana->Enlaces;
  ventana->Enlaces.AlRecibirPedidoWeb = {};
  ventana->Enlaces.AlCambiarPedidoWeb = {};
  emit ventana->Servicios->PedidoWebRecibido(QStringLiteral("{\"id\":\"p1\"}"));
  emit ventana->Servicios->PedidoWebCambiado(QStringLiteral("{\"id\":\"p1\"}"));
  ASSERT_TRUE(m_canal[0]);
  EXPECT_EQ(m_canal[0]->Textos().count("Pedido web sin procesar: la recepción de pedidos web no está disponible"), 2);

  QStringList recibidos;
  ventana->Enlaces.AlRecibirMensajeWeb = [&](TfrmMain&, const QString& t) { recibidos << "mensaje " + t; };
  ventana->Enlaces.AlRecibirPedidoWeb = [&](TfrmMain&, const QString& t) { recibidos << "nuevo " + t; };
  ventana->Enlaces.AlCambiarPedidoWeb = [&](TfrmMain&, const QString& t) { recibidos << "cambio " + t; };
  emit ventana->Servicios->MensajeWebRecibido(QStringLiteral("m"));
  emit ventana->Servicios->PedidoWebRecibido(QStringLiteral("a"));
  emit ventana->Servicios->PedidoWebCambiado(QStringLiteral("b"));
  EXPECT_EQ(recibidos, (QStringList{"mensaje m", "nuevo a", "cambio b"}));
  ventana->Enlaces = ganchos;
}

}  // namespace
