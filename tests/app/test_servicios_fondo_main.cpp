// The main window's side of the order connectors' messages, on the demo account: the LAN master's
// order list kept as the orders' received list, and the cloud's orders handed to the intake's
// hooks (only logged while the intake is not there).
#include "tests/support/main_demo_prueba.h"

#include "app/uservicios_principal.h"
#include "orders/upedidos_venta.h"

namespace {

class ServiciosFondoMain : public EntornoMainDemo {};

TEST_F(ServiciosFondoMain, LaListaDelMaestroLANQuedaComoPedidosRecibidos) {
  ASSERT_TRUE(ventana->PedidosVenta);
  const QString lista = QStringLiteral("{\"pedidos\": [{\"imesa\": 3.0000}]}");
  emit ventana->Servicios->MensajeLANRecibido(lista);
  EXPECT_EQ(ventana->PedidosVenta->PedidosLANRecibidos, lista);
  emit ventana->Servicios->MensajeLANRecibido(QString());
  EXPECT_EQ(ventana->PedidosVenta->PedidosLANRecibidos, "");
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
