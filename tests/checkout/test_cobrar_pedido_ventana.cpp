// What the payment window gives a provider's wait window besides the amount: the main window's
// customer display, its display request and its status label, each reaching the main window.
#include "checkout/ucobrar_logica.h"
#include "checkout/utarjetas.h"
#include "settings/uproveedorespago.h"
#include "tests/support/pago_prueba.h"

#include <gtest/gtest.h>

// Three std::function-like members of one recorded request are called directly, and each is
// checked through what the fixture's main window or log received.
class CobrarPedidoVentana : public EntornoPago {};

TEST_F(CobrarPedidoVentana, LasTresLlamadasDelPedidoLleganALaVentanaPrincipal) {
  ventanas->Instaladas = {TVentanaProveedor::Payway};
  TProveedoresPago p;
  p.PaywayConfigurado = [] { return true; };
  InstalarProveedoresPago(p);
  CapturarLog();
  auto l = LogicaMostrada(Currency(1000));
  Agregar(*l, QStringLiteral("Payway (Tarjeta)"), 1000);
  ASSERT_EQ(ventanas->Pedidos.size(), 1u);
  // This refers into the recorded list, so no other payment may be added while it is in use.
  const TPedidoVentanaProveedor& Pedido = ventanas->Pedidos.back().second;
  EXPECT_EQ(Pedido.TipoPago, QStringLiteral("CARD"));
  // These stop the test when a callback is unset, before it is called below.
  ASSERT_TRUE(Pedido.SetEstadoCustomerDisplay);
  ASSERT_TRUE(Pedido.BroadcastCustomerDisplay);
  ASSERT_TRUE(Pedido.MostrarEstado);

  // States recorded while the payment was added would break the exact comparison with 1 and 7.
  principal.Estados.clear();
  Pedido.SetEstadoCustomerDisplay(1);
  Pedido.SetEstadoCustomerDisplay(7);
  EXPECT_EQ(principal.Estados, (std::vector<int>{1, 7}));
  Pedido.MostrarEstado(QStringLiteral("Limpiando pagos pendientes..."));
  // An empty text has to arrive too, as a second entry.
  Pedido.MostrarEstado(QString());
  EXPECT_EQ(principal.TextosEstado, (QStringList{QStringLiteral("Limpiando pagos pendientes..."), QString()}));
  // Emptied first, so the match can only come from the next call.
  m_canal[0]->Limpiar();
  Pedido.BroadcastCustomerDisplay(QStringLiteral("Espera de pago"));
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("BroadcastCustomerDisplay desde: Espera de pago")));
}
