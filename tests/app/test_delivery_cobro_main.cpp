// A counter sale turned into a delivery order and charged on the main window stays the board's
// charged order: kind 3 with its sale, its customer kept, through the clearing that follows.
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "orders/upedidos_venta.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

class DeliveryCobroMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro([](QDialog& d) { return EjecutarModal(d); }));
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
  }
};

TEST_F(DeliveryCobroMain, ElPedidoCobradoQuedaDeTipoTresConSuVenta) {
  Teclear("1");
  Teclear("7");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  ventana->PedidosVenta->CrearPedidoDelivery(QStringLiteral("Timbre 2"), QString(), false, QString());
  const QString pedido = ventana->Venta->idPedidoDelivery;
  ASSERT_FALSE(pedido.isEmpty());
  const QString cliente = ObtenerValorQueryDesdeFS(QStringLiteral("select idCliente from Pedidos where id=") + QuotedStr(pedido)).toString();

  const bool cobrado = CobrarVentaEnEfectivo("50000");
  ASSERT_TRUE(cobrado);
  ASSERT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();

  const QString venta = ObtenerValorQueryDesdeFS(QStringLiteral("select id from Ventas")).toString();
  ASSERT_FALSE(venta.isEmpty());
  auto columna = [&](const char* c) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("select ") + QLatin1String(c) + QStringLiteral(" from Pedidos where id=") +
                                    QuotedStr(pedido));
  };
  EXPECT_EQ(columna("iTipo").toInt(), 3);
  EXPECT_EQ(columna("iEstado").toInt(), 1);
  EXPECT_EQ(columna("idVenta").toString(), venta);
  EXPECT_EQ(columna("idCliente").toString(), cliente);
  EXPECT_EQ(columna("sObservacion").toString(), QStringLiteral("Timbre 2"));
  EXPECT_TRUE(ventana->Venta->idPedidoDelivery.isEmpty());
}

}  // namespace
